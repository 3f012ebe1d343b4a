/*
 * Runs the file operations on real files in a temporary folder and checks both the Status they
 * return and what is left on disk. Most tests build a small tree, set up a fault if the row asks
 * for one, run the operation and compare a snapshot of the folder with the expected one, so a
 * changed file and a leftover temporary both show. The order of the setup matters: mounts come
 * before the files placed in them, and immutable flags after the files they protect. Rows whose
 * mount or flag cannot be set up are skipped, not failed.
 */
#include "CaseBlindMount.h"
#include "FolderSnapshot.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "platform/FileOperations.h"
#include "support/ImmutableFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

using namespace quillnest;
using quillnest::test::CaseBlindMount;
using quillnest::test::ImmutableFile;
using quillnest::test::TmpfsMount;

using quillnest::test::readBytes;
using quillnest::test::writeBytes;

namespace {

using Snapshot = test::FolderSnapshot;

// Goes through QFile::encodeName so that std::filesystem gets the same bytes for a name as Qt's
// own file functions use.
std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Pairs each relative path with the content of the file, with "<folder>" for a folder, or with "->
// " and the resolved target for a link, as the expected values in foldersMerge spell it out.
Snapshot snapshot(const QString& folder)
{
    return test::folderSnapshot(folder);
}

// Text that matches none of the three comparisons runs a move, so a new operation name in a data
// table needs its own branch here.
Status runOperation(const QString& operation, const QString& source, const QString& target)
{
    if (operation == QLatin1String("copy"))
        return FileOperations::copy(source, target);
    if (operation == QLatin1String("copy flushed"))
        return FileOperations::copy(source, target, FileOperations::Durability::Flushed);
    if (operation == QLatin1String("rename"))
        return FileOperations::rename(source, target);
    return FileOperations::move(source, target);
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot that carries its name, and each run
// builds its own temporary folder. Rows therefore do not depend on each other or on their order.
class TestFileOperations : public QObject
{
    Q_OBJECT

private slots:
    void replacesExistingFile_data();
    void replacesExistingFile();
    void unusualNames_data();
    void unusualNames();
    void missingSource_data();
    void missingSource();
    void refusesSameFileAndImpossibleTargets_data();
    void refusesSameFileAndImpossibleTargets();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void foldersMerge_data();
    void foldersMerge();
    void renameNeverReplaces_data();
    void renameNeverReplaces();
    void renameThatOnlyChangesCase_data();
    void renameThatOnlyChangesCase();
    void renameChangesCaseOnACaseBlindFileSystem();
    void probeWritable_data();
    void probeWritable();
    void removeFileAndMakeFolder_data();
    void removeFileAndMakeFolder();
    void writeWholeWritesManyChunksAndKeepsMode();
    void replaceWithPutsTheWrittenFileInPlace();
    void replaceWithFailureLeavesTargetWhole_data();
    void replaceWithFailureLeavesTargetWhole();
};

void TestFileOperations::replacesExistingFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("otherFileSystem");
    for (const char* operation : {"copy", "copy flushed", "move"}) {
        QTest::addRow("%s to a new file", operation) << QString::fromLatin1(operation) << false << false;
        QTest::addRow("%s over a file", operation) << QString::fromLatin1(operation) << true << false;
    }
    // A system rename cannot cross file systems, so here a move has to copy the content and then
    // remove the source.
    QTest::newRow("move over a file on another file system") << QStringLiteral("move") << true << true;
    QTest::newRow("move to a new file on another file system") << QStringLiteral("move") << false << true;
}

void TestFileOperations::replacesExistingFile()
{
    QFETCH(QString, operation);
    QFETCH(bool, targetExists);
    QFETCH(bool, otherFileSystem);

    QTemporaryDir dir;
    const QString targetFolder = dir.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(targetFolder));
    std::unique_ptr<TmpfsMount> mount;
    if (otherFileSystem) {
        // Mounted while the folder is still empty: files written there earlier would be hidden
        // beneath the mount.
        mount = std::make_unique<TmpfsMount>(targetFolder, QStringLiteral("size=1m"));
        if (!mount->isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
    }
    const QString source = dir.filePath(QStringLiteral("source.txt"));
    const QString target = targetFolder + QStringLiteral("/target.txt");
    writeBytes(source, "new content");
    // Three days back, so a target that merely got the time of the copy cannot pass for one that
    // kept the time of its source.
    const QDateTime modified = QDateTime::currentDateTime().addDays(-3);
    QFile sourceFile(source);
    // setFileTime() needs an open file. ReadWrite leaves the content alone, where WriteOnly would
    // empty the file.
    QVERIFY(sourceFile.open(QIODevice::ReadWrite));
    QVERIFY(sourceFile.setFileTime(modified, QFileDevice::FileModificationTime));
    sourceFile.close();
    // The old content has 26 characters and the new one 11, so writing over it without cutting the
    // file would leave a visible tail.
    if (targetExists)
        writeBytes(target, "old content that is longer");

    const Status result = runOperation(operation, source, target);

    QVERIFY2(result.ok(), qPrintable(result.error().description()));
    QCOMPARE(snapshot(targetFolder), Snapshot({{QStringLiteral("target.txt"), "new content"}}));
    // The file keeps its time, also when a move has to copy across file systems.
    QCOMPARE(QFileInfo(target).lastModified().toSecsSinceEpoch(), modified.toSecsSinceEpoch());
    if (operation == QLatin1String("move"))
        QVERIFY(!QFileInfo::exists(source));
    else
        QCOMPARE(readBytes(source), QByteArray("new content"));
}

void TestFileOperations::unusualNames_data()
{
    QTest::addColumn<QString>("name");
    // Each name holds something that a shell, a URL or a trimming step would change: outer spaces,
    // quotes, a line break, text outside ASCII, a dash that reads as an option, and the characters
    // % # ?.
    QTest::newRow("spaces") << QStringLiteral("  two  spaces .txt");
    QTest::newRow("quotes") << QStringLiteral("say \"cheese\" it's.txt");
    QTest::newRow("newline") << QStringLiteral("first\nsecond.txt");
    QTest::newRow("chinese") << QStringLiteral("中文目录名称.txt");
    QTest::newRow("leading dash") << QStringLiteral("-rf");
    QTest::newRow("percent and hash") << QStringLiteral("100% #1 ?.txt");
}

// Each operation in turn on one name, so a name that one of them mangles shows in the final listing.
void TestFileOperations::unusualNames()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("plain.txt"));
    const QString named = dir.filePath(name);
    const QString renamed = dir.filePath(name + QStringLiteral(" renamed"));
    const QString folder = dir.filePath(name + QStringLiteral(" folder"));
    writeBytes(source, "content");

    // The content goes from plain.txt to the name, then to the name with " renamed", then into the
    // folder under the first name. That frees the name in the outer folder, so writeWhole creates
    // it anew, and the folder copy takes the moved file along.
    QVERIFY(FileOperations::copy(source, named).ok());
    QVERIFY(FileOperations::rename(named, renamed).ok());
    QVERIFY(FileOperations::makeFolder(folder).ok());
    QVERIFY(FileOperations::move(renamed, folder + QLatin1Char('/') + name).ok());
    QVERIFY(FileOperations::writeWhole(named, "written").ok());
    QVERIFY(FileOperations::copy(folder, folder + QStringLiteral(" copy")).ok());
    QVERIFY(FileOperations::probeWritable(folder).ok());

    // No entry ends in " renamed", since the move must take it away, and the probe of the folder
    // must leave nothing behind either.
    const Snapshot expected{
        {QStringLiteral("plain.txt"), "content"},
        {name, "written"},
        {name + QStringLiteral(" folder"), "<folder>"},
        {name + QStringLiteral(" folder/") + name, "content"},
        {name + QStringLiteral(" folder copy"), "<folder>"},
        {name + QStringLiteral(" folder copy/") + name, "content"},
    };
    QCOMPARE(snapshot(dir.path()), expected);
}

