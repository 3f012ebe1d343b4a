/*
 * Pins down how a search steps from one match to the next, in the item list and in the category
 * tree. A search takes the current selection, looks at what comes after it and returns one match
 * or none; it does not wrap, so going round is left to the caller. Item searches look in one
 * chosen column, trim the text and ignore case, while category searches keep its spaces and follow
 * the order in which nodes were added. The long search runs through a session and a fake progress,
 * to show that commands are held while events are processed and released afterwards.
 */
#include "FakeBusy.h"
#include "commands/ItemSearch.h"
#include "items/ItemListModel.h"
#include "startup/CatalogSession.h"
#include "tree/CategoryTreeModel.h"

#include <QTest>

using namespace quillnest;

namespace {

// Every column of every row holds a text of its own, so a search of the wrong column finds another row.
QList<ItemRecord> sampleItems()
{
    // The letters "rep" occur in the alias of rows 1 and 4, the file name of row 2, the location
    // of row 0 and the comment of row 3. Changing a text here can move the expected rows below.
    return {
        {QStringLiteral("K1_"), QStringLiteral("1#K1_"), QStringLiteral("notes"), QStringLiteral("a.txt"),
         QStringLiteral("/home/report/a.txt"), QStringLiteral("2025-12-31 23:59:59"), QStringLiteral("")},
        {QStringLiteral("K1_"), QStringLiteral("2#K1_"), QStringLiteral("Quarterly REPort"),
         QStringLiteral("b.txt"), QStringLiteral("/srv/b.txt"), QStringLiteral("2026-01-02 08:00:00"),
         QStringLiteral("draft")},
        {QStringLiteral("K1_"), QStringLiteral("3#K1_"), QStringLiteral("letters"),
         QStringLiteral("report.doc"), QStringLiteral("/srv/c.doc"), QStringLiteral("2026-01-03 09:00:00"),
         QStringLiteral("")},
        {QStringLiteral("K1_"), QStringLiteral("4#K1_"), QStringLiteral("photos"), QStringLiteral("d.jpg"),
         QStringLiteral("/srv/d.jpg"), QStringLiteral("2026-02-14 10:00:00"), QStringLiteral("final 'rep'")},
        {QStringLiteral("K1_"), QStringLiteral("5#K1_"), QStringLiteral("report"), QStringLiteral("e.txt"),
         QStringLiteral("/srv/e.txt"), QStringLiteral("2026-03-01 11:00:00"), QStringLiteral("")},
    };
}

} // namespace

