/*
 * Runs the program's start against real folders and checks the outcome it returns, the boxes it
 * shows and the files it leaves. init() points APPDATA at an emptied folder; a test then plants
 * leftovers, faults or locks there, queues the answers to the boxes it expects, starts, and reads
 * the context and the disk. A start holds the lock on the data folder for as long as its Startup
 * object lives. So start() frees the folder when it returns, and tests that need a running program
 * keep a Startup of their own. Work that would spoil the test process runs in a child.
 */
#include "EnvironmentOverride.h"
#include "FakeMessageBox.h"
#include "ForkedChild.h"
#include "ImmutableFile.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "TmpfsMount.h"
#include "platform/FileOperations.h"
#include "platform/ProcessSignals.h"
#include "settings/SettingsDefaults.h"
#include "startup/AppContext.h"
#include "startup/ConnectDatabase.h"
#include "startup/DataFiles.h"
#include "startup/DataFolders.h"
#include "startup/ExistFile.h"
#include "startup/Startup.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace quillnest;
using test::FakeMessageBox;
using test::readBytes;
using test::writeBytes;

class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so whatever the tests make outside their APPDATA folder
    // stays for the following ones; they use different names there.
    QTemporaryDir m_root;
    QString m_appData;
    // The data folder the test expects, built here rather than taken from the context, so that it
    // can be compared with the program's own answer. It ends in a slash, and file names are
    // appended directly.
    QString m_dataPath;

    // A start as the program makes it, against the given program folder.
    Startup::Outcome start(FakeMessageBox& boxes, AppContext& context, const QString& programFolder = {})
    {
        // Only the pointer is stored, so the boxes must outlive the start. The caller owns them
        // and looks at them afterwards.
        context.platform.messageBox = &boxes;
        // A folder passed in must bring its own trailing separator, because paths are made by
        // appending: "/opt/q/" leads to "/opt/q/Data/Temp.dat".
        context.ProgramFolder =
            programFolder.isEmpty() ? test::programFolder() + QDir::separator() : programFolder;
        // Local on purpose: its end releases the lock, so a test can call start() again on the
        // same folder. What the start found out stays in the caller's context.
        Startup startup(context);
        return startup.run();
    }

    // A program folder whose template holds the given bytes.
    QString programFolderWithTemplate(const QByteArray& content)
    {
        const QString folder = m_root.filePath(QStringLiteral("program/"));
        // The template lies in the Data subfolder, which must exist before the file can be
        // written.
        QDir().mkpath(folder + QStringLiteral("Data"));
        writeBytes(DataFiles::templateSource(folder), content);
        return folder;
    }

