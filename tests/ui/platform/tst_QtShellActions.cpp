#include "FakeFileManagerService.h"
#include "PrivateSessionBus.h"
#include "TestFiles.h"
#include "platform/qt/QtShellActions.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace quillnest;
using namespace Qt::StringLiterals;

using Manager = quillnest::test::FakeFileManagerService;

// What QDesktopServices was asked to open for file: addresses, in place of the desktop's own handler.
class OpenedFolders : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class TestQtShellActions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::PrivateSessionBus> m_bus;
    std::unique_ptr<Manager> m_manager;
    std::unique_ptr<QTemporaryDir> m_dir;
    OpenedFolders m_opened;
    QString m_file;

    QUrl folderUrl() const { return QUrl::fromLocalFile(m_dir->path()); }

private slots:
    void init()
    {
        m_bus = std::make_unique<test::PrivateSessionBus>();
        if (!m_bus->isRunning())
            QSKIP("no dbus-daemon to start a bus of the test's own");
        m_dir = std::make_unique<QTemporaryDir>();
        // Blanks, quotes, a hash, a percent sign and a name beyond ASCII: each must reach the manager
        // percent-encoded, or it names another file.
        m_file = m_dir->filePath(u"a \"quoted\" name #1 100% 中文.txt"_s);
        test::writeBytes(m_file, "x");
        QDesktopServices::setUrlHandler(u"file"_s, &m_opened, "open");
    }

    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(u"file"_s);
        m_opened.urls.clear();
        m_manager.reset();
        m_bus.reset();
        m_dir.reset();
    }

    // The request goes out and the call returns before any answer; what the answer was decides whether the
    // folder opens in its place.
    void theManagerIsAskedWithoutWaiting_data()
    {
        QTest::addColumn<int>("answer"); // -1: nothing owns the manager's name
        QTest::addColumn<bool>("properties");
        QTest::addColumn<bool>("folderOpens");
        QTest::newRow("shown") << int(Manager::Accepts) << false << false;
        QTest::newRow("properties shown") << int(Manager::Accepts) << true << false;
        QTest::newRow("refused") << int(Manager::Refuses) << false << true;
        QTest::newRow("never answered") << int(Manager::Silent) << false << true;
        QTest::newRow("properties never answered") << int(Manager::Silent) << true << true;
        QTest::newRow("no file manager") << -1 << false << true;
    }
    void theManagerIsAskedWithoutWaiting()
    {
        QFETCH(int, answer);
        QFETCH(bool, properties);
        QFETCH(bool, folderOpens);
        QDBusConnection service = m_bus->connect(u"file-manager"_s);
        if (answer >= 0) {
            m_manager = std::make_unique<Manager>(service, Manager::Answer(answer));
            QVERIFY(m_manager->start());
        }
        (void)m_bus->connect(u"program"_s);
        // Short, so that the silent manager's case ends soon; the program's own is in the header.
        QtShellActions shell(u"program"_s, 300);

        const bool taken = properties ? shell.showProperties(m_file) : shell.revealFile(m_file);

        // Nothing was waited for: the manager cannot even have seen the request, as it is served by this
        // very event loop, and no folder is open yet.
        QVERIFY(taken);
        QVERIFY(m_opened.urls.isEmpty());
        QCOMPARE(shell.pendingFileManagerCalls(), 1);
        if (m_manager) {
            QTRY_COMPARE(m_manager->requests().size(), 1);
            QCOMPARE(m_manager->requests().first().method,
                     properties ? u"ShowItemProperties"_s : u"ShowItems"_s);
            const QStringList uris = m_manager->requests().first().uris;
            QCOMPARE(uris.size(), 1);
            QVERIFY(uris.first().startsWith(u"file:///"_s));
            QVERIFY2(
                uris.first().endsWith(u"/a%20%22quoted%22%20name%20%231%20100%25%20%E4%B8%AD%E6%96%87.txt"_s),
                qPrintable(uris.first()));
            QCOMPARE(QUrl(uris.first()).toLocalFile(), m_file);
        }
        QTRY_COMPARE_WITH_TIMEOUT(shell.pendingFileManagerCalls(), 0, 10000);
        QCOMPARE(m_opened.urls, folderOpens ? QList<QUrl>{folderUrl()} : QList<QUrl>{});
    }

    // Two managers report success for a missing file and show nothing: its folder opens at once, or the
    // nearest one above it that is still there.
    void aMissingFileOpensTheNearestFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("the file is gone") << u"gone.txt"_s;
        QTest::newRow("its folder is gone too") << u"lost/deeper/gone.txt"_s;
    }
    void aMissingFileOpensTheNearestFolder()
    {
        QFETCH(QString, relative);
        QDBusConnection service = m_bus->connect(u"file-manager"_s);
        m_manager = std::make_unique<Manager>(service, Manager::Accepts);
        QVERIFY(m_manager->start());
        QDBusConnection program = m_bus->connect(u"program"_s);
        QtShellActions shell(u"program"_s, 300);

        QVERIFY(shell.revealFile(m_dir->filePath(relative)));

        QCOMPARE(m_opened.urls, QList<QUrl>{folderUrl()});
        QCOMPARE(shell.pendingFileManagerCalls(), 0);
        // A bus delivers one connection's messages in order: once the manager has answered a call sent after
        // the reveal, a request the reveal had sent would have reached it.
        QDBusPendingCall ping = program.asyncCall(QDBusMessage::createMethodCall(
            Manager::serviceName(), Manager::objectPath(), Manager::syncInterface(), Manager::syncMethod()));
        QTRY_VERIFY(ping.isFinished());
        QVERIFY(!ping.isError());
        QVERIFY(m_manager->requests().isEmpty());
    }
};

QTEST_MAIN(TestQtShellActions)
#include "tst_QtShellActions.moc"