void TestFileOperations::missingSource_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("source");
    QTest::addColumn<qint64>("number");
    // The number tells which part is absent: FileNotFound if the folder is there but the file is
    // not, PathNotFound if the folder itself is missing.
    for (const char* operation : {"copy", "move", "rename"}) {
        QTest::addRow("%s of a missing file", operation)
            << QString::fromLatin1(operation) << QStringLiteral("missing.txt") << qint64(Error::FileNotFound);
        QTest::addRow("%s from a missing folder", operation)
            << QString::fromLatin1(operation) << QStringLiteral("missing/file.txt")
            << qint64(Error::PathNotFound);
    }
}

void TestFileOperations::missingSource()
{
    QFETCH(QString, operation);
    QFETCH(QString, source);
    QFETCH(qint64, number);
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("other.txt")), "x");

    const Status result =
        runOperation(operation, dir.filePath(source), dir.filePath(QStringLiteral("target.txt")));

    QVERIFY(!result.ok());
    QCOMPARE(result.error().number(), number);
    // Only the unrelated file is left, so a failed operation has not created an empty target.txt
    // either.
    QCOMPARE(snapshot(dir.path()), Snapshot({{QStringLiteral("other.txt"), "x"}}));
}

void TestFileOperations::refusesSameFileAndImpossibleTargets_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("number");
    struct Case
    {
        const char* name;
        const char* source;
        const char* target;
        qint64 number;
    };
    // Several pairs differ as text and still mean one file or folder: by "..", by the link
    // subLink, or by a second hard link. Comparing path strings would miss them, and copying a
    // file onto itself could empty it. A folder copied into itself would meet its own output on
    // the way.
    const Case cases[] = {
        {"onto itself", "a.txt", "a.txt", Error::FileAccess},
        {"onto itself spelt with ..", "a.txt", "sub/../a.txt", Error::FileAccess},
        {"onto itself through a folder link", "sub/b.txt", "subLink/b.txt", Error::FileAccess},
        {"onto its hard link", "a.txt", "hard.txt", Error::FileAccess},
        {"folder onto itself", "sub", "subLink", Error::FileAccess},
        {"folder into itself", "sub", "sub/inner", Error::FileAccess},
        {"folder onto a file", "sub", "a.txt", Error::FileAccess},
        {"into a missing folder", "a.txt", "missing/a.txt", Error::PathNotFound},
    };
    // Eight cases for two operations give 16 rows. Rename is left out here and has its own tests
    // below.
    for (const char* operation : {"copy", "move"}) {
        for (const Case& c : cases)
            QTest::addRow("%s %s", operation, c.name)
                << QString::fromLatin1(operation) << QString::fromLatin1(c.source)
                << QString::fromLatin1(c.target) << c.number;
    }
}

