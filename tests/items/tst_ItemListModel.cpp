/*
 * Puts ItemListModel through filling, appending, removing, replacing, sorting and header changes,
 * and compares what it shows with records from item() or unsorted(). initTestCase_data() sets a
 * global flag, which list() reads to choose between handing the records over with setItems() and
 * writing them to the catalog for showCategory() to read. init() makes a new CatalogFixture before
 * a test and cleanup() drops it afterwards, so no rows carry over. The test of listing in parts
 * uses the session's own model and skips the held run; the others build a model of their own.
 */
#include "CatalogFixture.h"
#include "ListedItems.h"
#include "items/ItemListModel.h"
#include "items/ItemRowCache.h"
#include "storage/CatalogBatch.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using namespace quillnest;
using quillnest::test::CatalogFixture;
using quillnest::test::listedItems;

class TestItemListModel : public QObject
{
    Q_OBJECT

private:
    // Every test runs twice: on rows the list holds whole, and on rows it reads from the catalog.
    std::unique_ptr<CatalogFixture> m_catalog;

    // Fills the model by the way the current run asks for. In the catalog run the first field of a
    // record decides whether it is listed under key, so key must match the records; item() and
    // unsorted() both use K_, the default. A failing QVERIFY here leaves this helper, not the
    // calling test, though the failure is still recorded.
    void list(ItemListModel& model, const QList<ItemRecord>& items, const QString& key = QStringLiteral("K_"))
    {
        QFETCH_GLOBAL(bool, fromCatalog);
        if (!fromCatalog) {
            model.setItems(items, key);
            return;
        }
        {
            // The block sets the order of endings: the batch is destroyed before the catalog it
            // was built on, and both are gone before showCategory() reads the rows through its own
            // access.
            CatalogDatabase catalog = m_catalog->open();
            // Rows already in the catalog would add to the count compared at the end, so they are
            // removed first.
            QVERIFY(catalog.clearItems());
            CatalogBatch batch(catalog);
            for (const ItemRecord& record : items)
                QVERIFY(catalog.insertItem(record));
        }
        // The result carries the number of rows in the category, which is known even when the
        // model has not read them all yet.
        const Result<qsizetype> shown = model.showCategory(m_catalog->session.ConnString(), key);
        QVERIFY(shown);
        QCOMPARE(shown.value(), items.size());
    }

    // The same n gives an equal record, so a test can rebuild what it expects instead of keeping a
    // copy. item(3) has the identifier 3#K_, the alias "alias 3" and the file name f3.txt.
    static ItemRecord item(int n)
    {
        const QString key = QStringLiteral("K_");
        return {key,
                QStringLiteral("%1#K_").arg(n),
                QStringLiteral("alias %1").arg(n),
                QStringLiteral("f%1.txt").arg(n),
                QStringLiteral("/x/f%1.txt").arg(n),
                QStringLiteral("t%1").arg(n),
                QStringLiteral("c%1").arg(n)};
    }

    // Five items whose columns each sort into another order: ties of letter case, an empty text, dates.
    static QList<ItemRecord> unsorted()
    {
        // The texts stand in column order: alias, file name, local file, insert time, comment.
        // Alpha and alpha tie when case is ignored, as do note and Note, and /b and /B; the two /a
        // and the two empty comments are equal outright.
        const char* texts[5][5] = {
            {"beta", "e.txt", "/b", "2026-03-01 10:00:00", ""},
            {"Alpha", "D.txt", "/a", "2025-12-31 23:59:59", "note"},
            {"alpha", "c.txt", "/c", "2026-03-01 09:00:00", ""},
            {"", "b.txt", "/a", "2026-01-15 08:00:00", "Note"},
            {"Gamma", "a.txt", "/B", "2024-06-30 00:00:00", "zzz"},
        };
        QList<ItemRecord> items;
        for (int n = 0; n < 5; ++n) {
            const auto text = [&](int column) {
                return QString::fromLatin1(texts[n][column]);
            };
            // Identifiers are the bare digits 1 to 5 in starting order, so a joined string such as
            // 42315 names the rows without any separator.
            items.append(
                {QStringLiteral("K_"), QString::number(n + 1), text(0), text(1), text(2), text(3), text(4)});
        }
        return items;
    }

