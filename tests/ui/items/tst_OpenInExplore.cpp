/*
 * Drives the real main window through clicks, keys and menu actions, and checks what reaches the
 * desktop. Each test starts from init(), which builds a two-row list: the first row points to a
 * file on disk, the second to a path where nothing is written. Most tests read the calls recorded
 * by the fake shell. One puts a real QtShellActions in its place for its own duration and watches
 * a file manager on a private bus and the file: addresses given to QDesktopServices instead.
 * cleanup() then finishes the fixture, so no window or recorded call is carried over.
 */
#include "FakeFileManagerService.h"
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "PrivateSessionBus.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "platform/qt/QtShellActions.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>

using namespace quillnest;
using Action = test::FakeShellActions::Action;

// What QDesktopServices was asked to open for file: addresses, in place of the desktop's own handler.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;

public slots:
    // setUrlHandler() finds this by the name "open" at run time, so it has to stay a slot taking
    // one QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

// "Open in Explore", its F6 beside the list's own F6, and the "Show item info" toggle, on the real window.
class TestOpenInExplore : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    // Path of the first row's file, the one that init() writes to disk.
    QString m_file;

    QTreeView* list() const { return m_app.window->list(); }
    QAction* entry(const char* name) const { return m_app.window->menus().action(QLatin1String(name)); }
    // The point is in viewport coordinates, so clicks have to go to list()->viewport() and not to
    // the list itself.
    QPoint centreOf(int row) const
    {
        return list()->visualRect(m_app.session->items().index(row, ItemListModel::AliasColumn)).center();
    }