private slots:
    void init()
    {
        // Named after the test function, not the data row, so all rows of one test use the same
        // path and depend on the removal below.
        m_appData =
            m_root.filePath(QStringLiteral("appdata-%1").arg(QLatin1String(QTest::currentTestFunction())));
        QDir(m_appData).removeRecursively();
        QVERIFY(QDir().mkpath(m_appData));
        // Set afresh before each test and row, so one that changed or unset the variable does not
        // affect the next.
        qputenv("APPDATA", m_appData.toUtf8());
        m_dataPath = m_appData + QStringLiteral("/QuillnestData/");
    }

    void firstStartLeavesSettingsTemplateAndEmptyCatalog()
    {
        FakeMessageBox boxes;
        AppContext context;
        // No answer is queued: a first start must get through without a single box.
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        QVERIFY(boxes.shown().isEmpty());

        QCOMPARE(context.DataPath, m_dataPath);
        // The one place the names of the data files are spelled in the tests.
        QCOMPARE(context.SettingsFile, m_dataPath + QStringLiteral("Quillnest.dat"));
        QCOMPARE(DataFiles::templateCopy(m_dataPath), m_dataPath + QStringLiteral("Temp.dat"));
        QCOMPARE(DataFiles::lockFile(m_dataPath), m_dataPath + QStringLiteral("Quillnest.lock"));
        // Slot numbers count from zero in the names as well: slot 0 is Data0.dat.
        for (int slot = 0; slot < DataFiles::kSlotCount; ++slot)
            QCOMPARE(DataFiles::slotFile(m_dataPath, slot),
                     m_dataPath + QStringLiteral("Data%1.dat").arg(slot));
        QCOMPARE(DataFiles::templateSource(QStringLiteral("/opt/q/")),
                 QStringLiteral("/opt/q/Data/Temp.dat"));
        QCOMPARE(context.DatabaseName, QStringLiteral("default.dat"));
        QCOMPARE(DataFiles::workingCatalog(context.DataPath), m_dataPath + QStringLiteral("default.dat"));
        QCOMPARE(context.CurrentLanguage, QStringLiteral("English"));

        // Dropping the carriage returns lets one expected text serve every platform. The exact
        // line ends are checked in firstRunSettingsAreOneWholeFile.
        const QString settings = QString::fromUtf8(readBytes(context.SettingsFile)).remove(u'\r');
        QCOMPARE(settings, QStringLiteral("[USER INFO]\nLanguage=English\nDefineName_Length=1874.835\n"
                                          "FileName_Length=2234.835\nLocalFile_Length=7409.764\n"
                                          "InsertTime_Length=1440\nComment_Length=1440\nShowItemInfo=False\n"
                                          "Drag&Drop=False\nData0=1. Null\nData1=2. Null\nData2=3. Null\n"
                                          "Data3=4. Null\n"));
        // The template's copy stays in the data folder beside the working catalog and must be a
        // valid catalog itself.
        QVERIFY(CatalogDatabase::checkIsCatalog(DataFiles::templateCopy(m_dataPath)).ok());
        Result<CatalogDatabase> catalog = CatalogDatabase::open(DataFiles::workingCatalog(context.DataPath),
                                                                CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog.ok());
        // The working catalog starts without a single tree row.
        QVERIFY(catalog.value().readTree().value().isEmpty());
    }

    void laterStartKeepsSettingsAndEmptiesTheCatalog()
    {
        {
            // The block ends the first run and closes its catalog connection before the files are
            // changed and the second start begins.
            FakeMessageBox boxes;
            AppContext context;
            QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
            Result<CatalogDatabase> catalog = CatalogDatabase::open(
                DataFiles::workingCatalog(context.DataPath), CatalogDatabase::Durability::Scratch);
            // A marker item in category K. If the working catalog were kept instead of replaced,
            // it would still be found at the end.
            QVERIFY(catalog.value()
                        .insertItem({QStringLiteral("K"), QStringLiteral("1#K"), {}, {}, {}, {}, {}})
                        .ok());
        }
        // A changed file, a key the program does not know and no final newline: kept byte for byte.
        const QByteArray changed(
            "[User Info]\r\nlanguage=Chinese_S\r\nMyKey=mine\r\nData0= 1. 2026-01-01 10:00:00");
        writeBytes(DataFiles::settingsFile(m_dataPath), changed);
        // A journal left by a killed run must not be rolled into the fresh catalog.
        writeBytes(m_dataPath + QStringLiteral("default.dat-journal"), QByteArray(512, 'j'));

        FakeMessageBox boxes;
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        // An existing settings file is read but not rewritten, not even to add keys it lacks.
        QCOMPARE(readBytes(context.SettingsFile), changed);
        // Found although the file spells the section "User Info" and the key "language", so letter
        // case does not matter when reading.
        QCOMPARE(context.CurrentLanguage, QStringLiteral("Chinese_S"));
        QVERIFY(!QFile::exists(DataFiles::workingCatalog(m_dataPath) + QStringLiteral("-journal")));
        Result<CatalogDatabase> catalog = CatalogDatabase::open(DataFiles::workingCatalog(context.DataPath),
                                                                CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog.ok());
        // The marker is gone: the second start replaced the catalog with the empty template.
        QVERIFY(catalog.value().itemIdsOfCategory(QStringLiteral("K")).value().isEmpty());
    }

    void dataPathHasOneSeparator_data()
    {
        QTest::addColumn<QString>("appData");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("/home/u/app")
                               << QStringLiteral("/home/u/app/QuillnestData/");
        QTest::newRow("trailing separator")
            << QStringLiteral("/home/u/app/") << QStringLiteral("/home/u/app/QuillnestData/");
        // The one case where the folder is nothing but a separator; adding another would give
        // "//QuillnestData/".
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/QuillnestData/");
    }

    void dataPathHasOneSeparator()
    {
        QFETCH(QString, appData);
        QFETCH(QString, expected);
        // Works on the text alone, so the folders in the table need not exist.
        QCOMPARE(DataFolders::dataPathUnder(appData), expected);
    }

    void withoutAppDataTheXdgDataHomeIsMadeWithItsParents()
    {
        // None of the three levels exists, and the start has to make them all. A missing parent of
        // APPDATA is an error instead, as the first row of failuresShowTheMainErrorBox shows.
        const QString xdg = m_root.filePath(QStringLiteral("xdg/deep/share"));
        qunsetenv("APPDATA");
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
        FakeMessageBox boxes;
        AppContext context;
        const Startup::Outcome outcome = start(boxes, context);
        // Unset before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave the variable set for later tests.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(outcome, Startup::Outcome::ShowMainWindow);
        QCOMPARE(context.DataPath, xdg + QStringLiteral("/QuillnestData/"));
        QVERIFY(QFile::exists(DataFiles::workingCatalog(context.DataPath)));
    }

    // The box names the file or folder that failed and the cause the system gave.
    void failuresShowTheMainErrorBox_data()
    {
        // The fault picks the branch that prepares it; number and cause are the parts of the box
        // text that depend on it.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("cause");
        QTest::newRow("appdata parent missing")
            << QStringLiteral("appdata") << QStringLiteral("76") << QStringLiteral("Path not found");
        QTest::newRow("appdata cannot be written") << QStringLiteral("appdata locked") << QStringLiteral("70")
                                                   << QStringLiteral("Operation not permitted");
        // Unlike the row above, the folder itself exists here, so making it succeeds and the first
        // write into it fails.
        QTest::newRow("data folder cannot be written")
            << QStringLiteral("data folder locked") << QStringLiteral("70")
            << QStringLiteral("Operation not permitted");
        QTest::newRow("data folder on a read-only medium")
            << QStringLiteral("read-only") << QStringLiteral("70") << QStringLiteral("Permission denied");
        QTest::newRow("template missing")
            << QStringLiteral("no template") << QStringLiteral("53") << QStringLiteral("File not found");
        QTest::newRow("template copy cannot be deleted")
            << QStringLiteral("immutable") << QStringLiteral("70")
            << QStringLiteral("Operation not permitted");
    }

    void failuresShowTheMainErrorBox()
    {
        QFETCH(QString, fault);
        QFETCH(QString, number);
        QFETCH(QString, cause);
        QString programFolder;
        // The path the box has to name. The data folder is right for the locked and read-only
        // faults; the other branches replace it.
        QString named = m_dataPath;
        // Declared out here so that the lock or mount lasts through the start. Inside a branch it
        // would be gone before the start runs.
        std::unique_ptr<test::ImmutableFile> locked;
        std::unique_ptr<test::TmpfsMount> mount;
        if (fault == QStringLiteral("appdata")) {
            // Neither "missing" nor "parent" exists. The data folder's name is appended to the
            // path the box must show.
            qputenv("APPDATA", m_root.filePath(QStringLiteral("missing/parent")).toUtf8());
            named = m_root.filePath(QStringLiteral("missing/parent/QuillnestData"));
        } else if (fault == QStringLiteral("appdata locked") ||
                   fault == QStringLiteral("data folder locked")) {
            // An immutable folder takes no new entries, so the data folder must be made before it
            // is locked. For the APPDATA row it must stay absent, because making it is the step
            // that has to fail.
            if (fault == QStringLiteral("data folder locked"))
                QVERIFY(QDir().mkpath(m_dataPath));
            locked = std::make_unique<test::ImmutableFile>(
                fault == QStringLiteral("appdata locked") ? m_appData : m_dataPath);
            // Setting the attribute needs privileges and a file system that supports it, so the
            // row is skipped rather than failed without them.
            if (!locked->isActive())
                QSKIP("chattr +i is not possible here");
        } else if (fault == QStringLiteral("read-only")) {
            mount = std::make_unique<test::TmpfsMount>(m_dataPath, QStringLiteral("ro,size=64k"));
            if (!mount->isMounted())
                QSKIP("cannot mount a tmpfs here (needs root)");
        } else if (fault == QStringLiteral("no template")) {
            // The program folder exists but has no Data folder, so the template's source is what
            // cannot be found.
            programFolder = m_root.filePath(QStringLiteral("empty-program/"));
            QDir().mkpath(programFolder);
            named = DataFiles::templateSource(programFolder);
        } else {
            QDir().mkpath(m_dataPath);
            // A copy from an earlier start that the new one must replace; the lock on the file
            // prevents that.
            writeBytes(DataFiles::templateCopy(m_dataPath), "old");
            locked = std::make_unique<test::ImmutableFile>(DataFiles::templateCopy(m_dataPath));
            if (!locked->isActive())
                QSKIP("chattr +i is not possible here");
            named = DataFiles::templateCopy(m_dataPath);
        }
        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext context;
        QCOMPARE(start(boxes, context, programFolder), Startup::Outcome::Exit);
        QCOMPARE(boxes.last().title, QStringLiteral("Main Function_Error"));
        QCOMPARE(boxes.last().style, 48);
        // The multi-argument arg() fills all places in one pass, so a percent sign in a path is
        // not taken for a placeholder. cleanPath drops the trailing slash: the box names
        // ".../QuillnestData", while m_dataPath ends in "QuillnestData/".
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Number: %1\r\nDescription: %2: %3. Please run the program "
                                "and try again.")
                     .arg(number, QDir::toNativeSeparators(QDir::cleanPath(named)), cause));
        QVERIFY(!QFile::exists(DataFiles::workingCatalog(m_dataPath)));
    }

    void templateThatIsNoCatalogEndsTheStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("this is not a database\n");
        // SQLite opens a file of zero bytes as a valid, empty database, so merely opening the
        // template would not turn this one away.
        QTest::newRow("empty") << QByteArray();
    }

    void templateThatIsNoCatalogEndsTheStart()
    {
        QFETCH(QByteArray, content);
        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext context;
        // Copying the file succeeds; the check on the copy is what ends the start, which is why
        // the text below names the copy and not the source.
        QCOMPARE(start(boxes, context, programFolderWithTemplate(content)), Startup::Outcome::Exit);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("ConnectDatabase Error"));
        const QString text = boxes.last().text;
        // Only the beginning is compared, because a cause follows the colon and differs between
        // the rows.
        QVERIFY2(text.startsWith(QStringLiteral("Connect Data Error, Program will be Exit ! \r\n") +
                                 QDir::toNativeSeparators(DataFiles::templateCopy(m_dataPath)) +
                                 QStringLiteral(": ")),
                 qPrintable(text));
        QCOMPARE(boxes.last().style, 48);
        // The check comes before the working catalog is made, so a bad template never becomes one.
        QVERIFY(!QFile::exists(DataFiles::workingCatalog(m_dataPath)));
    }

    void secondStartOnTheSameDataFolderIsRefused()
    {
        FakeMessageBox firstBoxes;
        AppContext first;
        first.platform.messageBox = &firstBoxes;
        first.ProgramFolder = test::programFolder() + QDir::separator();
        // Built here instead of through start(), because this object must stay alive to keep the
        // lock while the second start is tried.
        Startup running(first);
        QCOMPARE(running.run(), Startup::Outcome::ShowMainWindow);
        const QByteArray catalogBefore = readBytes(DataFiles::workingCatalog(first.DataPath));

        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext second;
        QCOMPARE(start(boxes, second), Startup::Outcome::Exit);
        QCOMPARE(boxes.last().text, QStringLiteral("Quillnest is already running."));
        QCOMPARE(boxes.last().title, QStringLiteral("Quillnest"));
        // The refusal has to come before the catalog is replaced by the template, or a second
        // start would wipe what the running program is working on.
        QCOMPARE(readBytes(DataFiles::workingCatalog(first.DataPath)), catalogBefore);
    }

    void existFileIsFalseOnlyForAMissingFileInAnExistingFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        // A null string, unlike the empty one two rows below; the test tells them apart with
        // isNull().
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("file") << QStringLiteral("present.txt") << true;
        QTest::newRow("folder") << QStringLiteral("") << true;
        QTest::newRow("missing file") << QStringLiteral("absent.txt") << false;
        // False is the answer only when the folder is there and the file is not. With the folder
        // missing too, the function answers true.
        QTest::newRow("missing folder on the way") << QStringLiteral("nofolder/absent.txt") << true;
        // Quotes, a line break and characters outside Latin-1 must be taken as plain parts of the
        // name.
        QTest::newRow("odd name") << QStringLiteral("it's \"q\"\n 文件.txt") << true;
    }

    void existFileIsFalseOnlyForAMissingFileInAnExistingFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        const QString folder = m_root.filePath(QStringLiteral("exist"));
        QDir().mkpath(folder);
        writeBytes(folder + QStringLiteral("/present.txt"), "x");
        writeBytes(folder + QStringLiteral("/it's \"q\"\n 文件.txt"), "x");
        // Null stays an empty path, while the non-null empty string becomes "exist/" with a
        // trailing slash and so names the folder itself.
        const QString full = path.isNull() ? QString() : folder + QLatin1Char('/') + path;
        QCOMPARE(ExistFile(full), exists);
    }

    void programFolderIsTheBuildTreeOrTheInstalledShare()
    {
        // This folder holds the program's data, so it is returned as it is, with a separator
        // added.
        const QString build = test::programFolder();
        QCOMPARE(DataFolders::programFolderFor(build), build + QDir::separator());
        // A bin folder without data beside it leads to its sibling: "prefix/bin" gives
        // "prefix/share/quillnest/". That folder is not made here, so the answer does not depend
        // on it.
        const QString bin = m_root.filePath(QStringLiteral("prefix/bin"));
        QDir().mkpath(bin);
        QCOMPARE(DataFolders::programFolderFor(bin),
                 m_root.filePath(QStringLiteral("prefix/share/quillnest/")));
    }

    void journalsBesideTheCatalogsAreRemoved_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("suffix");
        // An empty folder leaves the bare file names, which serve as row tags too. Two databases
        // with three suffixes give six rows, from "Temp.dat-journal" to "default.dat-shm".
        for (const QString& database : {DataFiles::templateCopy({}), DataFiles::workingCatalog({})}) {
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                QTest::addRow("%s%s", qPrintable(database), suffix)
                    << database << QString::fromLatin1(suffix);
        }
    }

    void journalsBesideTheCatalogsAreRemoved()
    {
        QFETCH(QString, database);
        QFETCH(QString, suffix);
        QDir().mkpath(m_dataPath);
        const QString leftOver = m_dataPath + database + suffix;
        // Bytes that are no valid journal, left beside a database that does not exist yet. SQLite
        // looks for these names when it opens the database, so they must go first.
        writeBytes(leftOver, QByteArray(512, 'j'));
        FakeMessageBox boxes;
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        QVERIFY(!QFile::exists(leftOver));
        // The catalog made afterwards is whole, so nothing of the leftover got into it.
        QVERIFY(CatalogDatabase::checkIsCatalog(DataFiles::workingCatalog(context.DataPath)).ok());
    }

    void firstRunSettingsAreOneWholeFile()
    {
        FakeMessageBox boxes;
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
#ifdef Q_OS_WIN
        // This test compares bytes, so it needs the line end the platform's settings file uses.
        const QByteArray lineEnd = "\r\n";
#else
        const QByteArray lineEnd = "\n";
#endif
        QByteArray expected =
            "[USER INFO]\nLanguage=English\nDefineName_Length=1874.835\nFileName_Length=2234.835\n"
            "LocalFile_Length=7409.764\nInsertTime_Length=1440\nComment_Length=1440\n"
            "ShowItemInfo=False\nDrag&Drop=False\nData0=1. Null\nData1=2. Null\n"
            "Data2=3. Null\nData3=4. Null\n";
        expected.replace("\n", lineEnd);
        QCOMPARE(readBytes(DataFiles::settingsFile(m_dataPath)), expected);
        QVERIFY(context.settings.isReadable());
        // Labels count from zero and their texts from one: slot 3 is the line Data3, "4. Null".
        // The values in memory match the file just written.
        QCOMPARE(context.settings.slotLabel(3), QStringLiteral("4. Null"));
    }

    // Every file the first run writes fails under the limit; none may be left part-written.
    void firstStartThatCannotWriteLeavesNoSettingsFile()
    {
        // The size limit applies to the whole process, so it is set in a child and does not
        // disturb later tests.
        const int result = test::ForkedChild::run([this] {
            // The first six lines of the settings already take 130 bytes, so the file cannot be
            // completed within 128.
            test::ForkedChild::limitFileSize(128);
            FakeMessageBox boxes;
            boxes.expect(MessageBox::Ok);
            AppContext context;
            // Checks inside the child reach the parent only as exit codes: 2 for a wrong outcome
            // or number of boxes, 3 for a wrong text.
            if (start(boxes, context) != Startup::Outcome::Exit || boxes.shown().size() != 1)
                return 2;
            return boxes.last().text.startsWith(QStringLiteral("Number: 61\r\n")) ? 0 : 3;
        });
        if (result == -1000)
            QSKIP("no child process here");
        // A signal here means SIGXFSZ ended the start instead of failing its write.
        QCOMPARE(result, 0);
        QVERIFY(!QFile::exists(DataFiles::settingsFile(m_dataPath)));
        // Hidden files are listed too, because names of partial files can begin with a dot.
        QCOMPARE(QDir(m_dataPath).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".partial")),
                 QStringList());
    }

    void aWritePastTheFileSizeLimitIsDiskFull()
    {
        const QString file = m_root.filePath(QStringLiteral("limited.bin"));
        const int result = test::ForkedChild::run([&file] {
            // By default SIGXFSZ ends the process when a write passes the limit. With the signal
            // ignored the write fails with an error that can be reported.
            ProcessSignals::ignoreFileSizeLimit();
            test::ForkedChild::limitFileSize(1024);
            // 64 KB against a limit of 1 KB, so the write cannot finish.
            const Status written = FileOperations::writeWhole(file, QByteArray(64 * 1024, 'x'));
            return !written.ok() && written.error().number() == Error::DiskFull ? 0 : 1;
        });
        if (result == -1000)
            QSKIP("no child process here");
        QCOMPARE(result, 0);
        // A failed write must not leave the first kilobyte behind under the final name.
        QVERIFY(!QFile::exists(file));
    }

    void unreadableSettingsAreSaidOnceAndNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("over 1 MB") << "large";
        QTest::newRow("binary") << "binary";
    }

    void unreadableSettingsAreSaidOnceAndNeverWrittenOver()
    {
        QFETCH(QString, kind);
        QDir().mkpath(m_dataPath);
        const QString file = DataFiles::settingsFile(m_dataPath);
        // Stays null for the folder and the fifo; the code below uses that to tell them from the
        // rows with a regular file.
        QByteArray content;
        if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(file));
        } else if (kind == QStringLiteral("fifo")) {
            // Opening a fifo for reading blocks until a writer appears, and none ever does here. A
            // start that simply opened the file would hang.
            QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {file}), 0);
        } else if (kind == QStringLiteral("large")) {
            // A readable setting followed by 2 MB of spaces. The 99 must not be used although it
            // stands at the very front.
            content = "[USER INFO]\nDefineName_Length=99\n" + QByteArray(2 << 20, ' ');
        } else {
            static const char kBinary[] = "[USER INFO]\nDefineName_Length=99\n\0\x01\x02\xFF";
            // The explicit length keeps the zero byte in the middle and drops only the terminator;
            // built from the plain pointer, the array would end at that zero.
            content = QByteArray(kBinary, sizeof(kBinary) - 1);
        }
        if (!content.isNull())
            writeBytes(file, content);

        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        // An unreadable file does not stop the start; it costs one box and the run goes on.
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Quillnest"));
        QCOMPARE(boxes.last().style, 48);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("The settings file ") + file +
                                              QStringLiteral(" could not be read: ")),
                 qPrintable(boxes.last().text));
        QVERIFY(boxes.last().text.endsWith(QStringLiteral(
            "Quillnest starts with its default settings and leaves the column widths and check marks in "
            "that file as they are.")));

        // The program runs on the first-run values.
        QVERIFY(!context.settings.isReadable());
        QCOMPARE(context.CurrentLanguage, QStringLiteral("English"));
        // The default 1874.835 rounded to a whole number. A 99 here would mean that part of the
        // rejected file had been used.
        QCOMPARE(context.settings.columnWidth(0).twips, std::optional<qint16>(1875));
        QCOMPARE(context.settings.columnWidth(4).twips, std::optional<qint16>(1440));
        QCOMPARE(context.settings.slotLabel(0), QStringLiteral("1. Null"));

        // The close writes nothing over what the file may still hold.
        QVERIFY(context.settings.writeListState({1, 2, 3, 4, 5}, true, true).ok());
        if (content.isNull()) {
            const QFileInfo entry(file);
            QCOMPARE(entry.isDir(), kind == QStringLiteral("folder"));
            // A regular file in place of the folder or fifo would show that something had been
            // written over it.
            QVERIFY(!entry.isFile());
        } else {
            QCOMPARE(readBytes(file), content);
        }
        // A read that succeeds later in the run does not make the file writable again: the user was told.
        QVERIFY(kind == QStringLiteral("folder") ? QDir(file).removeRecursively() : QFile::remove(file));
        const QByteArray good = "[USER INFO]\nDefineName_Length=99\n";
        writeBytes(file, good);
        // The second read takes the new value, 99, yet isReadable() stays false, and that is what
        // keeps the next write away from the file.
        QVERIFY(context.settings.read().ok());
        QCOMPARE(context.settings.columnWidth(0).twips, std::optional<qint16>(99));
        QVERIFY(!context.settings.isReadable());
        QVERIFY(context.settings.writeListState({1, 2, 3, 4, 5}, true, true).ok());
        // Unchanged bytes show that the second writeListState skipped the file as well.
        QCOMPARE(readBytes(file), good);
    }

    void staleLocksAreTakenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty") << "empty";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("another machine") << "foreign";
        QTest::newRow("process gone") << "dead";
        QTest::newRow("folder") << "folder";
        QTest::newRow("folder with a file") << "full folder";
        QTest::newRow("link to nowhere") << "link";
    }

    void staleLocksAreTakenOver()
    {
        QFETCH(QString, kind);
        QDir().mkpath(m_dataPath);
        const QString lock = DataFiles::lockFile(m_dataPath);
        if (kind == QStringLiteral("empty")) {
            // A lock file without any content names no owner that could still be running.
            writeBytes(lock, {});
        } else if (kind == QStringLiteral("garbage")) {
            // The length is given because of the zero byte inside: 2 bytes, 10 letters and spaces,
            // and 2 more make 14.
            writeBytes(lock, QByteArray("\xFF\xFEnot a lock\0\x01", 14));
        } else if (kind == QStringLiteral("foreign")) {
            // Process number, application name and host name on a line each, as QLockFile writes
            // them. The number belongs to another host, so it says nothing about processes here.
            writeBytes(lock, "4242\nquillnest\nelsewhere.invalid\n");
        } else if (kind == QStringLiteral("dead")) {
            const int result = test::ForkedChild::run([&lock] {
                // Ends without unlocking, as a killed run does.
                auto* held = new QLockFile(lock);
                // Allocated and never deleted, because the destructor of QLockFile would unlock
                // and remove the file. The 0 makes tryLock answer at once instead of waiting.
                return held->tryLock(0) ? 0 : 1;
            });
            if (result == -1000)
                QSKIP("no child process here");
            QCOMPARE(result, 0);
            // Makes sure that the dead child really left a filled lock file; otherwise the row
            // would test a folder without a lock.
            QVERIFY(QFileInfo(lock).size() > 0);
        } else if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(lock));
        } else if (kind == QStringLiteral("full folder")) {
            QVERIFY(QDir().mkdir(lock));
            // A folder with something in it cannot be removed by a plain rmdir, unlike the empty
            // one above.
            writeBytes(lock + QStringLiteral("/inside"), "x");
        } else {
            // QFile::exists answers false for a link whose target is missing, although the name is
            // taken. A check with it alone would miss this leftover.
            QVERIFY(QFile::link(m_root.filePath(QStringLiteral("nowhere")), lock));
        }

        FakeMessageBox boxes;
        AppContext context;
        context.platform.messageBox = &boxes;
        context.ProgramFolder = test::programFolder() + QDir::separator();
        // Kept alive to the end of the test, so that its lock is still held when the second start
        // is tried.
        Startup running(context);
        QCOMPARE(running.run(), Startup::Outcome::ShowMainWindow);
        QVERIFY(boxes.shown().isEmpty());

        // And it is a real lock now: a second start is refused.
        FakeMessageBox secondBoxes;
        secondBoxes.expect(MessageBox::Ok);
        AppContext second;
        // Fails if the first start had merely gone on without a lock instead of taking the stale
        // one over.
        QCOMPARE(start(secondBoxes, second), Startup::Outcome::Exit);
        QCOMPARE(secondBoxes.last().text, Startup::alreadyRunningText());
    }

    void aLockHeldByAnotherLiveProcessRefusesTheStart()
    {
#ifdef Q_OS_UNIX
        QDir().mkpath(m_dataPath);
        const QString lock = DataFiles::lockFile(m_dataPath);
        // Carries one byte from the child, telling that the lock has been tried and with what
        // result.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        // Forked directly, because the child must still be alive, holding the lock, while the
        // parent tries its start.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Never goes out of scope: the child pauses in the loop below until it is killed, so
            // it neither unlocks nor runs on into the rest of the test.
            QLockFile held(lock);
            const char taken = held.tryLock(0) ? 'y' : 'n';
            (void)::write(ready[1], &taken, 1);
            for (;;)
                ::pause();
        }
        char taken = 0;
        // Blocks until the child has tried the lock. Without this wait the parent could start
        // first and take the lock itself.
        QCOMPARE(::read(ready[0], &taken, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);

        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext context;
        // Only stored here. A failing check returns from the function, so the child is killed and
        // waited for before the first comparison.
        const Startup::Outcome outcome = start(boxes, context);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // With 'n' the child would never have held the lock, and the refusal below would prove
        // nothing.
        QCOMPARE(taken, 'y');
        QCOMPARE(outcome, Startup::Outcome::Exit);
        QCOMPARE(boxes.last().text, QStringLiteral("Quillnest is already running."));
        QCOMPARE(boxes.last().style, 64);
        // The refused start has not made a working catalog either.
        QVERIFY(!QFile::exists(DataFiles::workingCatalog(m_dataPath)));
#else
        QSKIP("needs fork");
#endif
    }

    void partialWritesOfKilledRunsAreRemoved()
    {
        QDir().mkpath(m_dataPath);
        // Names with a further part between file name and ".partial", with or without a leading
        // dot, and the same with the suffixes SQLite adds. The C3d4 journal has no main file
        // beside it and must go all the same.
        const QStringList left = {QStringLiteral(".Data0.dat.0123456789abcdef.partial"),
                                  QStringLiteral("Data1.dat.fedcba9876543210.partial"),
                                  QStringLiteral(".default.dat.A1b2.partial"),
                                  QStringLiteral(".default.dat.A1b2.partial-journal"),
                                  QStringLiteral(".default.dat.C3d4.partial-journal"),
                                  QStringLiteral(".Data0.dat.e5F6.partial-wal"),
                                  QStringLiteral(".Data0.dat.e5F6.partial-shm")};
        // Near misses that must stay. "notes.partial" lacks the middle part,
        // "x.abc.partial-journals" and "x.abc.partial-" have no exact suffix, and
        // "Data2.dat-journal" belongs to a saved file, not to a partial one.
        const QStringList kept = {QStringLiteral("notes.partial"),
                                  QStringLiteral(".partial"),
                                  QStringLiteral("Data2.dat"),
                                  QStringLiteral("Data3.dat.partial.txt"),
                                  QStringLiteral("notes.partial-journal"),
                                  QStringLiteral("Data2.dat-journal"),
                                  QStringLiteral("x.abc.partial-journals"),
                                  QStringLiteral("x.abc.partial-wal.txt"),
                                  QStringLiteral("x.abc.partial-"),
                                  QStringLiteral("x.abc.partial.shm")};
        for (const QString& name : left + kept)
            writeBytes(m_dataPath + name, "x");
        // The name fits the pattern, but it is a folder; only files are cleared away.
        QVERIFY(QDir().mkdir(m_dataPath + QStringLiteral("folder.abc.partial")));

        FakeMessageBox boxes;
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        for (const QString& name : left)
            QVERIFY2(!QFile::exists(m_dataPath + name), qPrintable(name));
        for (const QString& name : kept)
            QVERIFY2(QFile::exists(m_dataPath + name), qPrintable(name));
        QVERIFY(QFileInfo(m_dataPath + QStringLiteral("folder.abc.partial")).isDir());
    }

    void aRelativeXdgDataHomeIsIgnored()
    {
        const QString home = m_root.filePath(QStringLiteral("home-relative"));
        QDir().mkpath(home);
        test::EnvironmentOverride noAppData("APPDATA", QString());
        qunsetenv("APPDATA");
        // With both other variables out of play the data goes below HOME, so this keeps the test
        // out of the real home folder.
        test::EnvironmentOverride homeOverride("HOME", home);
        // The XDG base directory specification wants relative paths ignored. Used as it stands,
        // this one would make the data folder depend on the current directory.
        test::EnvironmentOverride xdg("XDG_DATA_HOME", QStringLiteral("relative/share"));
        FakeMessageBox boxes;
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        QCOMPARE(context.DataPath, home + QStringLiteral("/.local/share/QuillnestData/"));
    }

    void aTemplateCopyTheEngineCannotReadIsAnUnknownError()
    {
        QDir().mkpath(m_dataPath);
        const QString copy = DataFiles::templateCopy(m_dataPath);
        // ConnectDatabase is called directly below, without the Startup that would put the copy in
        // place, so the test does it.
        QVERIFY(QFile::copy(DataFiles::templateSource(test::programFolder() + QDir::separator()), copy));
        // Another connection's exclusive lock: the engine answers "database is locked", not "not a
        // database".
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(copy).constData(), &holder), SQLITE_OK);
        // An exclusive transaction keeps other connections from reading the file, so the copy is a
        // valid catalog that cannot be checked at the moment.
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext context;
        context.platform.messageBox = &boxes;
        // Set by hand for the same reason: no Startup has filled the context.
        context.DataPath = m_dataPath;
        // Only stored, so that the lock is released and the handle closed before a failing check
        // can leave the function.
        const bool connected = ConnectDatabase(context);
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        QVERIFY(!connected);
        // A different title from "ConnectDatabase Error", which is shown for a file that is no
        // catalog.
        QCOMPARE(boxes.last().title, QStringLiteral("Error:"));
        QCOMPARE(boxes.last().style, 48);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Unkonw Error:")),
                 qPrintable(boxes.last().text));
        // The box still names the file concerned, in the platform's own notation.
        QVERIFY2(boxes.last().text.contains(QDir::toNativeSeparators(copy)), qPrintable(boxes.last().text));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_Startup.moc"
