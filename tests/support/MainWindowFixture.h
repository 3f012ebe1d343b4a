#pragma once

#include "FakePlatform.h"
#include "TestPaths.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "ui/mainwindow/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace quillnest::test {

// The program started as it starts for a person, with the fake desktop, once per test function and data row:
// a test's init() calls start() (and showWindow() when it clicks the main window), its cleanup() calls
// finish(). What a test puts in its session (rows, tree, language, catalog) stays in the test.
struct MainWindowFixture
{
    // Declared in the order they are built; finish() takes them down the other way.
    QTemporaryDir root;
    std::unique_ptr<FakePlatform> fakes;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<Startup> startup;
    std::unique_ptr<CatalogSession> session;
    std::unique_ptr<MainForm> window;

    MainWindowFixture() = default;
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;
    ~MainWindowFixture() { finish(); }

    // The current test's own settings folder, empty the first time it is asked for and set as APPDATA, so no
    // test reads what another one saved. Settings a test writes here before start() are the ones it starts
    // with.
    QString appData()
    {
        const QString folder = root.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                             QString::fromLatin1(QTest::currentDataTag()));
        if (qgetenv("APPDATA") != folder.toUtf8()) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            qputenv("APPDATA", folder.toUtf8());
        }
        return folder;
    }

    // Runs the start-up into the state where the main window would open and makes an empty session. Use as
    // QVERIFY(m_app.start()); the reason it did not start is logged.
    bool start()
    {
        appData();
        fakes = std::make_unique<FakePlatform>();
        context = std::make_unique<AppContext>();
        context->platform = fakes->platform();
        context->ProgramFolder = programFolder() + QDir::separator();
        startup = std::make_unique<Startup>(*context);
        if (startup->run() != Startup::Outcome::ShowMainWindow) {
            qWarning("the program did not start: %s", fakes->messageBox.shown().isEmpty()
                                                          ? "no message was shown"
                                                          : qPrintable(fakes->messageBox.last().text));
            return false;
        }
        session = std::make_unique<CatalogSession>();
        // The working catalog the start-up made or brought back, as Main hands it to the session.
        startup->prepareSession(*session);
        return true;
    }

    enum class Show
    {
        // Shown and made the active window, for tests that type and click into it.
        Active,
        // Only shown on screen.
        Exposed,
    };

    // Builds the main window on the session unless the test already did, and shows it.
    bool showWindow(Show how = Show::Active)
    {
        if (!window)
            window = std::make_unique<MainForm>(*context, *session);
        window->show();
        if (how == Show::Exposed)
            return QTest::qWaitForWindowExposed(window.get());
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get())) {
            qWarning("the main window did not become active");
            return false;
        }
        return true;
    }

    // Marks the session saved, so closing the window asks nothing, and takes everything down. Windows that
    // closed themselves go before the session they show.
    void finish()
    {
        if (session)
            session->setDataSaved(true);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session.reset();
        startup.reset();
        context.reset();
        fakes.reset();
        qunsetenv("APPDATA");
    }
};

} // namespace quillnest::test