private slots:
    void init()
    {
        // Blanks, quotes and a # make the name a test of the address conversion: an unescaped #
        // would cut the path off as a fragment.
        m_file = m_app.root.filePath(QStringLiteral("a \"quoted\" name #1.txt"));
        test::writeBytes(m_file, "x");
        QVERIFY(m_app.start());
        // The session is used only after start() has succeeded. The second row's gone.txt is never
        // created.
        m_app.session->items().setItems({
            {QStringLiteral("K1_"), QStringLiteral("1#K1_"), QStringLiteral("first"), QStringLiteral("f.txt"),
             m_file, QStringLiteral("t1"), QStringLiteral("c1")},
            {QStringLiteral("K1_"), QStringLiteral("2#K1_"), QStringLiteral("second"),
             QStringLiteral("gone.txt"), m_app.root.filePath(QStringLiteral("gone.txt")),
             QStringLiteral("t2"), QStringLiteral("c2")},
        });
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void theSelectedFileIsRevealed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("desktopTakesIt");
        QTest::newRow("a file there") << 0 << true;
        // A missing file goes to the desktop all the same; a refusal is silent (no box is expected).
        QTest::newRow("refused by the desktop") << 1 << false;
    }
    void theSelectedFileIsRevealed()
    {
        QFETCH(int, row);
        QFETCH(bool, desktopTakesIt);
        // A click on the row offers the item commands.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(row));
        QVERIFY(entry("meu_destinationdirectory")->isEnabled());
        // The answer is set up before the trigger, because the call happens inside trigger().
        m_app.fakes->shell.expect(Action::Reveal, desktopTakesIt);
        entry("meu_destinationdirectory")->trigger();
        QCOMPARE(m_app.fakes->shell.calls().size(), 1);
        // The full path goes out as the item holds it, for the missing file too.
        QCOMPARE(m_app.fakes->shell.calls().first().target, m_app.session->items().item(row).LocalFile);
        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());
    }

    // The window's own desktop seam, on a bus of the test's own, with a file manager that never answers.
    // That manager is served by this very event loop: it can take the request only while the window goes on,
    // and the folder opens once the answer is given up.
    void aFileManagerThatNeverAnswersLeavesTheWindowFree()
    {
        // Declared first so that it outlives the manager and the desktop object that use its
        // connections.
        test::PrivateSessionBus bus;
        // Skipping here is harmless to later tests, since neither the shell nor the URL handler
        // has been replaced yet.
        if (!bus.isRunning())
            QSKIP("no dbus-daemon to start a bus of the test's own");
        test::FakeFileManagerService manager(bus.connect(QStringLiteral("file-manager")),
                                             test::FakeFileManagerService::Silent);
        QVERIFY(manager.start());
        (void)bus.connect(QStringLiteral("program"));
        // The name is that of the bus connection made just above, which must exist before a
        // request is sent.
        QtShellActions desktop(QStringLiteral("program"), 300);
        OpenedUrls opened;
        ShellActions* fake = m_app.context->platform.shell;
        m_app.context->platform.shell = &desktop;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        // A failing QVERIFY returns from the function at once, so the handler and the shell
        // pointer are put back by a guard. Being declared last, it runs first, while the objects
        // they point to still exist.
        const auto restore = qScopeGuard([&] {
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
            m_app.context->platform.shell = fake;
        });

        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(0));
        entry("meu_destinationdirectory")->trigger();

        // Still empty right after trigger(): the folder is not opened before the file manager has
        // had its chance.
        QVERIFY(opened.urls.isEmpty());
        // The QTRY macros run the event loop while they wait, which is what lets the manager
        // receive the request.
        QTRY_COMPARE(manager.requests().size(), 1);
        QCOMPARE(QUrl(manager.requests().first().uris.value(0)).toLocalFile(), m_file);
        // The folder holding the file is opened, not the file. The ten seconds are an upper limit;
        // the wait ends as soon as the lists match.
        QTRY_COMPARE_WITH_TIMEOUT(opened.urls, QList<QUrl>{QUrl::fromLocalFile(m_app.root.path())}, 10000);
        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());
    }

    void noSelectedRowRevealsNothing()
    {
        list()->clearSelection();
        // Run by name, because this path does not depend on the menu entry being enabled. The
        // command still reports true with nothing selected.
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_destinationdirectory")));
        QVERIFY(m_app.fakes->shell.calls().isEmpty());
        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());
    }

    void f6RevealsWhileTheEntryIsOfferedAndOpensOtherwise()
    {
        // Key events are handled by the focused list, so the test waits until the focus has really
        // arrived.
        list()->setFocus();
        QTRY_VERIFY(list()->hasFocus());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(0));
        QVERIFY(entry("meu_destinationdirectory")->isEnabled());
        m_app.fakes->shell.expect(Action::Reveal);
        QTest::keyClick(list(), Qt::Key_F6);
        QCOMPARE(m_app.fakes->shell.calls().size(), 1);
        QCOMPARE(int(m_app.fakes->shell.calls().last().action), int(Action::Reveal));

        // Disabling the entry by hand takes its F6 away, and the same key press then reaches the
        // list. The recorded calls add up, hence one before and two after.
        entry("meu_destinationdirectory")->setEnabled(false);
        m_app.fakes->shell.expect(Action::OpenFile);
        QTest::keyClick(list(), Qt::Key_F6);
        QCOMPARE(m_app.fakes->shell.calls().size(), 2);
        QCOMPARE(int(m_app.fakes->shell.calls().last().action), int(Action::OpenFile));
        QCOMPARE(m_app.fakes->shell.calls().last().target, m_file);
    }

    void showItemInfoToggledTwiceReturns_data()
    {
        QTest::addColumn<bool>("startChecked");
        QTest::newRow("from off") << false;
        QTest::newRow("from on") << true;
    }
    void showItemInfoToggledTwiceReturns()
    {
        QFETCH(bool, startChecked);
        QAction* showInfo = entry("meu_ShowItemInfo");
        // setChecked() changes the state without emitting triggered(), so the next check shows
        // that the window follows the state itself and not only a user's click.
        showInfo->setChecked(startChecked);
        QCOMPARE(m_app.window->showItemInfoOn(), startChecked);
        showInfo->trigger();
        QCOMPARE(showInfo->isChecked(), !startChecked);
        QCOMPARE(m_app.window->showItemInfoOn(), !startChecked);
        showInfo->trigger();
        QCOMPARE(showInfo->isChecked(), startChecked);
        QCOMPARE(m_app.window->showItemInfoOn(), startChecked);
    }
};

QTEST_MAIN(TestOpenInExplore)
#include "tst_OpenInExplore.moc"