    // Reads the rows through the model, so in the catalog run this also checks the rows it fetches
    // after a sort or an append.
    static QStringList identifiers(const ItemListModel& model)
    {
        QStringList ids;
        for (const ItemRecord& record : listedItems(model))
            ids << record.FileIndex;
        return ids;
    }

private slots:
    // Qt Test repeats each test function, with all its own data rows, for each of these global
    // rows. The four rows of the removal test therefore give eight runs.
    void initTestCase_data()
    {
        QTest::addColumn<bool>("fromCatalog");
        QTest::newRow("held") << false;
        QTest::newRow("catalog") << true;
    }

    // Called before each data row as well as before each plain test, so a catalog changed by one
    // row is not seen by the next.
    void init() { m_catalog = std::make_unique<CatalogFixture>(); }
    // A model declared inside a test function is already destroyed by now, so it never outlives
    // the catalog it reads from.
    void cleanup() { m_catalog.reset(); }

    void rowsShowTheItemTextsInColumnOrder()
    {
        ItemListModel model;
        // Watches the model's signals and indexes during the calls that follow and turns a broken
        // model rule into a test failure. It is declared after the model so that it is destroyed
        // first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list(model, {item(1), item(2)});
        // The appended record becomes row 2, after the two listed ones, and the column texts below
        // are read from there.
        model.appendItem(item(3));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 6);
        // The first column has no text of its own. The other five hold the record's fields from
        // the alias on; the category key and the identifier are not shown in any column.
        const QStringList expected{QString(),
                                   QStringLiteral("alias 3"),
                                   QStringLiteral("f3.txt"),
                                   QStringLiteral("/x/f3.txt"),
                                   QStringLiteral("t3"),
                                   QStringLiteral("c3")};
        for (int column = 0; column < 6; ++column)
            QCOMPARE(model.data(model.index(2, column)).toString(), expected.at(column));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void removingRowsKeepsTheOthersInOrder_data()
    {
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("left");
        // The rows come in descending order, yet 1 and 2 form a single run; taking them out of 0
        // to 4 leaves 0, 3 and 4.
        QTest::newRow("one run") << QList<int>{2, 1} << 5 << QList<int>{0, 3, 4};
        // Row 2 counts once although it is named twice, and 9 and -1 name no row of a list of
        // five. Rows 0, 2 and 4 go, so 1 and 3 stay.
        QTest::newRow("scattered, twice and out of range")
            << QList<int>{4, 0, 2, 2, 9, -1} << 5 << QList<int>{1, 3};
        QTest::newRow("nothing") << QList<int>{} << 3 << QList<int>{0, 1, 2};
        // More runs than are removed one by one: the list is rebuilt in one pass.
        QList<int> even;
        QList<int> odd;
        // Every even row from 0 to 298 is a run of its own, 150 in all, because an odd row that
        // stays lies between any two of them.
        for (int row = 0; row < 300; ++row)
            (row % 2 ? odd : even) << row;
        QTest::newRow("many runs") << even << 300 << odd;
    }

    void removingRowsKeepsTheOthersInOrder()
    {
        QFETCH(QList<int>, removed);
        QFETCH(int, rows);
        QFETCH(QList<int>, left);
        ItemListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<ItemRecord> items;
        // Row n holds item(n), so the numbers in left serve both as old row numbers and as the
        // items to expect.
        for (int n = 0; n < rows; ++n)
            items << item(n);
        list(model, items);
        // Row numbers refer to the list as it was before the call. Were they applied to a list
        // already shrinking, removing 0 first would shift the meaning of 2 and 4.
        model.removeItemRows(removed);
        QList<ItemRecord> expected;
        for (int n : std::as_const(left))
            expected << item(n);
        QCOMPARE(listedItems(model), expected);
        // Removing rows must not lose the key of the category being shown.
        QCOMPARE(model.listedCategory(), QStringLiteral("K_"));
    }