void TestFileOperations::refusesSameFileAndImpossibleTargets()
{
    QFETCH(QString, operation);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(qint64, number);
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("a.txt")), "A");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    writeBytes(dir.filePath(QStringLiteral("sub/b.txt")), "B");
    // The link holds the relative text "sub", which is resolved from the folder the link lies in,
    // so subLink/b.txt and sub/b.txt are one file.
    QVERIFY(QFile::link(QStringLiteral("sub"), dir.filePath(QStringLiteral("subLink"))));
    std::filesystem::create_hard_link(fsPath(dir.filePath(QStringLiteral("a.txt"))),
                                      fsPath(dir.filePath(QStringLiteral("hard.txt"))));
    const Snapshot before = snapshot(dir.path());

    const Status result = runOperation(operation, dir.filePath(source), dir.filePath(target));

    QVERIFY(!result.ok());
    QCOMPARE(result.error().number(), number);
    QVERIFY(!result.error().description().isEmpty());
    // A refused move must leave its source too, so the whole tree is compared and not just the
    // target.
    QCOMPARE(snapshot(dir.path()), before);
}

void TestFileOperations::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<qint64>("number");
    // The two immutable rows block different steps: an immutable file cannot be changed or
    // replaced, and an immutable folder takes no new entries and lets none go. Both must come back
    // as PermissionDenied.
    for (const char* operation : {"copy", "writeWhole"}) {
        QTest::addRow("%s on a full disk", operation)
            << QString::fromLatin1(operation) << QStringLiteral("full disk") << qint64(Error::DiskFull);
        QTest::addRow("%s over an immutable file", operation)
            << QString::fromLatin1(operation) << QStringLiteral("immutable file")
            << qint64(Error::PermissionDenied);
        QTest::addRow("%s into an immutable folder", operation)
            << QString::fromLatin1(operation) << QStringLiteral("immutable folder")
            << qint64(Error::PermissionDenied);
    }
}

