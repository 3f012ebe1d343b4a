/*
 * Searches the category tree through the find window and checks which category gets selected,
 * while the item list stays on the category it showed before. init() builds a tree whose order on
 * screen differs from the order in which its categories were added, and the tests depend on that
 * difference. openFinder() opens the window through the main window's command, and selectedKey()
 * reads the outcome of a search from the tree's selection. A search without a further match shows
 * a message, whose answer has to be given to the fake message box beforehand.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/tree/CategoryTreeInteraction.h"
#include "ui/tree/TreeFind.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace quillnest;

class TestTreeFind : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    CategoryTreeModel& tree() { return m_app.session->tree(); }
    // Gives an empty string both when nothing is selected and when more than one category is, so
    // comparing it with a key also proves that the selection is single.
    QString selectedKey() const
    {
        const QItemSelectionModel* selection = m_app.window->tree()->selectionModel();
        const QModelIndexList selected = selection->selectedIndexes();
        return selected.size() == 1 ? m_app.session->tree().keyOf(selected.constFirst()) : QString();
    }
    TreeFind* openFinder()
    {
        if (!m_app.window->runCommand(QLatin1String(kFindInCategoriesCommand)))
            return nullptr;
        // Goes by visibility, so a closed finder that is still a child of the window is passed
        // over.
        for (TreeFind* finder : m_app.window->findChildren<TreeFind*>()) {
            if (finder->isVisible())
                return finder;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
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
        // Inserted last but at row 0: the top level reads K6_, K1_, K2_, K5_ on screen, while the
        // order of adding runs from K1_ to K6_.
        QVERIFY(tree().insertNode({}, 0, QStringLiteral("K6_"), QStringLiteral("Report <b>")).isValid());
        QVERIFY(m_app.showWindow());
        // The list shows Photos.
        m_app.window->categoryInteraction().nodeClicked(tree().indexOfKey(QStringLiteral("K5_")));
    }

    void cleanup() { m_app.finish(); }

    void theWindowOpensOnceOnTop()
    {
        TreeFind* finder = openFinder();
        QVERIFY(finder != nullptr);
        QCOMPARE(finder->objectName(), QStringLiteral("Tree_Find"));
        QVERIFY(finder->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(m_app.context->ToolWindowOpen[AppContext::FindInCategoriesWindow]);
        QVERIFY(!finder->findButton()->isEnabled());
        // A single space is enough to enable the button, as the search text is not trimmed.
        QTest::keyClicks(finder->searchText(), QStringLiteral(" "));
        QVERIFY(finder->findButton()->isEnabled());
        // The shortcut must find the window already open and not create a second one.
        QTest::keyClick(m_app.window->tree(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_app.window->findChildren<TreeFind*>(), QList<TreeFind*>{finder});
        QTest::mouseClick(finder->cancelButton(), Qt::LeftButton);
        QVERIFY(!m_app.context->ToolWindowOpen[AppContext::FindInCategoriesWindow]);
    }

    void theSearchFollowsTheOrderOfAddingAndKeepsTheList()
    {
        // With nothing selected the search starts at the first category added. The selection is
        // cleared quietly, so the list keeps showing Photos.
        m_app.window->categoryInteraction().selectQuietly({});
        TreeFind* finder = openFinder();
        QTest::keyClicks(finder->searchText(), QStringLiteral("REPORT"));
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        // Case is ignored and part of a name is enough: REPORT matches Reports, Old reports and
        // Report <b>, that is K1_, K4_ and K6_ in turn.
        QCOMPARE(selectedKey(), QStringLiteral("K1_"));
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(selectedKey(), QStringLiteral("K4_"));
        // Its ancestors were opened to show it.
        QVERIFY(m_app.window->tree()->isExpanded(tree().indexOfKey(QStringLiteral("K3_"))));
        QVERIFY(m_app.window->tree()->isExpanded(tree().indexOfKey(QStringLiteral("K2_"))));
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        // First on screen, last in the order the search walks.
        QCOMPARE(selectedKey(), QStringLiteral("K6_"));
        // The list still shows Photos.
        QCOMPARE(m_app.session->panels().text(StatusPanels::CategoryKey), QStringLiteral("K5_"));
        QCOMPARE(m_app.session->items().listedCategory(), QStringLiteral("K5_"));

        // K6_ was the last match, so the fourth click brings the message, and the answer must be
        // waiting before it.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(m_app.fakes->messageBox.last().text, QStringLiteral("Cannot find 'REPORT'  "));
        QCOMPARE(m_app.fakes->messageBox.last().style, MessageBox::OkOnly | MessageBox::Information);
        // After the message the search has gone round to the first match, and the finder stays
        // open for another try.
        QCOMPARE(selectedKey(), QStringLiteral("K1_"));
        QVERIFY(finder->isVisible());
        QCOMPARE(m_app.session->items().listedCategory(), QStringLiteral("K5_"));
    }

    void spacesAreKept()
    {
        TreeFind* finder = openFinder();
        // The leading space rules out Reports, which begins with the word, and leaves Old reports
        // as the only match.
        finder->searchText()->setText(QStringLiteral(" reports"));
        finder->findNext();
        QCOMPARE(selectedKey(), QStringLiteral("K4_"));
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        // Photos has no space after it, so nothing matches, and the message repeats the text with
        // its space inside the quotes.
        finder->searchText()->setText(QStringLiteral("photos "));
        finder->findNext();
        QCOMPARE(m_app.fakes->messageBox.last().text, QStringLiteral("Cannot find 'photos '  "));
    }
};

QTEST_MAIN(TestTreeFind)
#include "tst_TreeFind.moc"
