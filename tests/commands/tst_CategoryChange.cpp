/*
 * Moves listed items to another category through CategoryChange::moveRows and compares the three
 * places that must agree afterwards: the catalog, the item list and the session's state. Each test
 * starts with a new fixture whose catalog holds six items in kSource, all listed, with DataSaved
 * set to true. Later tests make an update or a commit fail, or cancel a long run, and check that
 * the rows gone from the list are those whose move was committed.
 */
#include "BusyCatalogReader.h"
#include "CatalogFixture.h"
#include "FakeBusy.h"
#include "ListedItems.h"
#include "SqliteProbe.h"
#include "commands/CategoryChange.h"
#include "items/ItemListModel.h"
#include "startup/StatusPanels.h"
#include "storage/CatalogBatch.h"

#include <QSignalSpy>
#include <QStringList>
#include <optional>

using namespace quillnest;
using quillnest::test::listedItems;

namespace {

const QString kSource = QStringLiteral("K1_");
const QString kTarget = QStringLiteral("K2_");

// The same number gives an equal record each time, so a test can rebuild what an item looked like
// before its move. The quotes and apostrophes would show a value altered on its way through SQL.
ItemRecord itemNumber(int n)
{
    const QString id = QStringLiteral("%1#K1_").arg(n);
    return {kSource,
            id,
            QStringLiteral("alias \"%1\"").arg(n),
            QStringLiteral("file'%1.txt").arg(n),
            QStringLiteral("/data/file'%1.txt").arg(n),
            QStringLiteral("2026-01-0%1 10:00:00").arg(n),
            QStringLiteral("comment %1").arg(n)};
}

// Keeps the order of the items, so comparing two such lists checks their order as well.
QStringList identifiersOf(const QList<ItemRecord>& items)
{
    QStringList ids;
    for (const ItemRecord& item : items)
        ids.append(item.FileIndex);
    return ids;
}

} // namespace

