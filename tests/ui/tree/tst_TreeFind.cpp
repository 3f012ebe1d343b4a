#include "FakePlatform.h"
#include "TestPaths.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/tree/CategoryTreeInteraction.h"
#include "ui/tree/TreeFind.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace quillnest;

class TestTreeFind : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<test::FakePlatform> m_fakes;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<CatalogSession> m_session;
    std::unique_ptr<MainForm> m_window;

    CategoryTreeModel& tree() { return m_session->tree(); }
    QString selectedKey() const
    {
        const QItemSelectionModel* selection = m_window->tree()->selectionModel();
        const QModelIndexList selected = selection->selectedIndexes();
        return selected.size() == 1 ? m_session->tree().keyOf(selected.constFirst()) : QString();
    }
    TreeFind* openFinder()
    {
        if (!m_window->runCommand(QLatin1String(kFindInCategoriesCommand)))
            return nullptr;
        for (TreeFind* finder : m_window->findChildren<TreeFind*>()) {
            if (finder->isVisible())
                return finder;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        const QString appData = m_root.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                                QString::fromLatin1(QTest::currentDataTag()));
        QDir().mkpath(appData);
        qputenv("APPDATA", appData.toUtf8());
        m_fakes = std::make_unique<test::FakePlatform>();
        m_context = std::make_unique<AppContext>();
        m_context->platform = m_fakes->platform();
        m_context->ProgramFolder = test::programFolder() + QDir::separator();
        m_startup = std::make_unique<Startup>(*m_context);
        QCOMPARE(m_startup->run(), Startup::Outcome::ShowMainWindow);
        m_session = std::make_unique<CatalogSession>();
        m_session->setConnString(DataFiles::workingCatalog(m_context->DataPath));
        const QString top = CategoryTreeModel::topLevelParent();
        // Added as Reports, Old reports (deep below Archive, collapsed), Photos, then Report <b> put first on
        // screen as an "Add First Sibling" does.
        QVERIFY(tree().appendNode(top, QStringLiteral("K1_"), QStringLiteral("Reports")).isValid());
        QVERIFY(tree().appendNode(top, QStringLiteral("K2_"), QStringLiteral("Archive")).isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("K2_"), QStringLiteral("K3_"), QStringLiteral("2019"))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("K3_"), QStringLiteral("K4_"), QStringLiteral("Old reports"))
                    .isValid());
        QVERIFY(tree().appendNode(top, QStringLiteral("K5_"), QStringLiteral("Photos")).isValid());
        QVERIFY(tree().insertNode({}, 0, QStringLiteral("K6_"), QStringLiteral("Report <b>")).isValid());
        m_window = std::make_unique<MainForm>(*m_context, *m_session);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The list shows Photos.
        m_window->categoryInteraction().nodeClicked(tree().indexOfKey(QStringLiteral("K5_")));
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

    void theWindowOpensOnceOnTop()
    {
        TreeFind* finder = openFinder();
        QVERIFY(finder != nullptr);
        QCOMPARE(finder->objectName(), QStringLiteral("Tree_Find"));
        QVERIFY(finder->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(m_context->ToolWindowOpen[AppContext::FindInCategoriesWindow]);
        QVERIFY(!finder->findButton()->isEnabled());
        QTest::keyClicks(finder->searchText(), QStringLiteral(" "));
        QVERIFY(finder->findButton()->isEnabled());
        QTest::keyClick(m_window->tree(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_window->findChildren<TreeFind*>(), QList<TreeFind*>{finder});
        QTest::mouseClick(finder->cancelButton(), Qt::LeftButton);
        QVERIFY(!m_context->ToolWindowOpen[AppContext::FindInCategoriesWindow]);
    }

    void theSearchFollowsTheOrderOfAddingAndKeepsTheList()
    {
        m_window->categoryInteraction().selectQuietly({});
        TreeFind* finder = openFinder();
        QTest::keyClicks(finder->searchText(), QStringLiteral("REPORT"));
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(selectedKey(), QStringLiteral("K1_"));
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(selectedKey(), QStringLiteral("K4_"));
        // Its ancestors were opened to show it.
        QVERIFY(m_window->tree()->isExpanded(tree().indexOfKey(QStringLiteral("K3_"))));
        QVERIFY(m_window->tree()->isExpanded(tree().indexOfKey(QStringLiteral("K2_"))));
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        // First on screen, last in the order the search walks.
        QCOMPARE(selectedKey(), QStringLiteral("K6_"));
        // The list still shows Photos.
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryKey), QStringLiteral("K5_"));
        QCOMPARE(m_session->items().listedCategory(), QStringLiteral("K5_"));

        m_fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("Cannot find 'REPORT'  "));
        QCOMPARE(m_fakes->messageBox.last().style, MessageBox::OkOnly | MessageBox::Information);
        QCOMPARE(selectedKey(), QStringLiteral("K1_"));
        QVERIFY(finder->isVisible());
        QCOMPARE(m_session->items().listedCategory(), QStringLiteral("K5_"));
    }

    void spacesAreKept()
    {
        TreeFind* finder = openFinder();
        finder->searchText()->setText(QStringLiteral(" reports"));
        finder->findNext();
        QCOMPARE(selectedKey(), QStringLiteral("K4_"));
        m_fakes->messageBox.expect(MessageBox::Ok);
        finder->searchText()->setText(QStringLiteral("photos "));
        finder->findNext();
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("Cannot find 'photos '  "));
    }
};

QTEST_MAIN(TestTreeFind)
#include "tst_TreeFind.moc"
