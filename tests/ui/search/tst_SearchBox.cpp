/*
 * Drives the search box of a complete main window, running on a fake platform, with keystrokes and
 * mouse moves, and reads the outcome from the result model, the item list and the tree. Before
 * each test, init() starts the application, builds a small category tree, stores four items in the
 * catalog and only then shows the window. Tests search through type(), which returns once the
 * result model has stopped waiting, so they can look at the results directly. Questions asked by
 * commands are answered by the fake message box, whose answers are set beforehand.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "commands/ItemInfoText.h"
#include "fileinfo/MachineReachability.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "search/SearchResultModel.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/common/CTooltip.h"
#include "ui/common/TooltipWindow.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"
#include "ui/search/SearchBox.h"
#include "ui/search/SearchResultsWindow.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

ItemRecord row(const char* category, int n, const char* alias, const char* path)
{
    return {QLatin1String(category),
            QStringLiteral("%1#%2").arg(n).arg(QLatin1String(category)),
            QString::fromUtf8(alias),
            QString::fromUtf8(path).section(u'/', -1),
            QString::fromUtf8(path),
            QStringLiteral("2026-01-0%1 10:00:00").arg(n),
            QString()};
}

} // namespace

class TestSearchBox : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    SearchBox& box() const { return m_app.window->searchBox(); }
    SearchResultModel& results() const { return box().results()->model(); }
    // Types into the field as a person does, and waits for the index where it reads the catalog first.
    void type(const QString& text)
    {
        // Selecting the old text makes the new keys replace it. Otherwise "work copy" typed after
        // "COPY" would search for "COPYwork copy".
        box().field()->setFocus();
        box().field()->selectAll();
        QTest::keyClicks(box().field(), text);
        QTRY_VERIFY(!results().isWaiting());
    }
    // Reads the rows from top to bottom as currently sorted, so comparing the list checks the
    // order as well as the matches.
    QStringList shownAliases() const
    {
        QStringList aliases;
        for (int r = 0; r < results().rowCount(); ++r)
            aliases << results().index(r, SearchResultModel::AliasColumn).data().toString();
        return aliases;
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        CategoryTreeModel& tree = m_app.session->tree();
        tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("A_"), QStringLiteral("Work"));
        // B_ hangs below A_, which gives its items the category path "Work\Legal" that the
        // searches rely on.
        tree.appendNode(QStringLiteral("A_"), QStringLiteral("B_"), QStringLiteral("Legal"));
        tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("C_"), QStringLiteral("Home"));
        {
            // The inner block ends this catalog object's life before the window is shown.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog);
            for (const ItemRecord& item :
                 {row("A_", 1, "Budget", "/w/budget.ods"),
                  row("B_", 2, "Copyright", "/w/legal/copyright.txt"),
                  row("C_", 3, "Recipes", "/h/recipes.txt"), row("C_", 4, "Copyright of photos", "/h/p.txt")})
                QVERIFY(catalog.value().insertItem(item));
        }
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void typingFindsItemsOfEveryCategory()
    {
        QVERIFY(!box().field()->placeholderText().isEmpty());
        QVERIFY(!box().field()->accessibleName().isEmpty());
        QVERIFY(box().field()->isVisible());
        // The shortcut is sent to the window and not to the field, so focus can arrive there only
        // through the window's own handling.
        QTest::keyClick(m_app.window.get(), Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(box().field()->hasFocus());

        type(QStringLiteral("COPY"));
        QVERIFY(box().results()->isVisible());
        QCOMPARE(shownAliases(),
                 (QStringList{QStringLiteral("Copyright"), QStringLiteral("Copyright of photos")}));
        QCOMPARE(results().index(0, SearchResultModel::CategoryColumn).data().toString(),
                 QStringLiteral("Work\\Legal"));
        QVERIFY(box().results()->count()->text().contains(u'2'));

        // Words of the category path count, and every word must be found.
        type(QStringLiteral("work copy"));
        QCOMPARE(shownAliases(), QStringList{QStringLiteral("Copyright")});

        // Sortable by a header, and Escape ends the search.
        type(QStringLiteral("t"));
        // "t" finds all four items, which gives the sort something to order. Recipes has no t in
        // its alias and is found by way of "recipes.txt".
        results().sort(SearchResultModel::AliasColumn, Qt::DescendingOrder);
        QCOMPARE(shownAliases().first(), QStringLiteral("Recipes"));
        results().sort(SearchResultModel::InsertTimeColumn, Qt::DescendingOrder);
        // Newest first means descending n from init(): 4, 3, 2, 1.
        QCOMPARE(shownAliases(),
                 (QStringList{QStringLiteral("Copyright of photos"), QStringLiteral("Recipes"),
                              QStringLiteral("Copyright"), QStringLiteral("Budget")}));
        // Held with the other controls while a long command runs.
        m_app.session->holdCommands();
        QVERIFY(!box().field()->isEnabled());
        QVERIFY(!box().results()->isEnabled());
        m_app.session->releaseCommands();
        QVERIFY(box().field()->isEnabled());

        // The hold was released above, as a disabled field would not take the key.
        QTest::keyClick(box().field(), Qt::Key_Escape);
        QVERIFY(box().field()->text().isEmpty());
        QVERIFY(!box().results()->isVisible());
    }

    void enterShowsTheItemInItsCategory()
    {
        type(QStringLiteral("photos"));
        QCOMPARE(results().rowCount(), 1);
        QTest::keyClick(box().field(), Qt::Key_Return);
        QCOMPARE(m_app.session->items().listedCategory(), QStringLiteral("C_"));
        // Return has to do more than list the category: the row must be selected, the list must
        // hold the focus and the tree must point at the same category.
        const QModelIndex selected = m_app.window->itemInteraction().selectedRow();
        QVERIFY(selected.isValid());
        QCOMPARE(selected.siblingAtColumn(ItemListModel::AliasColumn).data().toString(),
                 QStringLiteral("Copyright of photos"));
        QVERIFY(m_app.window->list()->hasFocus());
        QCOMPARE(m_app.window->tree()->currentIndex(),
                 m_app.session->tree().indexOfKey(QStringLiteral("C_")));
    }

    void resultsFollowTheCatalog()
    {
        type(QStringLiteral("copyright"));
        QCOMPARE(results().rowCount(), 2);
        // A delete through the List menu, with the item shown in the list.
        QTest::keyClick(box().field(), Qt::Key_Return);
        // Both answers are set before the command runs, because it asks its questions before
        // runCommand() returns.
        m_app.fakes->messageBox.expect(MessageBox::Yes);
        m_app.fakes->messageBox.expect(MessageBox::No);
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_Delete")));
        // The results shown follow without a keystroke.
        QTRY_COMPARE(shownAliases(), QStringList{QStringLiteral("Copyright of photos")});
        QVERIFY(box().results()->count()->text().contains(u'1'));

        // A category renamed: its path is searched by its new name.
        CategoryTreeModel& tree = m_app.session->tree();
        // "house" occurs in no alias or path from init(), so the two matches below can come only
        // from the renamed category.
        QVERIFY(tree.setData(tree.indexOfKey(QStringLiteral("C_")), QStringLiteral("House")));
        type(QStringLiteral("house"));
        QCOMPARE(shownAliases(),
                 (QStringList{QStringLiteral("Recipes"), QStringLiteral("Copyright of photos")}));
    }

    // The Delete key on several results of one category deletes their items; results of several
    // categories are not shown at once, and nothing is deleted.
    void deleteActsOnTheChosenResults()
    {
        type(QStringLiteral("t"));
        QTableView* view = box().results()->view();
        const auto choose = [&](const QStringList& aliases) {
            // The rows below are added to the selection one at a time, so an earlier choice has to
            // be cleared first or it would be deleted too.
            view->clearSelection();
            for (int r = 0; r < results().rowCount(); ++r) {
                if (aliases.contains(results().index(r, 0).data().toString()))
                    view->selectionModel()->select(results().index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        };
        // Budget belongs to A_ and Recipes to C_. The key must stop before asking anything, so no
        // box is recorded and the four results stay.
        choose({QStringLiteral("Budget"), QStringLiteral("Recipes")});
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());
        QCOMPARE(results().rowCount(), 4);

        // Both of these belong to C_, so they can be listed together and deleted in one go.
        choose({QStringLiteral("Recipes"), QStringLiteral("Copyright of photos")});
        m_app.fakes->messageBox.expect(MessageBox::Yes);
        m_app.fakes->messageBox.expect(MessageBox::No);
        QTest::keyClick(view, Qt::Key_Delete);
        QTRY_COMPARE(shownAliases(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Copyright")}));
        QCOMPARE(m_app.session->items().rowCount(), 0);
    }

    // With "Show item info" on, the item balloon comes over a result as over a listed item.
    void theBalloonTellsAResultsFile()
    {
        type(QStringLiteral("recipes"));
        m_app.window->menus().action(QStringLiteral("meu_ShowItemInfo"))->setChecked(true);
        // The row's rectangle and its global position are of use only once the results window is
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(box().results()));
        QWidget* viewport = box().results()->view()->viewport();
        const QPoint over = box().results()->view()->visualRect(results().index(0, 0)).center();
        // Straight to the view: the results window may lie over the main window, where a moved pointer
        // would land on whichever the platform puts on top.
        const auto hover = [viewport](const QPoint& at) {
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // sendEvent() delivers the move before it returns, so the balloon can be checked right
            // after hover().
            QApplication::sendEvent(viewport, &move);
        };
        hover(over);
        CTooltip& tip = m_app.window->itemTip();
        QVERIFY(tip.window() != nullptr);
        QCOMPARE(tip.tool(), viewport);
        QCOMPARE(tip.window()->title(), QStringLiteral("Recipes"));
        // Built on the same fake ping and clock as the application, so the expected text is worked
        // out under the same conditions as the balloon's.
        MachineReachability machines(m_app.fakes->ping, m_app.fakes->clock);
        QCOMPARE(tip.window()->text(),
                 ItemInfoText::GetItemInfoText(*m_app.context, u"/h/recipes.txt"_s, machines));

        m_app.window->menus().action(QStringLiteral("meu_ShowItemInfo"))->setChecked(false);
        // One pixel lower, so that this is a real move to a new position and not a repeat of the
        // last one.
        hover(over + QPoint(0, 1));
        QVERIFY(tip.window() == nullptr);
    }
};

QTEST_MAIN(TestSearchBox)
#include "tst_SearchBox.moc"
