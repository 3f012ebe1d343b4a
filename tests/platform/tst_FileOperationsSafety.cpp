/*
 * Runs copies, moves and replacements in situations where a file could vanish, and checks what is
 * left afterwards. The first two tests use a small tmpfs as the target, run one operation chosen
 * by name, expect it to fail, and compare snapshots of the source and target sides with their
 * state before the call. The third expects success and asks a log kept during the call whether the
 * new content was flushed and put in place durably. Rows whose mount, special entry or immutable
 * flag cannot be set up are skipped rather than failed.
 */
#include "FileSyncLog.h"
#include "FolderSnapshot.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "platform/FileOperations.h"
#include "support/ImmutableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillnest;
using quillnest::test::FileSyncLog;
using quillnest::test::ImmutableFile;
using quillnest::test::TmpfsMount;

using quillnest::test::readBytes;
using quillnest::test::writeBytes;

using Snapshot = quillnest::test::FolderSnapshot;

namespace {

Snapshot snapshot(const QString& folder)
{
    return test::folderSnapshot(folder);
}

// A name that matches neither copy variant falls through to a move, so a misspelled operation in a
// data row would quietly test the wrong thing.
Status runOperation(const QString& operation, const QString& source, const QString& target)
{
    if (operation == QLatin1String("copy"))
        return FileOperations::copy(source, target);
    if (operation == QLatin1String("copy flushed"))
        return FileOperations::copy(source, target, FileOperations::Durability::Flushed);
    return FileOperations::move(source, target);
}

} // namespace

// What the file operations promise where a file could be lost: an entry without content, a disk that fills
// half-way, a source that cannot go, a power cut after a replacement.
class TestFileOperationsSafety : public QObject
{
    Q_OBJECT

private slots:
    void specialEntriesAreFailuresAndLoseNothing_data();
    void specialEntriesAreFailuresAndLoseNothing();
    void failedMoveToAnotherFileSystemTakesItsCopyBack_data();
    void failedMoveToAnotherFileSystemTakesItsCopyBack();
    void durableWritesFlushBeforeTheyReplace_data();
    void durableWritesFlushBeforeTheyReplace();
};

namespace {

// A pipe, a socket or a device node at the path; false where this system does not let the test make one.
bool makeSpecialEntry(const QString& kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0600) == 0;
    // Making a device node normally needs root, so for an ordinary user this returns false and the
    // calling test skips the row.
    if (kind == QLatin1String("device"))
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    // Zeroed as a whole, so the bytes after the copied name already end the path.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The comparison keeps one byte for the closing zero: with the 108 bytes Linux has here, a
    // name of 107 bytes still fits and one of 108 is turned down.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        handle >= 0 && ::bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // Closing the socket does not remove the name that bind created, so the entry stays in the
    // folder for the test. This runs after a failed bind too, so the handle is not leaked.
    if (handle >= 0)
        ::close(handle);
    return bound;
}

} // namespace

void TestFileOperationsSafety::specialEntriesAreFailuresAndLoseNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("kind");
    // True moves the special entry by itself; false moves or copies the folder tree that holds it.
    QTest::addColumn<bool>("alone");
    for (const char* kind : {"pipe", "socket", "device"})
        QTest::addRow("a folder holding a %s moved to another file system", kind)
            << QStringLiteral("move") << QString::fromLatin1(kind) << false;
    QTest::newRow("a pipe moved to another file system")
        << QStringLiteral("move") << QStringLiteral("pipe") << true;
    QTest::newRow("a folder holding a pipe copied to another file system")
        << QStringLiteral("copy") << QStringLiteral("pipe") << false;
}

// Such an entry has no content to carry: the move fails, names it, and neither side loses anything.
void TestFileOperationsSafety::specialEntriesAreFailuresAndLoseNothing()
{
    QFETCH(QString, operation);
    QFETCH(QString, kind);
    QFETCH(bool, alone);

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("other disk"));
    // A mount of its own puts the target on another file system, where a rename from the source is
    // impossible and a move has to copy and then remove. It is declared after dir, so it is
    // destroyed first, while the folder it sits on still exists.
    TmpfsMount mount(base, QStringLiteral("size=1m"));
    if (!mount.isMounted())
        QSKIP("cannot mount a tmpfs here (needs root)");
    const QString sourceFolder = dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkpath(sourceFolder + QStringLiteral("/sub")));
    writeBytes(sourceFolder + QStringLiteral("/a.txt"), "A");
    writeBytes(sourceFolder + QStringLiteral("/sub/b.txt"), "B");
    // Inside a tree the entry lies one level down, next to b.txt, so the operation has to deal
    // with ordinary files as well as the special one.
    const QString special = sourceFolder + (alone ? QStringLiteral("/entry") : QStringLiteral("/sub/entry"));
    if (!makeSpecialEntry(kind, special))
        QSKIP("this system does not let the test make the entry");
    const QString source = alone ? special : sourceFolder;
    // Covers the whole source folder even when the entry alone is moved, so harm to its neighbours
    // would show as well.
    const Snapshot sourceBefore = snapshot(sourceFolder);

    const Status result = runOperation(operation, source, base + QStringLiteral("/target"));

    QVERIFY(!result.ok());
    // The full path has to be in the message: for a tree, naming the folder that was passed in
    // would not tell the user which entry is at fault.
    QVERIFY2(result.error().description().contains(special), qPrintable(result.error().description()));
    QCOMPARE(snapshot(sourceFolder), sourceBefore);
    // The mount started empty, so even an empty target folder left behind fails here.
    QCOMPARE(snapshot(base), Snapshot());
}