void TestFileOperations::failedWriteKeepsOldFile()
{
    QFETCH(QString, operation);
    QFETCH(QString, fault);
    QFETCH(qint64, number);

    QTemporaryDir dir;
    const QString targetFolder = dir.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(targetFolder));
    std::unique_ptr<TmpfsMount> mount;
    if (fault == QLatin1String("full disk")) {
        // 64k holds the short old file but not the 3145733 bytes of new data, so the write runs
        // out of space after the old content is in place.
        mount = std::make_unique<TmpfsMount>(targetFolder, QStringLiteral("size=64k"));
        if (!mount->isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
    }
    const QString target = targetFolder + QStringLiteral("/catalog.dat");
    writeBytes(target, "old content");
    // Larger than the small disk, and more than one write chunk.
    QByteArray data(3 * 1024 * 1024 + 5, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 % 251);
    const QString source = dir.filePath(QStringLiteral("source.dat"));
    writeBytes(source, data);

    std::unique_ptr<ImmutableFile> immutable;
    // Set only now, after the old target has been written, because the flag would block that write
    // as well.
    if (fault != QLatin1String("full disk")) {
        immutable =
            std::make_unique<ImmutableFile>(fault == QLatin1String("immutable file") ? target : targetFolder);
        if (!immutable->isActive())
            QSKIP("chattr +i is not possible here");
    }

    // Copy runs with Durability::Flushed here, so these rows cover the flushed way and not a plain
    // copy.
    const Status result = operation == QLatin1String("copy")
                              ? FileOperations::copy(source, target, FileOperations::Durability::Flushed)
                              : FileOperations::writeWhole(target, data);

    QVERIFY(!result.ok());
    QCOMPARE(result.error().number(), number);
    // The listing must hold the old file alone: neither a shortened catalog.dat nor a partly
    // written file beside it is accepted.
    QCOMPARE(snapshot(targetFolder), Snapshot({{QStringLiteral("catalog.dat"), "old content"}}));
}

void TestFileOperations::foldersMerge_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("otherFileSystem");
    QTest::newRow("copy") << QStringLiteral("copy") << false;
    QTest::newRow("move") << QStringLiteral("move") << false;
    QTest::newRow("move to another file system") << QStringLiteral("move") << true;
    QTest::newRow("copy to another file system") << QStringLiteral("copy") << true;
}

