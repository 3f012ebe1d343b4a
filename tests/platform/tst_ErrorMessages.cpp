/*
 * Provokes real failures of copying files and listing a folder, then checks the number, the cause
 * and the path that the resulting Error carries. Each data row names a fault; the test builds it
 * in a temporary folder, runs one operation and brings the outcome into one Status that the shared
 * checks at the end read. Faults that need a mount or an immutable folder skip their row where the
 * system does not allow them. A second test checks Error by itself, without touching the disk.
 */
#include "ImmutableFile.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "platform/DirectoryEntries.h"
#include "platform/Error.h"
#include "platform/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillnest;
using namespace Qt::StringLiterals;
using quillnest::test::ImmutableFile;
using quillnest::test::TmpfsMount;
using quillnest::test::writeBytes;

namespace {

// A path of more bytes than the system takes (4096), each of its folder names within the name limit.
QString overLongPath(const QString& base, const QString& name)
{
    QString path = base;
    // The limit counts bytes, so the encoded name is measured. Each round adds 201 bytes: a base
    // of 20 bytes stands at 4040 after 20 rounds and leaves the loop at 4241 after 21.
    while (QFile::encodeName(path).size() <= 4200)
        path += u'/' + QString(200, u'd');
    return path + u'/' + name;
}

} // namespace

class TestErrorMessages : public QObject
{
    Q_OBJECT

private slots:
    // Every failure of a file or folder comes back with the file it was about, so any box built from it
    // names that file; the number and words are the ones the messages use for the cause.
    void aFileFailureNamesItsCause_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("cause");
        // The path, relative to the temporary folder, that the error must name. For the over-long
        // rows it is only the last name of the path.
        QTest::addColumn<QString>("named");
        QTest::newRow("missing source")
            << u"missing source"_s << qint64(53) << u"File not found"_s << u"gone.txt"_s;
        // The error names the folder that is absent, not the file that was to go into it.
        QTest::newRow("missing target folder")
            << u"missing folder"_s << qint64(76) << u"Path not found"_s << u"nowhere"_s;
        QTest::newRow("immutable target folder")
            << u"immutable"_s << qint64(70) << u"Operation not permitted"_s << u"locked/copy.txt"_s;
        // Shares number 70 with the row above but has other words, so number and cause are
        // compared separately.
        QTest::newRow("read-only medium")
            << u"read-only"_s << qint64(70) << u"Permission denied"_s << u"ro/copy.txt"_s;
        QTest::newRow("full disk") << u"full"_s << qint64(61) << u"Disk full"_s << u"small/copy.txt"_s;
        QTest::newRow("target path over 4096 bytes")
            << u"long target"_s << qint64(52) << u"Bad file name or number"_s << u"copy.txt"_s;
        QTest::newRow("source path over 4096 bytes")
            << u"long source"_s << qint64(52) << u"Bad file name or number"_s << u"source.txt"_s;
        QTest::newRow("folder listing over 4096 bytes")
            << u"long folder"_s << qint64(52) << u"Bad file name or number"_s << u"listed"_s;
    }

    void aFileFailureNamesItsCause()
    {
        QFETCH(QString, fault);
        QFETCH(qint64, number);
        QFETCH(QString, cause);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString source = dir.filePath(u"source.txt"_s);
        // 64 KiB, four times the 16k of the small tmpfs used for the full disk.
        writeBytes(source, QByteArray(64 * 1024, 'x'));
        // Declared after dir, so the guard and the mount are destroyed before the temporary folder
        // is removed.
        std::unique_ptr<ImmutableFile> immutable;
        std::unique_ptr<TmpfsMount> mount;
        QString path = dir.filePath(named);
        Status result;
        if (fault == u"missing source") {
            result = FileOperations::copy(path, dir.filePath(u"copy.txt"_s));
        } else if (fault == u"missing folder") {
            result = FileOperations::copy(source, dir.filePath(u"nowhere/copy.txt"_s));
        } else if (fault == u"immutable") {
            // The folder has to exist before it is made immutable.
            QVERIFY(QDir().mkpath(dir.filePath(u"locked"_s)));
            immutable = std::make_unique<ImmutableFile>(dir.filePath(u"locked"_s));
            if (!immutable->isActive())
                QSKIP("chattr +i is not possible here");
            result = FileOperations::copy(source, path);
        } else if (fault == u"read-only" || fault == u"full") {
            const bool readOnly = fault == u"read-only";
            const QString folder = dir.filePath(readOnly ? u"ro"_s : u"small"_s);
            mount = std::make_unique<TmpfsMount>(folder, readOnly ? u"ro,size=64k"_s : u"size=16k"_s);
            if (!mount->isMounted())
                QSKIP("cannot mount a tmpfs here (needs root)");
            result = FileOperations::copy(source, path);
        } else if (fault == u"long target") {
            path = overLongPath(dir.path(), named);
            result = FileOperations::copy(source, path);
        } else if (fault == u"long source") {
            path = overLongPath(dir.path(), named);
            result = FileOperations::copy(path, dir.filePath(u"copy.txt"_s));
        } else {
            // Fault names without a branch of their own end up here, so a new row needs its own
            // branch above. The error of the listing goes into result, and the checks below serve
            // it as well.
            path = overLongPath(dir.path(), named);
            const Result<DirectoryEntries> listed = DirectoryEntries::read(path);
            QVERIFY(!listed.ok());
            result = listed.error();
        }

        QVERIFY(!result.ok());
        const Error& error = result.error();
        QCOMPARE(error.number(), number);
        const QString text = error.description();
        QVERIFY2(text.endsWith(u": "_s + cause), qPrintable(text));
        const QString shown = QDir::toNativeSeparators(path);
        // Short paths must appear whole. The over-long ones have more than 4200 bytes and take the
        // other branch.
        if (shown.size() < 100) {
            QCOMPARE(text, shown + u": "_s + cause);
        } else {
            // A box stays readable: the path's start and its end, with its file's name.
            QVERIFY2(text.size() < 200 + cause.size(), qPrintable(text));
            // The bound above leaves under 200 characters for all but the cause: with the 23
            // characters of "Bad file name or number" the text must stay below 223.
            QVERIFY2(text.startsWith(shown.left(40)), qPrintable(text));
            // For copy.txt the last 60 characters are 51 of the letter d, the slash and the name.
            QVERIFY2(text.contains(shown.right(60) + u": "_s), qPrintable(text));
        }
    }

    // A message that names the file already does not name it twice; one about another file does.
    void aMessageThatNamesTheFileGetsTheCauseAlone()
    {
        const Error error = Error::operationNotPermitted().withPath(u"/data/QuillnestData/default.dat"_s);
        // The doubled slash still counts as the same file, so the paths are not compared letter by
        // letter.
        QCOMPARE(error.descriptionBeside(u"/data/QuillnestData//default.dat"_s),
                 u"Operation not permitted"_s);
        QCOMPARE(error.descriptionBeside(u"/data/QuillnestData/Temp.dat"_s), error.description());
        // The deepest step names the file: a caller's own path does not replace it.
        QCOMPARE(error.withPath(u"/elsewhere"_s).path(), u"/data/QuillnestData/default.dat"_s);
        // Without a path the description is the cause alone, with no colon before it.
        QCOMPARE(Error::fileNotFound().description(), u"File not found"_s);
    }
};

QTEST_GUILESS_MAIN(TestErrorMessages)
#include "tst_ErrorMessages.moc"
