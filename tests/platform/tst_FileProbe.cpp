/*
 * Checks what a look at a path reports (kind, size, times and write rights) and how the nearest
 * existing folder is found. One temporary folder, filled once before the first test, serves the
 * whole class; tests that change times or rights write a file of their own there. Table rows write
 * that folder as a placeholder, which the test replaces with the real path before probing.
 */
#include "FifoWatchdog.h"
#include "TestFiles.h"
#include "WithoutReadRight.h"
#include "platform/FileProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillnest;
using namespace Qt::StringLiterals;
using Kind = FileProbe::Kind;

// Lets the kind be a column type, so that the rows can store it and QFETCH can read it back.
Q_DECLARE_METATYPE(FileProbe::Kind)

class TestFileProbe : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString at(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        test::writeBytes(at(QStringLiteral("data.bin")), QByteArray(3000, 'd'));
        QVERIFY(QDir().mkpath(at(QStringLiteral("sub"))));
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("pipe"))).constData(), 0600), 0);
        QVERIFY(QFile::link(at(QStringLiteral("data.bin")), at(QStringLiteral("link to data"))));
        // Nothing here creates "gone", so this link's target stays missing.
        QVERIFY(QFile::link(at(QStringLiteral("gone")), at(QStringLiteral("dangling"))));
#endif
    }

    // Every kind the program meets, each from its entry alone: a pipe answers at once with no size.
    void kinds_data()
    {
        QTest::addColumn<QString>("path"); // "<dir>" stands for the test's folder
        QTest::addColumn<FileProbe::Kind>("kind");
        QTest::addColumn<qint64>("size");
        QTest::newRow("regular file") << u"<dir>/data.bin"_s << Kind::File << qint64(3000);
        QTest::newRow("folder") << u"<dir>/sub"_s << Kind::Folder << qint64(0);
        QTest::newRow("folder with a separator after it") << u"<dir>/sub/"_s << Kind::Folder << qint64(0);
        QTest::newRow("missing from a folder that is there")
            << u"<dir>/gone.txt"_s << Kind::Missing << qint64(0);
        // The existence test takes it for present: opening it tells the real story.
        QTest::newRow("under a folder that is missing")
            << u"<dir>/none/x.txt"_s << Kind::Unknown << qint64(0);
        // Here the lookup fails because a parent is not a folder, which is a different error from
        // a name missing in a folder that is there.
        QTest::newRow("under a file") << u"<dir>/data.bin/x"_s << Kind::Unknown << qint64(0);
        QTest::newRow("empty path") << QString() << Kind::Missing << qint64(0);
#ifdef Q_OS_UNIX
        QTest::newRow("named pipe") << u"<dir>/pipe"_s << Kind::Other << qint64(0);
        QTest::newRow("device") << u"/dev/null"_s << Kind::Other << qint64(0);
        QTest::newRow("link to a file") << u"<dir>/link to data"_s << Kind::File << qint64(3000);
        // The link is an entry itself although its target is not, so it counts as present and
        // seen, with no size.
        QTest::newRow("link that leads nowhere") << u"<dir>/dangling"_s << Kind::Other << qint64(0);
        // 300 characters exceed the 255 that common file systems allow for one name, so the lookup
        // fails without saying whether such an entry exists.
        QTest::newRow("name too long") << u"<dir>/"_s + QString(300, u'n') << Kind::Unknown << qint64(0);
#endif
    }
    void kinds()
    {
        QFETCH(QString, path);
        QFETCH(FileProbe::Kind, kind);
        QFETCH(qint64, size);
        path.replace(u"<dir>"_s, m_dir.path());
        // Opening a pipe that has no writer blocks the reader, so a look that did so would hang
        // the test. Set up before the look, the watchdog turns that into a failure with a message.
        test::FifoWatchdog watchdog(at(QStringLiteral("pipe")));
        const FileProbe::Facts facts = FileProbe::look(path);
        QVERIFY2(!watchdog.release(), "the look opened the pipe");
        QCOMPARE(facts.kind, kind);
        QCOMPARE(facts.size, size);
        // An unknown entry counts as existing but not as seen: exists rules out Missing alone,
        // while seen needs an entry that was really examined.
        QCOMPARE(FileProbe::exists(path), kind != Kind::Missing);
        QCOMPARE(facts.seen(), kind != Kind::Missing && kind != Kind::Unknown);
    }

    void factsOfAFile()
    {
        const QString path = at(QStringLiteral("timed.txt"));
        test::writeBytes(path, "twelve bytes");
        // The two times differ in every part, so mixing them up would show, and they are whole
        // seconds, so a file system with coarse times can still keep them.
        const QDateTime modified(QDate(2021, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
        const QDateTime accessed(QDate(2022, 11, 23), QTime(23, 0, 5), QTimeZone::utc());
        {
            // The block closes the file before the look, so closing it cannot disturb the times
            // afterwards.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
            QVERIFY(file.setFileTime(accessed, QFileDevice::FileAccessTime));
        }
        FileProbe::Facts facts = FileProbe::look(path);
        QCOMPARE(facts.size, qint64(12));
        QCOMPARE(facts.modified, modified);
        QCOMPARE(facts.accessed, accessed);
        // Not every file system keeps a birth time; where one does, it is the one Qt reads.
        QCOMPARE(facts.created.isValid(), QFileInfo(path).birthTime().isValid());
        QVERIFY(facts.ownerWritable);
        QVERIFY(facts.writable);

        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        facts = FileProbe::look(path);
        // Write permission returns before the check, because a failing QVERIFY leaves the function
        // at once. Only the owner's bit is checked: root can write to a file without it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(!facts.ownerWritable);
    }

    // The size of a file nobody may open is still the size its entry has.
    void aFileThatCannotBeOpenedHasItsSize()
    {
        const QString path = at(QStringLiteral("locked.bin"));
        test::writeBytes(path, QByteArray(2048, 'l'));
        test::WithoutReadRight locked(path);
        // The lambda returns a bool because QVERIFY's plain return would not compile in it. The
        // answer is judged after the skip check, since it means nothing where the file stayed
        // readable.
        const bool right = locked.run([&path] {
            const FileProbe::Facts facts = FileProbe::look(path);
            return facts.kind == Kind::File && facts.size == 2048;
        });
        if (locked.skippable())
            QSKIP("no place here where a file cannot be read");
        QVERIFY(right);
    }

    void nearestExistingFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("a file there") << u"<dir>/data.bin"_s << u"<dir>"_s;
        QTest::newRow("a missing file") << u"<dir>/gone.txt"_s << u"<dir>"_s;
        // Neither "a/b" nor "a" exists, so the search has to climb twice before it reaches the
        // test's folder.
        QTest::newRow("two folders gone") << u"<dir>/a/b/c.txt"_s << u"<dir>"_s;
        // The separator at the end does not make "sub" the answer, although it exists: the result
        // is the folder that holds it.
        QTest::newRow("a folder's own folder") << u"<dir>/sub/"_s << u"<dir>"_s;
        QTest::newRow("in the root") << u"/no-such-file-here.txt"_s << u"/"_s;
        // A bare name has no folder part, and the answer is empty rather than the current folder.
        QTest::newRow("a bare name") << u"gone.txt"_s << QString();
    }
    void nearestExistingFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        path.replace(u"<dir>"_s, m_dir.path());
        folder.replace(u"<dir>"_s, m_dir.path());
        QCOMPARE(FileProbe::nearestExistingFolder(path), QDir::toNativeSeparators(folder));
    }
};

QTEST_GUILESS_MAIN(TestFileProbe)
#include "tst_FileProbe.moc"