void TestFileOperations::foldersMerge()
{
    QFETCH(QString, operation);
    QFETCH(bool, otherFileSystem);

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString targetBase = dir.filePath(QStringLiteral("base"));
    QVERIFY(QDir().mkpath(source + QStringLiteral("/sub/deeper")));
    QVERIFY(QDir().mkpath(targetBase));
    std::unique_ptr<TmpfsMount> mount;
    if (otherFileSystem) {
        mount = std::make_unique<TmpfsMount>(targetBase, QStringLiteral("size=1m"));
        if (!mount->isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
    }
    // The target lies one level below the mount point, so it is an ordinary folder also when base
    // is another file system.
    const QString target = targetBase + QStringLiteral("/target");
    QVERIFY(QDir().mkpath(target + QStringLiteral("/sub")));

    writeBytes(source + QStringLiteral("/a.txt"), "A");
    writeBytes(source + QStringLiteral("/sub/b.txt"), "B");
    writeBytes(source + QStringLiteral("/sub/deeper/c.txt"), "C");
    // A link to a folder stays a link: followed, it would copy the tree a second time.
    QVERIFY(QFile::link(QStringLiteral("sub"), source + QStringLiteral("/linkToSub")));
    // The target overlaps the source in part: a.txt is in both and must take the new content,
    // keep.txt and sub/other.txt are only here and must survive, and sub exists on both sides, so
    // its entries have to be merged.
    writeBytes(target + QStringLiteral("/a.txt"), "old A");
    writeBytes(target + QStringLiteral("/keep.txt"), "K");
    writeBytes(target + QStringLiteral("/sub/other.txt"), "O");
    // Taken before the run, as a copy must leave the source exactly like this, its link included.
    const Snapshot sourceBefore = snapshot(source);

    const Status result = runOperation(operation, source, target);

    QVERIFY2(result.ok(), qPrintable(result.error().description()));
    const Snapshot expected{
        {QStringLiteral("a.txt"), "A"},
        {QStringLiteral("keep.txt"), "K"},
        {QStringLiteral("linkToSub"), "-> " + QFile::encodeName(target) + "/sub"},
        {QStringLiteral("sub"), "<folder>"},
        {QStringLiteral("sub/b.txt"), "B"},
        {QStringLiteral("sub/other.txt"), "O"},
        {QStringLiteral("sub/deeper"), "<folder>"},
        {QStringLiteral("sub/deeper/c.txt"), "C"},
    };
    QCOMPARE(snapshot(target), expected);
    // Resolved from its new place, the relative link leads into the target's own sub and no longer
    // into the source.
    QCOMPARE(QFile::symLinkTarget(target + QStringLiteral("/linkToSub")), target + QStringLiteral("/sub"));
    // Reads the raw text of the link. A link rewritten to an absolute path would pass the two
    // checks above and fail only this one.
    QCOMPARE(std::filesystem::read_symlink(fsPath(target + QStringLiteral("/linkToSub"))).string(), "sub");
    // The source folder itself must be gone after a move, although its sub was merged into a
    // folder that was already there.
    if (operation == QLatin1String("move"))
        QVERIFY(!QFileInfo::exists(source));
    else
        QCOMPARE(snapshot(source), sourceBefore);
}

void TestFileOperations::renameNeverReplaces_data()
{
    QTest::addColumn<QString>("existing");
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("a folder") << QStringLiteral("folder");
    // An existence check that follows links reports a dangling link as absent, so a rename relying
    // on it would replace the link.
    QTest::newRow("a dangling link") << QStringLiteral("link");
}

void TestFileOperations::renameNeverReplaces()
{
    QFETCH(QString, existing);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.txt"));
    const QString target = dir.filePath(QStringLiteral("b"));
    writeBytes(source, "A");
    if (existing == QLatin1String("file"))
        writeBytes(target, "B");
    else if (existing == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b")));
    else
        QVERIFY(QFile::link(QStringLiteral("nowhere"), target));
    // Records the dangling link as well, so the comparison at the end notices if it was replaced
    // or removed.
    const Snapshot before = snapshot(dir.path());

    const Status result = FileOperations::rename(source, target);

    QVERIFY(!result.ok());
    QCOMPARE(result.error().number(), qint64(Error::FileAccess));
    QCOMPARE(snapshot(dir.path()), before);
}

void TestFileOperations::renameThatOnlyChangesCase_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("renamed");
    // The empty text matches none of the branches in the test, so only a.txt is created.
    QTest::newRow("no other name") << QString() << true;
    QTest::newRow("a different file") << QStringLiteral("file") << false;
    // Both names are one file to std::filesystem::equivalent, yet two entries: a rename would drop one.
    QTest::newRow("a hard link") << QStringLiteral("hard link") << false;
    // equivalent() follows links: renaming the link over its target would leave a link to itself.
    QTest::newRow("the target, linked by the source") << QStringLiteral("source links to it") << false;
    QTest::newRow("a link to the source") << QStringLiteral("link to the source") << false;
}

// On a file system that tells case apart, "a.txt" to "A.txt" next to another "A.txt" is a rename onto an
// existing name, however the two are related.
void TestFileOperations::renameThatOnlyChangesCase()
{
    QFETCH(QString, existing);
    QFETCH(bool, renamed);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.txt"));
    const QString target = dir.filePath(QStringLiteral("A.txt"));
    // The link is made first, while its target does not exist yet, and the content goes into A.txt
    // directly. The other rows write through a.txt, which here would follow the link and create
    // A.txt with "lower".
    if (existing == QLatin1String("source links to it")) {
        QVERIFY(QFile::link(QStringLiteral("A.txt"), source));
        writeBytes(target, "upper");
    } else {
        writeBytes(source, "lower");
    }
    if (existing == QLatin1String("file"))
        writeBytes(target, "upper");
    else if (existing == QLatin1String("hard link"))
        std::filesystem::create_hard_link(fsPath(source), fsPath(target));
    else if (existing == QLatin1String("link to the source"))
        QVERIFY(QFile::link(QStringLiteral("a.txt"), target));
    const Snapshot before = snapshot(dir.path());

    const Status result = FileOperations::rename(source, target);

    if (renamed) {
        QVERIFY2(result.ok(), qPrintable(result.error().description()));
        QCOMPARE(snapshot(dir.path()), Snapshot({{QStringLiteral("A.txt"), "lower"}}));
    } else {
        QVERIFY(!result.ok());
        // Compares the whole error, not just its number: FileAccess also stands for other
        // refusals, and the text shows that this one was about the existing name.
        QCOMPARE(result.error(), Error(Error::FileAccess, QStringLiteral("File already exists")));
        QCOMPARE(snapshot(dir.path()), before);
    }
}

// Where "a.txt" and "A.txt" name one entry, the rename gives the file its new spelling; the system's own
// rename takes that for a rename onto itself and keeps the old one.
void TestFileOperations::renameChangesCaseOnACaseBlindFileSystem()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("vfat"));
    CaseBlindMount mount(dir.filePath(QStringLiteral("vfat.img")), folder);
    if (!mount.isMounted())
        QSKIP("cannot mount a case-blind file system here (needs root, mkfs.vfat and vfat in the kernel)");
    const QString source = folder + QStringLiteral("/a.txt");
    writeBytes(source, "lower");
    writeBytes(folder + QStringLiteral("/other.txt"), "other");
    // Proves that the mount ignores case. Were it to tell case apart, the rename below would be an
    // ordinary one and the test would show nothing.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/A.TXT")));

    const Status result = FileOperations::rename(source, folder + QStringLiteral("/A.txt"));

    QVERIFY2(result.ok(), qPrintable(result.error().description()));
    // Reads the spelling from the folder listing, since asking whether A.txt exists would be
    // answered yes even if the entry were still called a.txt. The full list also shows a helper
    // name left over from the rename.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("A.txt"), QStringLiteral("other.txt")}));
    QCOMPARE(readBytes(folder + QStringLiteral("/A.txt")), QByteArray("lower"));

    // Onto another file's name in other letters is no respelling: that file stays.
    const Status onto =
        FileOperations::rename(folder + QStringLiteral("/A.txt"), folder + QStringLiteral("/OTHER.txt"));
    QVERIFY(!onto.ok());
    QCOMPARE(onto.error().number(), qint64(Error::FileAccess));
    // Opening other.txt would succeed here under either spelling, so the content decides: "lower"
    // would mean that the renamed file had taken its place.
    QCOMPARE(readBytes(folder + QStringLiteral("/other.txt")), QByteArray("other"));
}

