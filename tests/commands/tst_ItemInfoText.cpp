/*
 * Compares the text from ItemInfoText::GetItemInfoText with expected lines for different kinds of
 * path. A regular file gets a full report, an entry of another kind the same report with zero
 * values, and a missing file or a silent machine a single error line. The cases create real
 * entries in a temporary folder, while the answer to a ping is scripted in the fakes. Time zone
 * and locale are fixed, so that the dates in the report can be written out as constants.
 */
#include "FakePlatform.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "commands/ItemInfoText.h"
#include "fileinfo/FileInfoText.h"
#include "fileinfo/MachineReachability.h"
#include "startup/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <ctime>
#include <memory>
#include <sys/stat.h>

using namespace quillnest;

namespace {

// A fixed locale keeps dates and digit grouping, as in "2,048", independent of the settings of the
// computer that runs the tests.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The lines of a text that describes the zero information of an entry at the shown path.
QString zeroInformation(const QString& shown)
{
    // Lines are separated by CR LF and the last one has no line break after it. The path is
    // inserted as given, so a caller must pass it in the form the report shows, which is the path
    // itself up to 40 characters.
    return QStringLiteral("\r\n"
                          "Location: %1\r\n"
                          "\r\n"
                          "Size: 000 Bytes( Bytes)\r\n"
                          "\r\n"
                          "----------------------------------------------------\r\n"
                          "Attributes:\r\n"
                          "\r\n"
                          "Archive:     No              Read only:  No\r\n"
                          "\r\n"
                          "Hidden:      No               System:     No\r\n"
                          "\r\n"
                          "----------------------------------------------------\r\n"
                          "\r\n"
                          "Created Time    :(UnKnow)\r\n"
                          "\r\n"
                          "Lost Modefieed  :(UnKnow)\r\n"
                          "\r\n"
                          "Last Accessed   :(UnKnow)")
        .arg(shown);
}

} // namespace

class TestItemInfoText : public QObject
{
    Q_OBJECT

private:
    // The short name leaves room below the 40 characters above which a path is shown differently:
    // with "/tmp" as the temporary folder, this one takes 15.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/iit-XXXXXX")};
    std::unique_ptr<test::FakePlatform> m_fakes;
    // Built from the ping and clock of m_fakes, so it is created after them and released before
    // them.
    std::unique_ptr<MachineReachability> m_machines;
    AppContext m_ctx;

    QString infoText(const QString& path)
    {
        return ItemInfoText::GetItemInfoText(m_ctx, path, *m_machines, kEnglish);
    }