void TestFileOperationsSafety::failedMoveToAnotherFileSystemTakesItsCopyBack_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("merge");
    // Empty means the disk fills up; otherwise it says what is made immutable: the file itself,
    // the parent of the moved folder, or the moved folder.
    QTest::addColumn<QString>("locked");
    QTest::newRow("move into a new folder") << QStringLiteral("move") << false << QString();
    QTest::newRow("move into a folder of the same name") << QStringLiteral("move") << true << QString();
    QTest::newRow("copy into a folder of the same name") << QStringLiteral("copy") << true << QString();
    QTest::newRow("move of a file that cannot leave its folder")
        << QStringLiteral("move") << false << QStringLiteral("file");
    QTest::newRow("move of a folder that cannot leave its folder")
        << QStringLiteral("move") << false << QStringLiteral("parent");
    QTest::newRow("move of a folder whose entries cannot leave it")
        << QStringLiteral("move") << false << QStringLiteral("folder");
}

// A disk that fills half-way (whatever order the files go in, some arrive before one does not fit), or a
// source that cannot be removed once its copy arrived.
void TestFileOperationsSafety::failedMoveToAnotherFileSystemTakesItsCopyBack()
{
    QFETCH(QString, operation);
    QFETCH(bool, merge);
    QFETCH(QString, locked);

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("other disk"));
    // The five tracks of 20 KiB need 100 KiB, so at most three (60 KiB) fit. The single locked
    // file does fit, so space is not what stops it. The rows with a locked folder still carry all
    // five tracks, yet expect PermissionDenied and not DiskFull.
    TmpfsMount mount(base, QStringLiteral("size=64k"));
    if (!mount.isMounted())
        QSKIP("cannot mount a tmpfs here (needs root)");
    const QString parent = dir.filePath(QStringLiteral("music"));
    QString source = parent + QStringLiteral("/album");
    QVERIFY(QDir().mkpath(source + QStringLiteral("/disc 2")));
    const QByteArray track(20 * 1024, 't');
    for (const char* name : {"1.mp3", "2.mp3", "disc 2/3.mp3", "disc 2/4.mp3", "disc 2/5.mp3"})
        writeBytes(source + QLatin1Char('/') + QLatin1String(name), track);
    QString target = base + QStringLiteral("/album");
    if (merge) {
        QVERIFY(QDir().mkpath(target));
        // Has the name of an incoming track but other content, so a merge that replaced it before
        // failing must bring the old bytes back. The notes file below has no counterpart in the
        // source and has to survive as well.
        writeBytes(target + QStringLiteral("/1.mp3"), "the old first track");
        writeBytes(target + QStringLiteral("/notes.txt"), "notes");
    }
    // Both snapshots come after the merge files are written and before anything is locked, so they
    // describe exactly what the failed call has to leave.
    const Snapshot sourceBefore = snapshot(parent);
    const Snapshot targetBefore = snapshot(base);
    // Declared out here so that the lock holds through the operation and the final comparisons. It
    // is destroyed before the mount and dir, as QTemporaryDir could not delete an entry that is
    // still immutable.
    std::unique_ptr<ImmutableFile> immutable;
    if (locked == QLatin1String("file")) {
        source += QStringLiteral("/1.mp3");
        target = base + QStringLiteral("/1.mp3");
        immutable = std::make_unique<ImmutableFile>(source);
    } else if (!locked.isEmpty()) {
        // An immutable parent keeps the album's own name from being removed; an immutable album
        // keeps the entries directly in it from being removed.
        immutable = std::make_unique<ImmutableFile>(locked == QLatin1String("parent") ? parent : source);
    }
    if (immutable && !immutable->isActive())
        QSKIP("chattr +i is not possible here");

    const Status result = runOperation(operation, source, target);

    QVERIFY(!result.ok());
    // The reason must survive the clean-up: the caller gets the error that stopped the operation,
    // not one met while undoing it.
    QCOMPARE(result.error().number(), qint64(immutable ? Error::PermissionDenied : Error::DiskFull));
    QCOMPARE(snapshot(parent), sourceBefore);
    QCOMPARE(snapshot(base), targetBefore);
}