void TestFileOperations::probeWritable_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<qint64>("number");
    // The number 0 stands for success; the test puts it in where there is no error to ask.
    QTest::newRow("writable folder") << QStringLiteral("folder") << qint64(0);
    QTest::newRow("with trailing separator") << QStringLiteral("folder/") << qint64(0);
    QTest::newRow("missing folder") << QStringLiteral("missing") << qint64(Error::PathNotFound);
    // The path exists but is a file, and it gets the same number as a folder that is missing.
    QTest::newRow("a file, not a folder")
        << QStringLiteral("folder/WriteTest") << qint64(Error::PathNotFound);
    QTest::newRow("immutable folder") << QStringLiteral("immutable") << qint64(Error::PermissionDenied);
    QTest::newRow("read-only file system") << QStringLiteral("read-only") << qint64(Error::PermissionDenied);
}

void TestFileOperations::probeWritable()
{
    QFETCH(QString, place);
    QFETCH(qint64, number);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<TmpfsMount> mount;
    std::unique_ptr<ImmutableFile> immutable;
    // A read-only mount takes no file, so this row has no WriteTest. Both reads of its time then
    // give an invalid date, and two invalid dates compare equal.
    if (place == QLatin1String("read-only")) {
        mount = std::make_unique<TmpfsMount>(folder, QStringLiteral("ro,size=64k"));
        if (!mount->isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
    } else {
        // A probe that wrote to a file of this name would change the content or the time compared
        // at the end.
        writeBytes(folder + QStringLiteral("/WriteTest"), "keep me");
    }
    if (place == QLatin1String("immutable")) {
        immutable = std::make_unique<ImmutableFile>(folder);
        if (!immutable->isActive())
            QSKIP("chattr +i is not possible here");
    }
    // "immutable" and "read-only" describe a state of folder and are not paths. The other places
    // are taken as paths below the temporary folder.
    const QString probed = place == QLatin1String("immutable") || place == QLatin1String("read-only")
                               ? folder
                               : dir.filePath(place);
    const Snapshot before = snapshot(dir.path());
    const QDateTime modified = QFileInfo(folder + QStringLiteral("/WriteTest")).lastModified();

    const Status result = FileOperations::probeWritable(probed);

    QCOMPARE(result.ok() ? qint64(0) : result.error().number(), number);
    // Success has to be as traceless as failure: a probe file that stays behind would appear in
    // this listing.
    QCOMPARE(snapshot(dir.path()), before);
    QCOMPARE(QFileInfo(folder + QStringLiteral("/WriteTest")).lastModified(), modified);
}

void TestFileOperations::removeFileAndMakeFolder_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("existsAfter");
    QTest::newRow("remove a file") << QStringLiteral("remove") << QStringLiteral("file.txt") << qint64(0)
                                   << false;
    // Removing what is already absent counts as success, and so does removing from a folder that
    // is absent, since the file is gone either way.
    QTest::newRow("remove a missing file")
        << QStringLiteral("remove") << QStringLiteral("gone.txt") << qint64(0) << false;
    QTest::newRow("remove from a missing folder")
        << QStringLiteral("remove") << QStringLiteral("gone/gone.txt") << qint64(0) << false;
    QTest::newRow("remove a folder") << QStringLiteral("remove") << QStringLiteral("folder")
                                     << qint64(Error::FileAccess) << true;
    QTest::newRow("remove an immutable file") << QStringLiteral("remove") << QStringLiteral("immutable.txt")
                                              << qint64(Error::PermissionDenied) << true;
    QTest::newRow("make a folder") << QStringLiteral("make") << QStringLiteral("new") << qint64(0) << true;
    // An existing folder is success for makeFolder, but a file of that name is not. Only the last
    // level is created: with "gone" missing, "gone/new" fails with PathNotFound.
    QTest::newRow("make an existing folder")
        << QStringLiteral("make") << QStringLiteral("folder") << qint64(0) << true;
    QTest::newRow("make a folder whose parent is missing")
        << QStringLiteral("make") << QStringLiteral("gone/new") << qint64(Error::PathNotFound) << false;
    QTest::newRow("make a folder where a file is")
        << QStringLiteral("make") << QStringLiteral("file.txt") << qint64(Error::FileAccess) << true;
}