    void rowsAreFoundAndReplacedByIdentifier()
    {
        ItemListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list(model, {item(1), item(2), item(3)});
        QCOMPARE(model.rowOf(QStringLiteral("2#K_")), 1);
        // The second argument is a guess at the row. A right guess and no guess must give the same
        // answer.
        QCOMPARE(model.rowOf(QStringLiteral("2#K_"), 1), 1);
        // A stale hint still finds the row.
        QCOMPARE(model.rowOf(QStringLiteral("3#K_"), 0), 2);
        // An unknown identifier gives -1, and a guess of 7 in a list of three rows is out of range
        // and must do no harm.
        QCOMPARE(model.rowOf(QStringLiteral("9#K_"), 7), -1);

        // The spy is connected after the listing, so the count below comes from setItem() alone.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // This record carries the identifier 7#K_, unlike row 1, which shows that setItem() takes
        // over the texts but not the identifier.
        ItemRecord edited = item(7);
        model.setItem(1, edited);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        // The changed range has to reach the last column, or a view would keep old text in the
        // columns left out.
        QCOMPARE(changed.first().at(1).toModelIndex().column(), ItemListModel::kColumnCount - 1);
        // The row stays the item it was.
        edited.FileIndex = QStringLiteral("2#K_");
        QCOMPARE(model.item(1), edited);
        QCOMPARE(model.item(0), item(1));
        // Row 3 is one past the end. The call is ignored and does not append the record.
        model.setItem(3, item(8));
        QCOMPARE(model.rowCount(), 3);
    }

