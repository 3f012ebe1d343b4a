#include "FakePlatform.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/ItemListModel.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/Startup.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace quillnest;
using Action = test::FakeShellActions::Action;

// "Open in Explore", its F6 beside the list's own F6, and the "Show item info" toggle, on the real window.
class TestOpenInExplore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_file;
    std::unique_ptr<test::FakePlatform> m_fakes;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<CatalogSession> m_session;
    std::unique_ptr<MainForm> m_window;

    QTreeView* list() const { return m_window->list(); }
    QAction* entry(const char* name) const { return m_window->menus().action(QLatin1String(name)); }
    QPoint centreOf(int row) const
    {
        return list()->visualRect(m_session->items().index(row, ItemListModel::AliasColumn)).center();
    }

private slots:
    void init()
    {
        const QString appData = m_root.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                                QString::fromLatin1(QTest::currentDataTag()));
        QDir().mkpath(appData);
        qputenv("APPDATA", appData.toUtf8());
        m_file = m_root.filePath(QStringLiteral("a \"quoted\" name #1.txt"));
        test::writeBytes(m_file, "x");
        m_fakes = std::make_unique<test::FakePlatform>();
        m_context = std::make_unique<AppContext>();
        m_context->platform = m_fakes->platform();
        m_context->ProgramFolder = test::programFolder() + QDir::separator();
        m_startup = std::make_unique<Startup>(*m_context);
        QCOMPARE(m_startup->run(), Startup::Outcome::ShowMainWindow);
        m_session = std::make_unique<CatalogSession>();
        m_session->items().setItems({
            {QStringLiteral("K1_"), QStringLiteral("1#K1_"), QStringLiteral("first"), QStringLiteral("f.txt"),
             m_file, QStringLiteral("t1"), QStringLiteral("c1")},
            {QStringLiteral("K1_"), QStringLiteral("2#K1_"), QStringLiteral("second"),
             QStringLiteral("gone.txt"), m_root.filePath(QStringLiteral("gone.txt")), QStringLiteral("t2"),
             QStringLiteral("c2")},
        });
        m_window = std::make_unique<MainForm>(*m_context, *m_session);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        m_session->setDataSaved(true);
        m_window.reset();
        m_session.reset();
        m_startup.reset();
        m_context.reset();
        m_fakes.reset();
    }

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
        m_fakes->shell.expect(Action::Reveal, desktopTakesIt);
        entry("meu_destinationdirectory")->trigger();
        QCOMPARE(m_fakes->shell.calls().size(), 1);
        QCOMPARE(m_fakes->shell.calls().first().target, m_session->items().item(row).LocalFile);
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
    }

    void noSelectedRowRevealsNothing()
    {
        list()->clearSelection();
        QVERIFY(m_window->runCommand(QStringLiteral("meu_destinationdirectory")));
        QVERIFY(m_fakes->shell.calls().isEmpty());
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
    }

    void f6RevealsWhileTheEntryIsOfferedAndOpensOtherwise()
    {
        list()->setFocus();
        QTRY_VERIFY(list()->hasFocus());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(0));
        QVERIFY(entry("meu_destinationdirectory")->isEnabled());
        m_fakes->shell.expect(Action::Reveal);
        QTest::keyClick(list(), Qt::Key_F6);
        QCOMPARE(m_fakes->shell.calls().size(), 1);
        QCOMPARE(int(m_fakes->shell.calls().last().action), int(Action::Reveal));

        entry("meu_destinationdirectory")->setEnabled(false);
        m_fakes->shell.expect(Action::OpenFile);
        QTest::keyClick(list(), Qt::Key_F6);
        QCOMPARE(m_fakes->shell.calls().size(), 2);
        QCOMPARE(int(m_fakes->shell.calls().last().action), int(Action::OpenFile));
        QCOMPARE(m_fakes->shell.calls().last().target, m_file);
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
        showInfo->setChecked(startChecked);
        QCOMPARE(m_window->showItemInfoOn(), startChecked);
        showInfo->trigger();
        QCOMPARE(showInfo->isChecked(), !startChecked);
        QCOMPARE(m_window->showItemInfoOn(), !startChecked);
        showInfo->trigger();
        QCOMPARE(showInfo->isChecked(), startChecked);
        QCOMPARE(m_window->showItemInfoOn(), startChecked);
    }
};

QTEST_MAIN(TestOpenInExplore)
#include "tst_OpenInExplore.moc"