void TestFileOperationsSafety::durableWritesFlushBeforeTheyReplace_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("existing");
    QTest::newRow("a flushed copy") << QStringLiteral("copy flushed") << false;
    QTest::newRow("a flushed copy over a file") << QStringLiteral("copy flushed") << true;
    QTest::newRow("a whole write over a file") << QStringLiteral("writeWhole") << true;
    QTest::newRow("a replacement") << QStringLiteral("replaceWith") << true;
    QTest::newRow("a file moved to another file system") << QStringLiteral("move") << false;
    QTest::newRow("a file moved over a file on another file system") << QStringLiteral("move") << true;
    QTest::newRow("a folder moved to another file system") << QStringLiteral("move folder") << false;
}

// A power cut after the rename must find the new content on disk, so it is flushed before the rename and
// the rename itself is flushed with its folder before anything else (the move's source going) follows.
void TestFileOperationsSafety::durableWritesFlushBeforeTheyReplace()
{
    QFETCH(QString, operation);
    QFETCH(bool, existing);

    QTemporaryDir dir;
    QString base = dir.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(base));
    std::unique_ptr<TmpfsMount> mount;
    // Matches "move folder" too. Without the mount these rows would stay on one file system, where
    // a rename alone can do the move and no content needs to be written.
    if (operation.startsWith(QLatin1String("move"))) {
        mount = std::make_unique<TmpfsMount>(base, QStringLiteral("size=1m"));
        if (!mount->isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
    }
    const QString source = dir.filePath(QStringLiteral("source.dat"));
    writeBytes(source, "new content");
    // The paths whose replacement is checked at the end; the folder row swaps in its own list.
    QStringList files{base + QStringLiteral("/catalog.dat")};
    if (existing)
        writeBytes(files.constFirst(), "old content");
    Status result;
    {
        // Starts after the old content is written, so that write is not in the log, and the block
        // keeps the log alive until the checks have read it.
        FileSyncLog log;
        if (operation == QLatin1String("writeWhole")) {
            result = FileOperations::writeWhole(files.constFirst(), "new content");
        } else if (operation == QLatin1String("replaceWith")) {
            // The callback fills the temporary file with a copy that asks for no flush, so
            // flushing it before the rename is up to replaceWith.
            result = FileOperations::replaceWith(files.constFirst(), [&](const QString& temporary) {
                return FileOperations::copy(source, temporary);
            });
        } else if (operation == QLatin1String("move folder")) {
            const QString folder = dir.filePath(QStringLiteral("album"));
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/disc 2")));
            writeBytes(folder + QStringLiteral("/1.mp3"), "one");
            writeBytes(folder + QStringLiteral("/disc 2/2.mp3"), "two");
            files = QStringList{base + QStringLiteral("/album/1.mp3"),
                                base + QStringLiteral("/album/disc 2/2.mp3")};
            result = FileOperations::move(folder, base + QStringLiteral("/album"));
            // The new folders' own names are on disk too.
            QVERIFY2(log.lines().contains(QStringLiteral("flush folder ") + base),
                     qPrintable(log.lines().join(u'\n')));
            // A new name is stored in the folder that holds it: base received "album", and "album"
            // received "disc 2". Flushing the files alone would not keep those names through a
            // power cut.
            QVERIFY2(log.lines().contains(QStringLiteral("flush folder ") + base + QStringLiteral("/album")),
                     qPrintable(log.lines().join(u'\n')));
        } else {
            result = runOperation(operation, source, files.constFirst());
        }
        QVERIFY2(result.ok(), qPrintable(result.error().description()));
        for (const QString& file : std::as_const(files)) {
            // An empty text means the file was replaced durably; otherwise the text says what went
            // wrong and becomes the failure message.
            const QString problem = log.durablyReplaced(file);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
    // The folder row is left out because its files hold "one" and "two".
    if (operation != QLatin1String("move folder"))
        QCOMPARE(readBytes(files.constFirst()), QByteArray("new content"));
}

QTEST_GUILESS_MAIN(TestFileOperationsSafety)
#include "tst_FileOperationsSafety.moc"