    void rowsSortByOneColumnBlindToCaseKeepingTies_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("expected");
        // QFETCH needs a type known to the test tables, so the sort order travels as an int and is
        // cast back in the test.
        const int up = Qt::AscendingOrder;
        const int down = Qt::DescendingOrder;
        // Equal texts keep their order in both directions: descending is no reversed ascending.
        QTest::newRow("alias up") << int(ItemListModel::AliasColumn) << up << QStringLiteral("42315");
        QTest::newRow("alias down") << int(ItemListModel::AliasColumn) << down << QStringLiteral("51234");
        // The file names are e, D, c, b, a. With case ignored they sort to 54321; by character
        // code D would come first and give 25431.
        QTest::newRow("file name up") << int(ItemListModel::FileNameColumn) << up << QStringLiteral("54321");
        // Local files 2 and 4 are both /a, and 1 and 5 differ in case alone. Each pair keeps its
        // order, which gives 24153 here and 31524 going down.
        QTest::newRow("local file up")
            << int(ItemListModel::LocalFileColumn) << up << QStringLiteral("24153");
        QTest::newRow("local file down")
            << int(ItemListModel::LocalFileColumn) << down << QStringLiteral("31524");
        // The time texts run from year to second with leading zeros, so comparing them as text is
        // the same as comparing them by time: 2024 first, then 2025, January, and 09:00 before
        // 10:00.
        QTest::newRow("insert time up")
            << int(ItemListModel::InsertTimeColumn) << up << QStringLiteral("52431");
        QTest::newRow("comment up") << int(ItemListModel::CommentColumn) << up << QStringLiteral("13245");
        QTest::newRow("comment down") << int(ItemListModel::CommentColumn) << down << QStringLiteral("52413");
        // The icon column has no text: every row ties.
        QTest::newRow("icon column") << int(ItemListModel::IconColumn) << down << QStringLiteral("12345");
        // A column number just past the last one, or a negative one, must leave the rows as they
        // are.
        QTest::newRow("no such column") << ItemListModel::kColumnCount << up << QStringLiteral("12345");
        QTest::newRow("negative column") << -1 << up << QStringLiteral("12345");
    }

    void rowsSortByOneColumnBlindToCaseKeepingTies()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, expected);
        ItemListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<ItemRecord> items = unsorted();
        list(model, items);
        // Connected after list(), so that a signal sent while filling the model is not counted as
        // the sort's.
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        (void)model.sortRows(column, Qt::SortOrder(order));
        QCOMPARE(identifiers(model).join(QString()), expected);
        // Rows that stay where they are send no layout change, which would make the view lay out again.
        QCOMPARE(layout.size(), expected == QStringLiteral("12345") ? 0 : 1);
        // Whole records moved, every text with its row.
        for (const ItemRecord& record : listedItems(model))
            QCOMPARE(record, items.at(record.FileIndex.toInt() - 1));
        QCOMPARE(model.listedCategory(), QStringLiteral("K_"));
    }

    // Follows rows by their persistent indexes through two sorts. The alias sort turns 12345 into
    // 42315, so the selected items 1 and 2 move to rows 3 and 1; the file name sort then gives
    // 54321.
    void selectionAndCurrentRowStayOnTheirItemsAcrossASort()
    {
        ItemListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list(model, unsorted());
        QItemSelectionModel selection(&model);
        for (int row : {0, 1})
            selection.select(model.index(row, ItemListModel::AliasColumn),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the two selected rows. Its column
        // differs from the sorted one, to show that the column is kept as well.
        selection.setCurrentIndex(model.index(0, ItemListModel::CommentColumn),
                                  QItemSelectionModel::NoUpdate);
        // Points at item 5, which stays in row 4 under the alias sort and moves to row 0 under the
        // file name sort.
        const QPersistentModelIndex kept = model.index(4, ItemListModel::FileNameColumn);

        (void)model.sortRows(ItemListModel::AliasColumn, Qt::AscendingOrder);

        QModelIndexList selected = selection.selectedRows();
        // The selection model promises no order for selectedRows(), so the indexes are put in row
        // order before they are compared.
        std::sort(selected.begin(), selected.end());
        QCOMPARE(selected.size(), 2);
        QCOMPARE(selected.at(0).row(), 1);
        QCOMPARE(selected.at(1).row(), 3);
        QCOMPARE(model.item(1).FileIndex, QStringLiteral("2"));
        QCOMPARE(model.item(3).FileIndex, QStringLiteral("1"));
        QCOMPARE(model.rowOf(QStringLiteral("1")), 3);
        // Row 0 is where item 1 stood before the sort. The outdated guess must not win over the
        // row where the item is now.
        QCOMPARE(model.rowOf(QStringLiteral("1"), 0), 3);
        QCOMPARE(selection.currentIndex(), model.index(3, ItemListModel::CommentColumn));
        QCOMPARE(kept.row(), 4);
        QCOMPARE(kept.column(), int(ItemListModel::FileNameColumn));
        (void)model.sortRows(ItemListModel::FileNameColumn, Qt::AscendingOrder);
        QCOMPARE(kept.row(), 0);
        QCOMPARE(kept.data().toString(), QStringLiteral("a.txt"));
    }

    // A row's new texts show at once, and again once its page was put aside and read anew.
    void editedRowsNeverShowTheirOldTexts()
    {
        ItemListModel model;
        QList<ItemRecord> items;
        // Two pages more than kPages, so that reading through the whole list cannot leave all of
        // its pages in the cache.
        const int pages = ItemRowCache::kPages + 2;
        for (int n = 0; n < pages * ItemRowCache::kPageRows; ++n)
            items << item(n);
        list(model, items);
        // The second row of the second page, so that a mix-up of page number and offset would
        // show.
        const int edited = ItemRowCache::kPageRows + 1;
        // This read brings the page in with the old texts before the edit. Without it there would
        // be no older copy that could wrongly be shown later.
        QCOMPARE(model.item(edited), item(edited));
        ItemRecord record = item(edited);
        record.DefineName = QStringLiteral("renamed");
        record.Comment = QStringLiteral("noted");
        // As the commands do: the catalog first, then the row.
        {
            // In the held run list() wrote nothing to the catalog, yet both calls still have to
            // succeed.
            CatalogDatabase catalog = m_catalog->open();
            QVERIFY(catalog.setAlias(record.FileIndex, record.DefineName));
            QVERIFY(catalog.setComment(record.FileIndex, record.Comment));
        }
        model.setItem(edited, record);
        QCOMPARE(model.data(model.index(edited, ItemListModel::AliasColumn)).toString(),
                 QStringLiteral("renamed"));
        // One read per page is enough to load it. Going through all the pages makes the cache give
        // up earlier ones, so the check after the loop can meet texts read from the catalog again.
        for (int row = 0; row < model.rowCount(); row += ItemRowCache::kPageRows)
            (void)model.item(row);
        QCOMPARE(model.item(edited), record);
        QCOMPARE(model.rowOf(record.FileIndex), edited);
    }

    void rowsAppendedAfterASortGoToTheEnd()
    {
        ItemListModel model;
        list(model, unsorted());
        (void)model.sortRows(ItemListModel::FileNameColumn, Qt::AscendingOrder);
        ItemRecord late = unsorted().at(0);
        late.FileIndex = QStringLiteral("6");
        // By file name 0.txt would sort before a.txt. Ending up last shows that an append does not
        // apply the earlier sort again.
        late.Filename = QStringLiteral("0.txt");
        model.appendItem(late);
        QCOMPARE(identifiers(model).join(QString()), QStringLiteral("543216"));
    }

    // A long category shows its count at once and reads the rest of its rows later: on the event loop, or
    // at once when a row not read yet, a command's hold or a change of the rows needs them. Rows the
    // category gains meanwhile are not listed twice.
    void aLongCategoryIsListedInParts_data()
    {
        QTest::addColumn<QString>("until");
        QTest::newRow("event loop") << QStringLiteral("events");
        QTest::newRow("last row asked for") << QStringLiteral("last row");
        QTest::newRow("command held") << QStringLiteral("hold");
        QTest::newRow("row appended") << QStringLiteral("append");
    }
    void aLongCategoryIsListedInParts()
    {
        QFETCH_GLOBAL(bool, fromCatalog);
        QFETCH(QString, until);
        // setItems() hands over all the rows, so there is no partial state to look at in the held
        // run.
        if (!fromCatalog)
            QSKIP("rows held whole are all there at once");
        // The session's own model is used because holdCommands() acts on the session, and a
        // separate model would not be finished by it.
        ItemListModel& model = m_catalog->session.items();
        QAbstractItemModelTester tester(&model);
        const int count = 3000;
        QList<ItemRecord> items;
        for (int n = 0; n < count; ++n)
            items << item(n);
        list(model, items);
        QCOMPARE(model.rowCount(), count);
        // Confirms that 3000 rows are too many to be read in one go; otherwise the four cases
        // would all pass without testing anything.
        QVERIFY(model.isListing());
        // An import into the shown category commits its rows before it lists them.
        {
            CatalogDatabase catalog = m_catalog->open();
            // This row reaches the catalog after the count was taken. In the first three cases it
            // must stay out of the list, which ends with 3000 rows.
            QVERIFY(catalog.insertItem(item(count)));
        }
        if (until == QLatin1String("events")) {
            // QTRY_VERIFY runs the event loop while it waits, and that is what lets the remaining
            // parts be read.
            QTRY_VERIFY(!model.isListing());
        } else if (until == QLatin1String("last row")) {
            // The last row lies in the part not read yet, so asking for it has to fetch everything
            // before it too.
            QCOMPARE(model.item(count - 1), item(count - 1));
        } else if (until == QLatin1String("hold")) {
            m_catalog->session.holdCommands();
            // Checked before the release, because the hold itself must finish the listing.
            QVERIFY(!model.isListing());
            m_catalog->session.releaseCommands();
        } else {
            // The rest must be read before the new row is added, or it would land in the middle.
            // The catalog already has this row, so the list must end with 3001 rows and not 3002.
            model.appendItem(item(count));
            items << item(count);
        }
        QVERIFY(!model.isListing());
        QCOMPARE(listedItems(model), items);
    }

    void headersCanBeTranslated()
    {
        ItemListModel model;
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Comment"));
        QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
        // The role is given because setHeaderData() takes the edit role by default, while
        // headerData() is read here with the display role.
        QVERIFY(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("别名"), Qt::DisplayRole));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("别名"));
        QCOMPARE(changed.size(), 1);
        // Column 6 is one past the last, and the second call names a vertical header; both are
        // refused.
        QVERIFY(!model.setHeaderData(6, Qt::Horizontal, QStringLiteral("x")));
        QVERIFY(!model.setHeaderData(1, Qt::Vertical, QStringLiteral("x")));
    }
};

// Starts a core application without a window system, which still provides the event loop that
// listing in parts needs.
QTEST_GUILESS_MAIN(TestItemListModel)
#include "tst_ItemListModel.moc"
