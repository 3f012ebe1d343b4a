/*
 * Clicks the list's header in a real window and compares the row order, the direction kept for a
 * column and the arrow with what the click should give. The fixture starts the program before each
 * test, four fixed items go into the model, and the window is shown before anything is clicked,
 * since both the clicks and the reading of the order depend on laid-out rows and sections.
 * ColumnSorting holds the sort key, order and tags, and the arrow objects are asked separately so
 * that the two cannot drift apart. The last test builds its own view and session instead.
 */
#include "FakePlatform.h"
#include "ListedItems.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogDatabase.h"
#include "ui/mainwindow/ColumnSorting.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/SortArrowStyle.h"
#include "ui/mainwindow/cLVHeaderSortIcons.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace quillnest;
using quillnest::test::listedItems;

// The header clicks of the main window's list, through the real window: the sort, the direction each column
// keeps, and the arrow that follows the sorted column.
class TestColumnSorting : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    // Alias and comment put the four rows in different orders; "delta" and "Delta" tie blind to case.
    static QList<ItemRecord> items()
    {
        // Alias upwards gives Alpha, charlie, delta, Delta, so 2314; Comment upwards gives a, b,
        // c, d, so 3142. Neither matches the starting order 1234, so a click that did nothing
        // shows up.
        const char* texts[4][2] = {{"delta", "b"}, {"Alpha", "d"}, {"charlie", "a"}, {"Delta", "c"}};
        QList<ItemRecord> records;
        for (int n = 0; n < 4; ++n) {
            const QString number = QString::number(n + 1);
            records.append({QStringLiteral("K1_"), number + QStringLiteral("#K1_"),
                            QString::fromLatin1(texts[n][0]), QStringLiteral("f") + number,
                            QStringLiteral("/files/f") + number, QStringLiteral("t") + number,
                            QString::fromLatin1(texts[n][1])});
        }
        return records;
    }

    QTreeView* list() const { return m_app.window->list(); }
    ColumnSorting& sorting() const { return m_app.window->columnSorting(); }

    // The rows' identifiers as the list shows them, top to bottom: "3142" for 3#K1_, 1#K1_, ...
    QString shownOrder() const
    {
        QString order;
        for (int row = 0; row < m_app.session->items().rowCount(); ++row) {
            // Asks the view which index lies at the centre of each row's rectangle instead of
            // trusting the model's order alone. This needs a shown window with the rows laid out.
            // One character stands for an item, so the numbers must stay single digits.
            const QModelIndex index = list()->indexAt(
                list()->visualRect(m_app.session->items().index(row, ItemListModel::AliasColumn)).center());
            order += m_app.session->items().item(index.row()).FileIndex.left(1);
        }
        return order;
    }

    void clickHeader(int column)
    {
        QHeaderView* header = list()->header();
        // The middle of the section keeps the click away from the edges, where a press would start
        // resizing the column.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Null when the header has some other style; the load test checks for that before using it.
    const SortArrowStyle* arrowStyle() const
    {
        return qobject_cast<const SortArrowStyle*>(list()->header()->style());
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        // Set before the window is shown, so the rows are already there when it is laid out.
        m_app.session->items().setItems(items(), QStringLiteral("K1_"));
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
    }

    void cleanup() { m_app.finish(); }

    void theLoadShowsTheDescendingArrowOnTheFirstColumn()
    {
        cLVHeaderSortIcons* icons = sorting().SortIcons();
        QVERIFY(icons);
        QCOMPARE(icons->ListView(), list());
        QCOMPARE(icons->arrowColumn(), 0);
        // The order before any click is 3, while the clicks below leave 0 for upwards or 1 for
        // downwards.
        QCOMPARE(icons->arrowOrder(), 3);
        QVERIFY(arrowStyle());
        QCOMPARE(arrowStyle()->arrowSection(), 0);
        // Only the window's own arrows, and no sorting by the view, which would re-sort appended rows.
        QVERIFY(!list()->header()->isSortIndicatorShown());
        QVERIFY(!list()->isSortingEnabled());
        QCOMPARE(shownOrder(), QStringLiteral("1234"));
    }

    void headerClicksSortAndEachColumnKeepsItsDirection()
    {
        // One click and the whole state expected after it: the shown order, the sort order (0 up,
        // 1 down) and the tags of both columns.
        struct Step
        {
            int column;
            const char* order;
            int sortOrder;
            const char* aliasTag;
            const char* commentTag;
        };
        const int alias = ItemListModel::AliasColumn;
        const int comment = ItemListModel::CommentColumn;
        // Alias twice, Comment, Alias: up, down, Comment up, Alias down again. Ties keep their order both
        // ways.
        const Step steps[] = {
            {alias, "2314", 0, "", ""},      {alias, "1432", 1, "-1", ""}, {comment, "3142", 0, "-1", ""},
            {alias, "1432", 1, "-1", ""},    {alias, "2314", 0, "0", ""},  {comment, "3142", 0, "0", ""},
            {comment, "2413", 1, "0", "-1"},
        };
        // A click on the sorted column turns its direction; a click on another column takes up the
        // direction in that column's tag. An empty tag means upwards, "-1" downwards, "0" upwards
        // again after a turn. So the fourth click returns to Alias with "-1" and gives 1432, not
        // 2314. Rows 1 and 4 tie, and 1 stays ahead of 4 both ways; merely reversing 2314 would
        // give 4132.
        for (const Step& step : steps) {
            clickHeader(step.column);
            QCOMPARE(shownOrder(), QString::fromLatin1(step.order));
            QCOMPARE(sorting().sortKey(), step.column);
            QCOMPARE(sorting().sortOrder(), step.sortOrder);
            QCOMPARE(sorting().tag(alias), QString::fromLatin1(step.aliasTag));
            QCOMPARE(sorting().tag(comment), QString::fromLatin1(step.commentTag));
            QCOMPARE(sorting().SortIcons()->arrowColumn(), step.column);
            QCOMPARE(sorting().SortIcons()->arrowOrder(), step.sortOrder);
            QCOMPARE(arrowStyle()->arrowSection(), step.column);
        }
    }

    // The sort reads the catalog's texts; a catalog that cannot be read is said, naming it, and the order,
    // the tags and the arrows stay.
    void aSortTheCatalogCannotAnswerIsTold()
    {
        const QString catalogPath = m_app.session->ConnString();
        {
            // The block closes this connection before the file is overwritten further down.
            CatalogDatabase catalog =
                CatalogDatabase::open(catalogPath, CatalogDatabase::Durability::Scratch).value();
            for (const ItemRecord& item : items())
                QVERIFY(catalog.insertItem(item));
        }
        // Lists the rows from the catalog, so the failing sort starts from a list that was read
        // properly.
        QVERIFY(ItemRecords::SelectDatas(*m_app.context, *m_app.session, QStringLiteral("K1_")));
        QCOMPARE(shownOrder(), QStringLiteral("1234"));
        test::writeBytes(catalogPath, "not a catalog");
        // Queued before the click, because the message comes up while the click is being handled.
        m_app.fakes->messageBox.expect(MessageBox::Ok);

        clickHeader(ItemListModel::AliasColumn);

        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        const QString told = m_app.fakes->messageBox.last().text;
        // The path appears with native separators. The reason after the last colon is left
        // unchecked.
        QVERIFY2(told.startsWith(QStringLiteral("The list could not be sorted: %1 could not be read: ")
                                     .arg(QDir::toNativeSeparators(catalogPath))),
                 qPrintable(told));
        QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::Exclamation));
        // Key, tag and arrow are as they were before the click, so the next click on Alias would
        // start upwards.
        QCOMPARE(sorting().sortKey(), 0);
        QCOMPARE(sorting().tag(ItemListModel::AliasColumn), QString());
        QCOMPARE(sorting().SortIcons()->arrowColumn(), 0);
    }

    void rowsAddedAfterASortGoToTheEnd()
    {
        clickHeader(ItemListModel::AliasColumn);
        QCOMPARE(shownOrder(), QStringLiteral("2314"));
        ItemRecord late = items().at(0);
        late.FileIndex = QStringLiteral("5#K1_");
        // "aardvark" sorts before "Alpha", so if adding a row sorted the list again, 5 would come
        // first instead of last.
        late.DefineName = QStringLiteral("aardvark");
        ItemRecords::AppendItemRow(m_app.session->items(), late);
        QCOMPARE(shownOrder(), QStringLiteral("23145"));
        // The next click sorts it in.
        clickHeader(ItemListModel::AliasColumn);
        // The second click on Alias turns it downwards: delta, Delta, charlie, Alpha, aardvark.
        QCOMPARE(shownOrder(), QStringLiteral("14325"));
    }

    void theSelectionAndTheCurrentRowStayOnTheirItems()
    {
        QItemSelectionModel* selection = list()->selectionModel();
        for (int row : {0, 3})
            selection->select(m_app.session->items().index(row, ItemListModel::AliasColumn),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the two selected rows.
        selection->setCurrentIndex(m_app.session->items().index(3, ItemListModel::AliasColumn),
                                   QItemSelectionModel::NoUpdate);
        clickHeader(ItemListModel::CommentColumn);
        QCOMPARE(shownOrder(), QStringLiteral("3142"));
        QStringList selected;
        for (const QModelIndex& index : selection->selectedRows())
            selected << m_app.session->items().item(index.row()).FileIndex;
        // Sorted because the selection promises no order for its rows.
        selected.sort();
        QCOMPARE(selected, (QStringList{QStringLiteral("1#K1_"), QStringLiteral("4#K1_")}));
        // The order is now 3142, so item 4 has moved from row 3 to row 2 and the current row has
        // gone with it.
        QCOMPARE(selection->currentIndex().row(), 2);
        QCOMPARE(m_app.session->items().item(2).FileIndex, QStringLiteral("4#K1_"));
    }

    void aClickWaitsForARunningCommand()
    {
        {
            // The hold lasts until the end of the block, and a click during it changes neither
            // rows, tag nor arrow.
            LongCommandHold hold(*m_app.session);
            clickHeader(ItemListModel::AliasColumn);
            QCOMPARE(shownOrder(), QStringLiteral("1234"));
            QCOMPARE(sorting().tag(ItemListModel::AliasColumn), QString());
            QCOMPARE(sorting().SortIcons()->arrowColumn(), 0);
        }
        clickHeader(ItemListModel::AliasColumn);
        // The click made under the hold is dropped, not replayed: had it counted, this one would
        // be the second and give 1432.
        QCOMPARE(shownOrder(), QStringLiteral("2314"));
    }

    void withoutTheArrowFilesTheListStillSorts()
    {
        QTemporaryDir emptyFolder;
        CatalogSession session;
        session.items().setItems(items());
        QTreeView view;
        view.setModel(&session.items());
        // Must come before the constructor that logs the warning. The test also fails if the
        // warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("sort arrows are missing")));
        ColumnSorting bare(&view, session, emptyFolder.path() + QDir::separator());
        QVERIFY(!bare.SortIcons());
        // This view is not shown, so the handler is called directly and the order is read from the
        // model. The second call turns Comment downwards, which gives 2413.
        bare.columnClick(ItemListModel::CommentColumn);
        bare.columnClick(ItemListModel::CommentColumn);
        QString order;
        for (const ItemRecord& record : listedItems(session.items()))
            order += record.FileIndex.left(1);
        QCOMPARE(order, QStringLiteral("2413"));
        QCOMPARE(bare.tag(ItemListModel::CommentColumn), QStringLiteral("-1"));
    }
};

QTEST_MAIN(TestColumnSorting)
#include "tst_ColumnSorting.moc"