class TestItemSearch : public QObject
{
    Q_OBJECT

private slots:
    void findNextInItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("found");
        // Rows count from 0: the second and the fifth item, whose aliases hold "rep", are rows 1 and 4.
        QTest::newRow("rep from no selection") << QStringLiteral("rep") << 0 << -1 << 1;
        // The selected row itself is skipped: starting on row 1, which matches, the search must go
        // on to row 4.
        QTest::newRow("rep after the first match") << QStringLiteral("rep") << 0 << 1 << 4;
        // Nothing follows row 4 that matches, and the search does not start over at the top, so
        // the answer is -1.
        QTest::newRow("rep after the last match") << QStringLiteral("rep") << 0 << 4 << -1;
        QTest::newRow("from a row between") << QStringLiteral("rep") << 0 << 2 << 4;
        QTest::newRow("from the first row") << QStringLiteral("rep") << 0 << 0 << 1;
        QTest::newRow("REP finds report") << QStringLiteral("REP") << 0 << 1 << 4;
        // Without trimming, the blanks and the tab would be part of the text and row 4, whose
        // alias is just "report", would not match.
        QTest::newRow("surrounding spaces are trimmed") << QStringLiteral("  report\t ") << 0 << 1 << 4;
        // Found across the word gap in "Quarterly REPort", so only the ends are trimmed and case
        // is ignored here too.
        QTest::newRow("inner spaces stay") << QStringLiteral("y rep") << 0 << -1 << 1;
        QTest::newRow("file name column") << QStringLiteral("rep") << 1 << -1 << 2;
        QTest::newRow("location column") << QStringLiteral("rep") << 2 << -1 << 0;
        QTest::newRow("insert-time column") << QStringLiteral("2026-02") << 3 << -1 << 3;
        // The same text as in the row above, which found row 3 in the time column; here no alias
        // holds it.
        QTest::newRow("insert time, not in the alias column") << QStringLiteral("2026-02") << 0 << -1 << -1;
        QTest::newRow("comment column") << QStringLiteral("REP") << 4 << -1 << 3;
        QTest::newRow("quotes are plain text") << QStringLiteral("'rep'") << 4 << -1 << 3;
        // The entries run from 0 for the alias to 4 for the comment, so 5 and -1 lie just outside
        // and must find nothing instead of failing.
        QTest::newRow("no entry past the last column") << QStringLiteral("rep") << 5 << -1 << -1;
        QTest::newRow("no entry before the first") << QStringLiteral("rep") << -1 << -1 << -1;
        // The list has five rows, so a selection of 9 leaves none to look at.
        QTest::newRow("selection past the end") << QStringLiteral("rep") << 0 << 9 << -1;
    }

    void findNextInItems()
    {
        QFETCH(QString, text);
        QFETCH(int, entry);
        QFETCH(int, selected);
        QFETCH(int, found);
        ItemListModel items;
        items.setItems(sampleItems(), QStringLiteral("K1_"));
        QCOMPARE(ItemSearch::findInItems(items, text, entry, selected), found);
    }

    void theSequenceWrapsThroughTheCaller()
    {
        ItemListModel items;
        items.setItems(sampleItems(), QStringLiteral("K1_"));
        // The caller selects what is found and, after a miss, the first row, from which the next search
        // goes on.
        int selected = -1;
        // Traced: from -1 the search finds row 1, from 1 it finds row 4, from 4 it misses. The
        // miss puts the selection on row 0, and the fourth search finds row 1 again.
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            const int found = ItemSearch::findInItems(items, QStringLiteral("rep"), 0, selected);
            seen.append(found);
            selected = found < 0 ? 0 : found;
        }
        QCOMPARE(seen, (QList<int>{1, 4, -1, 1}));
    }

    void anEmptyListFindsNothing()
    {
        ItemListModel items;
        QCOMPARE(ItemSearch::findInItems(items, QStringLiteral("rep"), 0, -1), -1);
    }

    // A long list is read with the window answering and the commands held, under a progress whose cancel
    // ends the search with nothing found.
    void aLongSearchLetsTheWindowAnswer_data()
    {
        QTest::addColumn<int>("cancelAfter"); // 0: not cancelled
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("canceled");
        QTest::newRow("found near the end") << 0 << 29000 << false;
        QTest::newRow("cancelled on the way") << 2 << -1 << true;
    }

    void aLongSearchLetsTheWindowAnswer()
    {
        QFETCH(int, cancelAfter);
        QFETCH(int, found);
        QFETCH(bool, canceled);
        QList<ItemRecord> rows;
        // The one match sits at row 29000 of 30000, far enough down that events must be processed
        // before it is reached. It is written "Needle" and searched as "needle".
        for (int n = 0; n < 30000; ++n) {
            const QString number = QString::number(n);
            rows.append({QStringLiteral("K1_"), number + QStringLiteral("#K1_"),
                         n == 29000 ? QStringLiteral("the Needle") : QStringLiteral("hay ") + number,
                         QString(), QString(), QString(), QString()});
        }
        CatalogSession session;
        session.items().setItems(rows, QStringLiteral("K1_"));
        test::FakeBusy busy;
        // Stays true only if the commands were held at each processing of events; one moment
        // without the hold turns it false for good.
        bool heldMeanwhile = true;
        // Counted because heldMeanwhile would also stay true if the callback never ran.
        int events = 0;
        busy.onProcessEvents([&] {
            heldMeanwhile = heldMeanwhile && session.commandsHeld();
            ++events;
        });
        // The cancel comes after the second progress value, which must fall before row 29000 for
        // the search to end with -1.
        if (cancelAfter > 0)
            busy.cancelAfterValues(cancelAfter);

        const ItemSearch::Found result = ItemSearch::findInList(session, QStringLiteral("needle"), 0, -1,
                                                                &busy, QStringLiteral("Quillnest"));

        QCOMPARE(result.row, found);
        QCOMPARE(result.canceled, canceled);
        QVERIFY(events > 0);
        QVERIFY(heldMeanwhile);
        // Hold and progress must both be over, whether the search ended with a match or by the
        // cancel.
        QVERIFY(!session.commandsHeld());
        QVERIFY(!busy.isRunning());
    }

    void findNextInCategories_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selectedKey"); // empty: none selected
        QTest::addColumn<QString>("foundKey");    // empty: not found
        // Added in the order K1_ Reports, K2_ Old reports (below K1_), K3_ Photos, K4_ Report archive,
        // which "Add First Sibling" put first on screen.
        QTest::newRow("from no selection") << QStringLiteral("report") << QString() << QStringLiteral("K1_");
        QTest::newRow("the child next, as added")
            << QStringLiteral("report") << QStringLiteral("K1_") << QStringLiteral("K2_");
        // K4_ stands above K2_ on screen, so a search in screen order would already have passed it
        // and found nothing here.
        QTest::newRow("the first on screen comes last")
            << QStringLiteral("REPORT") << QStringLiteral("K2_") << QStringLiteral("K4_");
        QTest::newRow("past the last") << QStringLiteral("report") << QStringLiteral("K4_") << QString();
        // With its leading space the text fits "Old reports" but not "Reports", which a trimmed
        // search would have found first.
        QTest::newRow("spaces are kept") << QStringLiteral(" report") << QString() << QStringLiteral("K2_");
        // Fits "Report archive", where a space follows the word; "Reports" and "Old reports" go on
        // with an s.
        QTest::newRow("a trailing space is kept")
            << QStringLiteral("report ") << QString() << QStringLiteral("K4_");
        // The selected node need not match itself; it just marks where the search goes on.
        QTest::newRow("from a node between")
            << QStringLiteral("report") << QStringLiteral("K3_") << QStringLiteral("K4_");
        QTest::newRow("no such name") << QStringLiteral("music") << QString() << QString();
    }

    void findNextInCategories()
    {
        QFETCH(QString, text);
        QFETCH(QString, selectedKey);
        QFETCH(QString, foundKey);
        CategoryTreeModel tree;
        const QString top = CategoryTreeModel::topLevelParent();
        QVERIFY(tree.appendNode(top, QStringLiteral("K1_"), QStringLiteral("Reports")).isValid());
        QVERIFY(tree.appendNode(QStringLiteral("K1_"), QStringLiteral("K2_"), QStringLiteral("Old reports"))
                    .isValid());
        QVERIFY(tree.appendNode(top, QStringLiteral("K3_"), QStringLiteral("Photos")).isValid());
        // Added last but put at row 0 of the top level, which makes the order of adding differ
        // from the order on screen. The next check makes sure that it really does.
        QVERIFY(tree.insertNode({}, 0, QStringLiteral("K4_"), QStringLiteral("Report archive ")).isValid());
        QCOMPARE(tree.keyOf(tree.index(0, 0)), QStringLiteral("K4_"));

        // An empty key stands for no selection, and the search then begins with the first node
        // added.
        const QModelIndex found = ItemSearch::findInCategories(tree, text, tree.indexOfKey(selectedKey));
        QCOMPARE(found.isValid() ? tree.keyOf(found) : QString(), foundKey);
    }

    void anEmptyTreeFindsNothing()
    {
        CategoryTreeModel tree;
        QVERIFY(!ItemSearch::findInCategories(tree, QStringLiteral("a"), {}).isValid());
    }
};

QTEST_GUILESS_MAIN(TestItemSearch)
#include "tst_ItemSearch.moc"