class TestCategoryChange : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::CatalogFixture> m_fixture;
    // The inserted items in list order: index n holds item n + 1, so row 2 is "3#K1_".
    QList<ItemRecord> m_items;

    CatalogSession& session() { return m_fixture->session; }

    // Many rows in the listed category, numbered after the six of init.
    void listMany(int count)
    {
        {
            // The block ends the batch and closes the catalog before the list reads the new rows.
            CatalogDatabase catalog = m_fixture->open();
            CatalogBatch batch(catalog);
            // With a count of 4000 the numbers run from 7 to 4006, which makes 4006 rows with the
            // six of init.
            for (int n = 7; n < 7 + count; ++n) {
                m_items.append(itemNumber(n));
                QVERIFY(catalog.insertItem(m_items.constLast()));
            }
            QVERIFY(batch.commit());
        }
        QVERIFY(session().items().showCategory(session().ConnString(), kSource));
    }

    QList<int> allRows() const
    {
        QList<int> rows;
        for (int n = 0; n < m_items.size(); ++n)
            rows.append(n);
        return rows;
    }

    QList<ItemRecord> stored(const QString& key)
    {
        // Opens the catalog anew, so it reports what was committed and not what the list shows.
        CatalogDatabase catalog = m_fixture->open();
        Result<QList<ItemRecord>> items = catalog.itemsOfCategory(key);
        // QVERIFY returns without a value and cannot be used in a function that returns one, so a
        // failed read ends the program.
        if (!items)
            qFatal("items not read: %s", qPrintable(items.error().description()));
        return items.value();
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        m_items.clear();
        CatalogDatabase catalog = m_fixture->open();
        for (int n = 1; n <= 6; ++n) {
            m_items.append(itemNumber(n));
            QVERIFY(catalog.insertItem(m_items.constLast()));
        }
        QVERIFY(session().items().showCategory(session().ConnString(), kSource));
        // Set last, so that a test can tell whether moveRows turned it to false.
        session().setDataSaved(true);
    }

    void cleanup() { m_fixture.reset(); }

    void movesTheRowsItemsAndTheirRowsLeave_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("target");
        // In stored order, whatever the order of the rows: 4, 0, 2 are the items 5, 1, 3 and read
        // back as 1, 3, 5.
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QStringList>("listed");
        const QStringList all{QStringLiteral("1#K1_"), QStringLiteral("2#K1_"), QStringLiteral("3#K1_"),
                              QStringLiteral("4#K1_"), QStringLiteral("5#K1_"), QStringLiteral("6#K1_")};
        QTest::newRow("three rows, unsorted")
            << QList<int>{4, 0, 2} << kTarget << QStringList{all[0], all[2], all[4]}
            << QStringList{all[1], all[3], all[5]};
        QTest::newRow("the first and the last") << QList<int>{5, 0} << kTarget << QStringList{all[0], all[5]}
                                                << QStringList{all[1], all[2], all[3], all[4]};
        QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5} << kTarget << all << QStringList{};
        // Of 3, 3, 17 and -1 just row 3 exists in a list of six, and naming it twice moves item 4
        // once.
        QTest::newRow("a row twice and one past the end")
            << QList<int>{3, 3, 17, -1} << kTarget << QStringList{all[3]}
            << QStringList{all[0], all[1], all[2], all[4], all[5]};
    }

    void movesTheRowsItemsAndTheirRowsLeave()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, target);
        QFETCH(QStringList, moved);
        QFETCH(QStringList, listed);

        QVERIFY(CategoryChange::moveRows(session(), rows, target));

        QCOMPARE(identifiersOf(listedItems(session().items())), listed);
        const QList<ItemRecord> inTarget = stored(target);
        QCOMPARE(identifiersOf(inTarget), moved);
        QCOMPARE(identifiersOf(stored(kSource)), listed);
        // Only the category key changed: every other column reads back as it was written.
        for (const ItemRecord& item : inTarget) {
            // An item keeps its FileIndex when it moves, so the number before the '#' still tells
            // which record to rebuild: "4#K1_" gives itemNumber(4).
            ItemRecord before = itemNumber(item.FileIndex.section(QLatin1Char('#'), 0, 0).toInt());
            before.TreeviewNode = target;
            QCOMPARE(item, before);
        }
        QCOMPARE(session().items().listedCategory(), kSource);
        QCOMPARE(session().DataSaved(), false);
        // The panel must count the rows still listed, which is 3 after three of six have left.
        QCOMPARE(session().panels().text(StatusPanels::ObjectCount),
                 session().panels().objectCountText(listed.size()));
    }

    void theListedCategoryAsTargetStillEmptiesTheRows()
    {
        // Rows 1 and 3 hold the items 2 and 4, which are given the key they already have. They
        // leave the list all the same, so list and catalog differ until the category is shown
        // again.
        QVERIFY(CategoryChange::moveRows(session(), {1, 3}, kSource));
        QCOMPARE(identifiersOf(listedItems(session().items())),
                 (QStringList{QStringLiteral("1#K1_"), QStringLiteral("3#K1_"), QStringLiteral("5#K1_"),
                              QStringLiteral("6#K1_")}));
        // They are still the category's items and come back when it is listed again.
        QCOMPARE(stored(kSource), m_items);
    }

    void noRowsChangesNothingButDataSaved()
    {
        session().setCurrentItem(QStringLiteral("2#K1_"));
        // An empty selection counts as a success and still turns DataSaved to false.
        QVERIFY(CategoryChange::moveRows(session(), {}, kTarget));
        QCOMPARE(listedItems(session().items()), m_items);
        QCOMPARE(stored(kSource), m_items);
        QVERIFY(stored(kTarget).isEmpty());
        QCOMPARE(session().DataSaved(), false);
        QCOMPARE(session().CurrentItem(), QStringLiteral("2#K1_"));
    }

    void currentItemIsEmptiedOnlyWhenItsRowLeaves_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("after");
        QTest::newRow("its row leaves") << QStringLiteral("3#K1_") << QString();
        QTest::newRow("its row stays") << QStringLiteral("2#K1_") << QStringLiteral("2#K1_");
        QTest::newRow("none") << QString() << QString();
    }

    void currentItemIsEmptiedOnlyWhenItsRowLeaves()
    {
        QFETCH(QString, current);
        QFETCH(QString, after);
        session().setCurrentItem(current);
        // Rows 2 and 4 hold the items 3 and 5, so "3#K1_" loses its row and "2#K1_" does not.
        QVERIFY(CategoryChange::moveRows(session(), {2, 4}, kTarget));
        QCOMPARE(session().CurrentItem(), after);
    }

    void aRefusedUpdateIsReportedAndTheRowsBeforeItLeave()
    {
        // The walk goes from the last row up, so rows 5 and 4 are moved before row 2 is refused.
        QVERIFY(test::refuseInCatalog(session().ConnString(), "UPDATE", "update refused",
                                      QStringLiteral("3#K1_")));
        // By index, 4 and 3 hold the items 5 and 4, which move. Index 2 holds item 3, whose update
        // is refused, and the walk ends there, so item 1 at index 0 stays although it was
        // selected.
        const Status status = CategoryChange::moveRows(session(), {0, 2, 3, 4}, kTarget);
        QVERIFY(!status);
        QVERIFY2(status.error().description().contains(QStringLiteral("update refused")),
                 qPrintable(status.error().description()));
        QCOMPARE(identifiersOf(stored(kTarget)),
                 (QStringList{QStringLiteral("4#K1_"), QStringLiteral("5#K1_")}));
        QCOMPARE(identifiersOf(listedItems(session().items())),
                 (QStringList{QStringLiteral("1#K1_"), QStringLiteral("2#K1_"), QStringLiteral("3#K1_"),
                              QStringLiteral("6#K1_")}));
        // Two items did move, so the failure must not leave the session marked as saved.
        QCOMPARE(session().DataSaved(), false);
    }

    // The updates ran, but their commit found the catalog busy: nothing moved, so every row stays listed.
    void aFailedCommitLeavesEveryRowWhereItWas()
    {
        session().setCurrentItem(QStringLiteral("3#K1_"));
        Status status;
        {
            test::BusyCatalogReader reader(session().ConnString());
            // Without a reader that really holds the catalog the commit could succeed, and the
            // test would not reach the case it is for.
            QVERIFY(reader.isHolding());
            status = CategoryChange::moveRows(session(), {0, 2, 4}, kTarget);
        }
        QVERIFY(!status);
        QCOMPARE(listedItems(session().items()), m_items);
        QCOMPARE(stored(kSource), m_items);
        QVERIFY(stored(kTarget).isEmpty());
        QCOMPARE(session().CurrentItem(), QStringLiteral("3#K1_"));
    }

    // Many rows: the window answers between steps with the commands held, and a cancel keeps what moved
    // until then, last rows first, while the list shows exactly the rows that stayed.
    void aLongChangeCancelledKeepsWhatMoved()
    {
        listMany(4000);
        test::FakeBusy busy;
        bool heldMeanwhile = true;
        // One call that finds the commands free turns the flag to false for good.
        busy.onProcessEvents([&] { heldMeanwhile = heldMeanwhile && session().commandsHeld(); });
        // Five steps read the identifiers, two move rows.
        busy.cancelAfterValues(7);

        QVERIFY(CategoryChange::moveRows(session(), allRows(), kTarget, &busy, QStringLiteral("Quillnest")));

        QVERIFY(heldMeanwhile);
        QVERIFY(!session().commandsHeld());
        QVERIFY(!busy.isRunning());
        // Two moving steps took 2000 rows, 1000 each, so the first 2006 of 4006 stay. At that size
        // the five reading steps cover the 4006 identifiers.
        const qsizetype left = m_items.size() - 2000;
        QCOMPARE(listedItems(session().items()), m_items.mid(0, left));
        QCOMPARE(stored(kSource), m_items.mid(0, left));
        QCOMPARE(identifiersOf(stored(kTarget)), identifiersOf(m_items.mid(left)));
    }

    // A commit that fails after earlier steps were committed takes back only its own step: the rows of the
    // steps before it stay moved and leave the list, the others stay where they were.
    void aFailedLaterCommitKeepsTheStepsBeforeIt()
    {
        listMany(9994);
        test::FakeBusy busy;
        // Optional, so that the reader can start in the middle of the run and be released before
        // the checks.
        std::optional<test::BusyCatalogReader> reader;
        busy.onProcessEvents([&] {
            // stored opens the catalog separately and sees moved rows once a step has been
            // committed. From that moment the reader holds the catalog and a later commit fails.
            // Testing reader first keeps it from being created twice.
            if (!reader && !stored(kTarget).isEmpty())
                reader.emplace(session().ConnString());
        });

        const Status status =
            CategoryChange::moveRows(session(), allRows(), kTarget, &busy, QStringLiteral("Quillnest"));
        reader.reset();

        QVERIFY(!status);
        QVERIFY(!busy.isRunning());
        // The number of moved rows is read back instead of fixed, since it depends on when the
        // reader came in; what must hold is that they are the last rows of the list.
        const QList<ItemRecord> moved = stored(kTarget);
        QVERIFY(!moved.isEmpty());
        const qsizetype left = m_items.size() - moved.size();
        QCOMPARE(identifiersOf(moved), identifiersOf(m_items.mid(left)));
        QCOMPARE(listedItems(session().items()), m_items.mid(0, left));
        QCOMPARE(stored(kSource), m_items.mid(0, left));
    }

    void aCatalogThatDoesNotOpenChangesNothing()
    {
        // The path leads into a folder named "missing", so the catalog cannot be opened. Unlike an
        // empty selection or a refused update, this leaves DataSaved true.
        session().setConnString(m_fixture->dir.filePath(QStringLiteral("missing/Temp.dat")));
        QVERIFY(!CategoryChange::moveRows(session(), {0, 1}, kTarget));
        QCOMPARE(listedItems(session().items()), m_items);
        QCOMPARE(session().DataSaved(), true);
    }
};

QTEST_GUILESS_MAIN(TestCategoryChange)
#include "tst_CategoryChange.moc"
