#include "FakeMessageBox.h"
#include "ImmutableFile.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "startup/AppContext.h"
#include "startup/DataFolders.h"
#include "startup/ExistFile.h"
#include "startup/Startup.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;
using test::FakeMessageBox;
using test::readBytes;
using test::writeBytes;

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_appData;
    QString m_dataPath;

    // A start as the program makes it, against the given program folder.
    Startup::Outcome start(FakeMessageBox& boxes, AppContext& context, const QString& programFolder = {})
    {
        context.platform.messageBox = &boxes;
        context.ProgramFolder =
            programFolder.isEmpty() ? test::programFolder() + QDir::separator() : programFolder;
        Startup startup(context);
        return startup.run();
    }

    // A program folder whose template holds the given bytes.
    QString programFolderWithTemplate(const QByteArray& content)
    {
        const QString folder = m_root.filePath(QStringLiteral("program/"));
        QDir().mkpath(folder + QStringLiteral("Data"));
        writeBytes(folder + QStringLiteral("Data/Temp.dat"), content);
        return folder;
    }

private slots:
    void init()
    {
        m_appData =
            m_root.filePath(QStringLiteral("appdata-%1").arg(QLatin1String(QTest::currentTestFunction())));
        QDir(m_appData).removeRecursively();
        QVERIFY(QDir().mkpath(m_appData));
        qputenv("APPDATA", m_appData.toUtf8());
        m_dataPath = m_appData + QStringLiteral("/QuillnestData/");
    }

    void firstStartLeavesSettingsTemplateAndEmptyCatalog()
    {
        FakeMessageBox boxes;
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        QVERIFY(boxes.shown().isEmpty());

        QCOMPARE(context.DataPath, m_dataPath);
        QCOMPARE(context.SettingsFile, m_dataPath + QStringLiteral("Quillnest.dat"));
        QCOMPARE(context.DatabaseName, QStringLiteral("default.dat"));
        QCOMPARE(context.ConnString, m_dataPath + QStringLiteral("default.dat"));
        QCOMPARE(context.CurrentLanguage, QStringLiteral("English"));
        QVERIFY(!context.DataSaved);

        const QString settings = QString::fromUtf8(readBytes(context.SettingsFile)).remove(u'\r');
        QCOMPARE(settings, QStringLiteral("[USER INFO]\nLanguage=English\nDefineName_Length=1874.835\n"
                                          "FileName_Length=2234.835\nLocalFile_Length=7409.764\n"
                                          "InsertTime_Length=1440\nComment_Length=1440\nShowItemInfo=False\n"
                                          "Drag&Drop=False\nData0=1. Null\nData1=2. Null\nData2=3. Null\n"
                                          "Data3=4. Null\n"));
        QVERIFY(CatalogDatabase::checkIsCatalog(m_dataPath + QStringLiteral("Temp.dat")).ok());
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(context.ConnString, CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog.ok());
        QVERIFY(catalog.value().readTree().value().isEmpty());
    }

    void laterStartKeepsSettingsAndEmptiesTheCatalog()
    {
        {
            FakeMessageBox boxes;
            AppContext context;
            QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(context.ConnString, CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.value()
                        .insertItem({QStringLiteral("K"), QStringLiteral("1#K"), {}, {}, {}, {}, {}})
                        .ok());
        }
        // A changed file, a key the program does not know and no final newline: kept byte for byte.
        const QByteArray changed(
            "[User Info]\r\nlanguage=Chinese_S\r\nMyKey=mine\r\nData0= 1. 2026-01-01 10:00:00");
        writeBytes(m_dataPath + QStringLiteral("Quillnest.dat"), changed);
        // A journal left by a killed run must not be rolled into the fresh catalog.
        writeBytes(m_dataPath + QStringLiteral("default.dat-journal"), QByteArray(512, 'j'));

        FakeMessageBox boxes;
        AppContext context;
        QCOMPARE(start(boxes, context), Startup::Outcome::ShowMainWindow);
        QCOMPARE(readBytes(context.SettingsFile), changed);
        QCOMPARE(context.CurrentLanguage, QStringLiteral("Chinese_S"));
        QVERIFY(!QFile::exists(m_dataPath + QStringLiteral("default.dat-journal")));
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(context.ConnString, CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog.ok());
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
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/QuillnestData/");
    }

    void dataPathHasOneSeparator()
    {
        QFETCH(QString, appData);
        QFETCH(QString, expected);
        QCOMPARE(DataFolders::dataPathUnder(appData), expected);
    }

    void withoutAppDataTheXdgDataHomeIsMadeWithItsParents()
    {
        const QString xdg = m_root.filePath(QStringLiteral("xdg/deep/share"));
        qunsetenv("APPDATA");
        qputenv("XDG_DATA_HOME", xdg.toUtf8());
        FakeMessageBox boxes;
        AppContext context;
        const Startup::Outcome outcome = start(boxes, context);
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(outcome, Startup::Outcome::ShowMainWindow);
        QCOMPARE(context.DataPath, xdg + QStringLiteral("/QuillnestData/"));
        QVERIFY(QFile::exists(context.ConnString));
    }

    void failuresShowTheMainErrorBox_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("number");
        QTest::newRow("appdata parent missing") << QStringLiteral("appdata") << QStringLiteral("76");
        QTest::newRow("appdata cannot be written")
            << QStringLiteral("appdata locked") << QStringLiteral("70");
        QTest::newRow("template missing") << QStringLiteral("no template") << QStringLiteral("53");
        QTest::newRow("template copy cannot be deleted")
            << QStringLiteral("immutable") << QStringLiteral("70");
    }

    void failuresShowTheMainErrorBox()
    {
        QFETCH(QString, fault);
        QFETCH(QString, number);
        QString programFolder;
        std::unique_ptr<test::ImmutableFile> locked;
        if (fault == QStringLiteral("appdata")) {
            qputenv("APPDATA", m_root.filePath(QStringLiteral("missing/parent")).toUtf8());
        } else if (fault == QStringLiteral("appdata locked")) {
            locked = std::make_unique<test::ImmutableFile>(m_appData);
            if (!locked->isActive())
                QSKIP("chattr +i is not possible here");
        } else if (fault == QStringLiteral("no template")) {
            programFolder = m_root.filePath(QStringLiteral("empty-program/"));
            QDir().mkpath(programFolder);
        } else {
            QDir().mkpath(m_dataPath);
            writeBytes(m_dataPath + QStringLiteral("Temp.dat"), "old");
            locked = std::make_unique<test::ImmutableFile>(m_dataPath + QStringLiteral("Temp.dat"));
            if (!locked->isActive())
                QSKIP("chattr +i is not possible here");
        }
        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext context;
        QCOMPARE(start(boxes, context, programFolder), Startup::Outcome::Exit);
        QCOMPARE(boxes.last().title, QStringLiteral("Main Function_Error"));
        QCOMPARE(boxes.last().style, 48);
        QVERIFY2(boxes.last().text.startsWith(QStringLiteral("Number: ") + number +
                                              QStringLiteral("\r\nDescription: ")),
                 qPrintable(boxes.last().text));
        QVERIFY(boxes.last().text.endsWith(QStringLiteral(". Please run the program and try again.")));
        QVERIFY(!QFile::exists(m_dataPath + QStringLiteral("default.dat")));
    }

    void templateThatIsNoCatalogEndsTheStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("this is not a database\n");
        QTest::newRow("empty") << QByteArray();
    }

    void templateThatIsNoCatalogEndsTheStart()
    {
        QFETCH(QByteArray, content);
        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext context;
        QCOMPARE(start(boxes, context, programFolderWithTemplate(content)), Startup::Outcome::Exit);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("ConnectDatabase Error"));
        QCOMPARE(boxes.last().text, QStringLiteral("Connect Data Error, Program will be Exit ! "));
        QCOMPARE(boxes.last().style, 48);
        QVERIFY(!QFile::exists(m_dataPath + QStringLiteral("default.dat")));
    }

    void secondStartOnTheSameDataFolderIsRefused()
    {
        FakeMessageBox firstBoxes;
        AppContext first;
        first.platform.messageBox = &firstBoxes;
        first.ProgramFolder = test::programFolder() + QDir::separator();
        Startup running(first);
        QCOMPARE(running.run(), Startup::Outcome::ShowMainWindow);
        const QByteArray catalogBefore = readBytes(first.ConnString);

        FakeMessageBox boxes;
        boxes.expect(MessageBox::Ok);
        AppContext second;
        QCOMPARE(start(boxes, second), Startup::Outcome::Exit);
        QCOMPARE(boxes.last().text, QStringLiteral("Quillnest is already running."));
        QCOMPARE(boxes.last().title, QStringLiteral("Quillnest"));
        QCOMPARE(readBytes(first.ConnString), catalogBefore);
    }

    void existFileIsFalseOnlyForAMissingFileInAnExistingFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("file") << QStringLiteral("present.txt") << true;
        QTest::newRow("folder") << QStringLiteral("") << true;
        QTest::newRow("missing file") << QStringLiteral("absent.txt") << false;
        QTest::newRow("missing folder on the way") << QStringLiteral("nofolder/absent.txt") << true;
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
        const QString full = path.isNull() ? QString() : folder + QLatin1Char('/') + path;
        QCOMPARE(ExistFile(full), exists);
    }

    void programFolderIsTheBuildTreeOrTheInstalledShare()
    {
        const QString build = test::programFolder();
        QCOMPARE(DataFolders::programFolderFor(build), build + QDir::separator());
        const QString bin = m_root.filePath(QStringLiteral("prefix/bin"));
        QDir().mkpath(bin);
        QCOMPARE(DataFolders::programFolderFor(bin),
                 m_root.filePath(QStringLiteral("prefix/share/quillnest/")));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_Startup.moc"