void TestFileOperations::removeFileAndMakeFolder()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(qint64, number);
    QFETCH(bool, existsAfter);
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("file.txt")), "F");
    writeBytes(dir.filePath(QStringLiteral("immutable.txt")), "I");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The flag is tried in each row, but only the row that removes this file depends on it, so the
    // others still run where it cannot be set.
    ImmutableFile immutable(dir.filePath(QStringLiteral("immutable.txt")));
    if (path == QLatin1String("immutable.txt") && !immutable.isActive())
        QSKIP("chattr +i is not possible here");

    const Status result = operation == QLatin1String("remove")
                              ? FileOperations::removeFile(dir.filePath(path))
                              : FileOperations::makeFolder(dir.filePath(path));

    QCOMPARE(result.ok() ? qint64(0) : result.error().number(), number);
    QCOMPARE(QFileInfo::exists(dir.filePath(path)), existsAfter);
    // file.txt is left out because it exists afterwards as the file it was before, not as a
    // folder.
    if (operation == QLatin1String("make") && existsAfter && path != QLatin1String("file.txt"))
        QVERIFY(QFileInfo(dir.filePath(path)).isDir());
}

void TestFileOperations::writeWholeWritesManyChunksAndKeepsMode()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("settings.dat"));
    writeBytes(target, "old");
    // Read and write for the owner only. A replacement file created with default rights would
    // usually be readable by others too, which the comparison below would show.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(target, ownerOnly));
    // 5242883 bytes is an odd length, so chunks of an even size cannot divide it and the last one
    // is a short one.
    QByteArray data(5 * 1024 * 1024 + 3, '\0');
    // The pattern repeats after 253 bytes (byte 252 is 252, byte 253 is 0 again). As 253 shares no
    // factor with a power of two, a chunk of such a size written twice or in the wrong place
    // changes the content.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i % 253);

    const Status result = FileOperations::writeWhole(target, data);

    QVERIFY(result.ok());
    QVERIFY(readBytes(target) == data);
    // Qt also reports the rights of the current user as ReadUser and WriteUser. They were not part
    // of what was set, so they are masked out before comparing.
    QCOMPARE(QFile::permissions(target) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    // Hidden is needed in the filter, because a leftover temporary whose name begins with a dot
    // would not be listed without it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("settings.dat")});
}