    // A file of 2048 bytes whose last write and last access are set to known times.
    QString knownFile(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // 2048 bytes are exactly 2 KB, which the report shows as "2.00 KB (2,048 Bytes)".
        test::writeBytes(path, QByteArray(2048, 'q'));
        QFile file(path);
        // The times are set after the content, since writing would change the modification time
        // again. A failure ends the program through qFatal, because QVERIFY returns without a
        // value and cannot be used in a function that returns a string.
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), QTimeZone::utc()),
                              QFileDevice::FileModificationTime) ||
            !file.setFileTime(QDateTime(QDate(2022, 11, 23), QTime(23, 0, 5), QTimeZone::utc()),
                              QFileDevice::FileAccessTime))
            qFatal("the file times could not be set");
        return path;
    }

    // The created line depends on whether the file system keeps a birth time.
    static QString createdText(const QString& path)
    {
        // A test cannot choose the birth time, so the expected text is formed from the value the
        // file system reports.
        const QDateTime born = QFileInfo(path).birthTime();
        return born.isValid() ? FileInfoText::FileTimeToText(kEnglish, born) : QStringLiteral("(UnKnow)");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Nine hours east of UTC without summer time, and no zone data needed to read it.
        qputenv("TZ", "JST-9");
        // Makes the C library take over the TZ value that was just set.
        tzset();
    }

    void init()
    {
        m_fakes = std::make_unique<test::FakePlatform>();
        m_machines = std::make_unique<MachineReachability>(m_fakes->ping, m_fakes->clock);
        // Starts from a fresh context, because some cases change the language or the program
        // folder.
        m_ctx = AppContext();
        // The folder is passed with a separator at its end, as in the cases that set their own.
        m_ctx.ProgramFolder = test::programFolder() + QDir::separator();
        m_ctx.CurrentLanguage = QStringLiteral("English");
    }

    void cleanup()
    {
        m_machines.reset();
        m_fakes.reset();
    }

    void aKnownFileLineByLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("permissions");
        QTest::addColumn<QString>("archiveLine");
        QTest::addColumn<QString>("hiddenLine");
        const int readWrite = int(QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("plain") << "known.txt" << readWrite << "Archive:     Yes              Read only:  No"
                               << "Hidden:      No               System:     No";
        QTest::newRow("read-only") << "kept.txt" << int(QFile::ReadOwner)
                                   << "Archive:     Yes              Read only:  Yes"
                                   << "Hidden:      No               System:     No";
        // The leading dot of the name is what makes this file hidden.
        QTest::newRow("hidden") << ".quiet" << readWrite << "Archive:     Yes              Read only:  No"
                                << "Hidden:      Yes               System:     No";
        // Stat needs no right to read the file: an unreadable file still gets its real facts.
        QTest::newRow("unreadable") << "locked.bin" << 0 << "Archive:     Yes              Read only:  Yes"
                                    << "Hidden:      No               System:     No";
    }
    void aKnownFileLineByLine()
    {
        QFETCH(QString, name);
        QFETCH(int, permissions);
        QFETCH(QString, archiveLine);
        QFETCH(QString, hiddenLine);
        const QString path = knownFile(name);
        // Comes after knownFile(), which has to open the file for writing and could not do so with
        // the narrower rights.
        QVERIFY(QFile::setPermissions(path, QFile::Permissions(permissions)));
        const QString created = createdText(path);

        // The text is fetched while the tested permissions are in force; the next statement gives
        // the owner access again.
        const QStringList lines = infoText(path).split(QStringLiteral("\r\n"));
        (void)QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The two fixed times are shown nine hours later than they were set. 5:06:07 UTC on March
        // 4 becomes 2:06:07 PM on the same day, while 23:00:05 UTC on November 23 passes midnight
        // and becomes 8:00:05 AM on November 24.
        const QStringList expected{
            QString(),
            // The cut of long paths has its own test.
            QStringLiteral("Location: ") + (path.size() <= 40 ? path : path.left(50) + QStringLiteral("...")),
            QString(),
            QStringLiteral("Size: 2.00 KB (2,048 Bytes)"),
            QString(),
            QStringLiteral("----------------------------------------------------"),
            QStringLiteral("Attributes:"),
            QString(),
            archiveLine,
            QString(),
            hiddenLine,
            QString(),
            QStringLiteral("----------------------------------------------------"),
            QString(),
            QStringLiteral("Created Time    :") + created,
            QString(),
            QStringLiteral("Lost Modefieed  :Thursday, March 4, 2021 2:06:07 PM"),
            QString(),
            QStringLiteral("Last Accessed   :Thursday, November 24, 2022 8:00:05 AM"),
        };
        // Checked before the loop, so that a shorter text fails here and at(i) is not called past
        // its end.
        QCOMPARE(lines.size(), 19);
        for (int i = 0; i < 19; ++i)
            QCOMPARE(lines.at(i), expected.at(i));
        QVERIFY(!infoText(path).endsWith(u'\n'));
    }

    void theShownPath_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shownTail");
        QTest::newRow("40: whole") << 40 << "";
        // The dots begin above 40 characters but the cut comes at 50, so a path of 41 to 50
        // characters loses nothing and still gets dots.
        QTest::newRow("41: whole, then dots") << 41 << "...";
        QTest::newRow("50: whole, then dots") << 50 << "...";
        QTest::newRow("60: first 50, then dots") << 60 << "...";
    }
    void theShownPath()
    {
        QFETCH(int, length);
        QFETCH(QString, shownTail);
        const QString folder = m_dir.path() + QDir::separator();
        // Leaves at least two characters for the file name; a longer temporary folder cannot give
        // a path of the wanted length.
        if (folder.size() + 2 > length)
            QSKIP("the temporary folder's path is too long for this length");
        // Fills the path up to the exact length: a folder part of 16 characters and a length of 41
        // give a name of 25 letters.
        const QString path = folder + QString(length - folder.size(), u'p');
        test::writeBytes(path, "x");
        QCOMPARE(path.size(), length);
        const QStringList lines = infoText(path).split(QStringLiteral("\r\n"));
        // left(50) returns the whole path if it is shorter, so one expression serves all four
        // rows.
        QCOMPARE(lines.at(1), QStringLiteral("Location: ") + path.left(50) + shownTail);
    }

    void entriesThatAreNoRegularFileGetZeroInformation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("under a folder that is missing") << "lost";
    }
    void entriesThatAreNoRegularFileGetZeroInformation()
    {
        QFETCH(QString, kind);
        QString path;
        if (kind == QLatin1String("folder")) {
            path = m_dir.filePath(QStringLiteral("sub.d"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // Opening it would wait for a writer that never comes: the test would hang, not fail.
            path = m_dir.filePath(QStringLiteral("pipe"));
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // A character device that is present on Linux, so nothing has to be created for this
            // row.
            path = QStringLiteral("/dev/null");
        } else {
            // The existence test takes a file under a missing folder for present; its stat then fails.
            path = m_dir.filePath(QStringLiteral("none/x.txt"));
        }
        // The path is expected unshortened, which relies on it having at most 40 characters.
        QCOMPARE(infoText(path), zeroInformation(path));
    }

    void aMachineThatDoesNotAnswer_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        // The literal, not the language's message 11.
        QTest::newRow("Chinese_S") << "Chinese_S";
    }
    void aMachineThatDoesNotAnswer()
    {
        QFETCH(QString, language);
        m_ctx.CurrentLanguage = language;
        // The machine name is the first part of a path that begins with two slashes, here "nas".
        // The fake answers that it cannot be reached.
        m_fakes->ping.expect(QStringLiteral("nas"), false);
        QCOMPARE(infoText(QStringLiteral("//nas/docs/report.txt")), QStringLiteral("Can not open File!"));
        // One entry means that the machine was asked once and not tried again.
        QCOMPARE(m_fakes->ping.pinged(), QStringList{QStringLiteral("nas")});
    }

    void aMissingFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("expected");
        const QString built = test::programFolder() + QDir::separator();
        QTest::newRow("English") << "English" << built << "Can not open File!";
        // The translated text comes from a language file below the program folder; the last row
        // points to a folder without one and gets the English text instead.
        QTest::newRow("Chinese_S") << "Chinese_S" << built << QStringLiteral(u"无法打开文件！");
        QTest::newRow("Chinese_T") << "Chinese_T" << built << QStringLiteral(u"無法開啟檔案！");
        QTest::newRow("no language file")
            << "Chinese_S" << QDir::rootPath() + QStringLiteral("none/") << "Can not open File!";
    }
    void aMissingFile()
    {
        QFETCH(QString, language);
        QFETCH(QString, programFolder);
        QFETCH(QString, expected);
        m_ctx.CurrentLanguage = language;
        m_ctx.ProgramFolder = programFolder;
        // The folder exists and only the file is missing, so the answer is the error line. A path
        // whose folder is missing too gets zero information instead.
        QCOMPARE(infoText(m_dir.filePath(QStringLiteral("gone.txt"))), expected);
    }
};

// No window is involved, so the tests run on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestItemInfoText)
#include "tst_ItemInfoText.moc"