void TestFileOperations::replaceWithPutsTheWrittenFileInPlace()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("catalog.dat"));
    const QString otherName = dir.filePath(QStringLiteral("other name.dat"));
    writeBytes(target, "old content");
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(target, ownerOnly));
    // A second name of the old file shows whether the target was written in place or replaced.
    std::filesystem::create_hard_link(fsPath(target), fsPath(otherName));
    QString handed;
    QByteArray handedContent;

    // The callback gets the path of the temporary file and fills it; an empty Status lets the
    // replacement go ahead. Path and first content are kept in outer variables because the
    // temporary no longer exists under that name when the checks run.
    const Status result = FileOperations::replaceWith(target, [&](const QString& temporary) -> Status {
        handed = temporary;
        handedContent = readBytes(temporary);
        // The local QFile closes on return, which writes out its buffer before replaceWith goes on
        // with the file.
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly) || file.write("new content") != 11)
            return Error::fileAccess();
        return {};
    });

    QVERIFY2(result.ok(), qPrintable(result.error().description()));
    const QFileInfo temporary(handed);
    // The temporary must lie beside its target: a rename can replace a file in one step only
    // within one file system.
    QCOMPARE(temporary.absolutePath(), QFileInfo(target).absolutePath());
    QVERIFY2(temporary.fileName().startsWith(QStringLiteral(".catalog.dat.")), qPrintable(handed));
    QVERIFY2(temporary.fileName().endsWith(QStringLiteral(".partial")), qPrintable(handed));
    // A new, empty file: VACUUM INTO accepts nothing else.
    QCOMPARE(handedContent, QByteArray());
    // The second name still has the old content, so the target is a new file, and no temporary is
    // listed beside it.
    QCOMPARE(snapshot(dir.path()), Snapshot({{QStringLiteral("catalog.dat"), "new content"},
                                             {QStringLiteral("other name.dat"), "old content"}}));
    // The new file must have taken over the rights of the one it replaced.
    QCOMPARE(QFile::permissions(target) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
}

void TestFileOperations::replaceWithFailureLeavesTargetWhole_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<qint64>("number");
    QTest::newRow("the writer fails") << QStringLiteral("writer fails") << qint64(Error::DiskFull);
    // The writer reports success here but has deleted its file, so replaceWith has to notice the
    // absence itself.
    QTest::newRow("the writer leaves no file") << QStringLiteral("no file") << qint64(Error::FileNotFound);
    QTest::newRow("full disk") << QStringLiteral("full disk") << qint64(Error::DiskFull);
    QTest::newRow("immutable folder")
        << QStringLiteral("immutable folder") << qint64(Error::PermissionDenied);
    QTest::newRow("missing folder") << QStringLiteral("missing folder") << qint64(Error::PathNotFound);
}

void TestFileOperations::replaceWithFailureLeavesTargetWhole()
{
    QFETCH(QString, fault);
    QFETCH(qint64, number);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<TmpfsMount> mount;
    if (fault == QLatin1String("full disk")) {
        mount = std::make_unique<TmpfsMount>(folder, QStringLiteral("size=64k"));
        if (!mount->isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
    }
    // Written after the mount, so the old file lies on the small disk, and before the flag that
    // would block it.
    writeBytes(folder + QStringLiteral("/catalog.dat"), "old content");
    std::unique_ptr<ImmutableFile> immutable;
    if (fault == QLatin1String("immutable folder")) {
        immutable = std::make_unique<ImmutableFile>(folder);
        if (!immutable->isActive())
            QSKIP("chattr +i is not possible here");
    }
    // The folder "gone" is not created, so the temporary has no place to go. The snapshot at the
    // end also shows that replaceWith did not create the folder.
    const QString target = fault == QLatin1String("missing folder")
                               ? dir.filePath(QStringLiteral("gone/catalog.dat"))
                               : folder + QStringLiteral("/catalog.dat");
    const Snapshot before = snapshot(dir.path());

    // Only "no file" and "writer fails" are faults played by the callback. For the folder faults
    // it has no error of its own to add, so the expected number has to come from replaceWith.
    const Status result = FileOperations::replaceWith(target, [&](const QString& temporary) -> Status {
        if (fault == QLatin1String("no file"))
            return QFile::remove(temporary) ? Status() : Status(Error::fileAccess());
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly))
            return Error::fileAccess();
        const QByteArray chunk(256 * 1024, 'n');
        // 256 KiB do not fit on the 64k disk, and flush() brings out an error that a buffered
        // write could hold back. For "writer fails" the chunk is written in full before the error
        // is returned, so a filled temporary has to be cleared away.
        if (file.write(chunk) != chunk.size() || !file.flush() || fault == QLatin1String("writer fails"))
            return Error::diskFull();
        return {};
    });

    QVERIFY(!result.ok());
    QCOMPARE(result.error().number(), number);
    // Compares the outer folder, so the old catalog.dat, leftovers beside it and stray entries one
    // level up are covered together.
    QCOMPARE(snapshot(dir.path()), before);
}

QTEST_GUILESS_MAIN(TestFileOperations)
#include "tst_FileOperations.moc"
