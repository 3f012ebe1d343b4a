/*
 * Tests the tree model behind the categories: adding, renaming, moving, removing, loading and
 * reading back. A node is found by its unique key, and the model keeps two orders side by side:
 * display order, which rowsDepthFirst() walks, and collection order, the order in which nodes were
 * added. Tests usually build a small tree, spy on the model's signals, make one change and compare
 * keys or rows. Refused changes must emit nothing and leave the tree as it was. Indexes are mostly
 * looked up again by key, since a structural change can make an old one stale.
 */
#include "tree/CategoryTreeModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillnest;

namespace {

// The first field stays 0, as it does in the rows that rowsDepthFirst() gives, so rows made here
// can be compared with those directly. The texts are read as UTF-8, which the Chinese names below
// need.
TreeRow row(const char* parent, const char* key, const char* text)
{
    return TreeRow{0, QString::fromUtf8(parent), QString::fromUtf8(key), QString::fromUtf8(text)};
}

// One level only, in display order; the default parent, an invalid index, stands for the top
// level.
QStringList keysOf(const CategoryTreeModel& model, const QModelIndex& parent = {})
{
    QStringList keys;
    for (int r = 0; r < model.rowCount(parent); ++r)
        keys.append(model.keyOf(model.index(r, 0, parent)));
    return keys;
}

// Crosses all levels in the order the nodes were added, which is why a move must not change this
// list while a removal shortens it.
QStringList collectionKeys(const CategoryTreeModel& model)
{
    QStringList keys;
    for (const QModelIndex& node : model.nodesInCollectionOrder())
        keys.append(model.keyOf(node));
    return keys;
}

// Two top-level categories with two levels below each, added out of display order so that the depth-first
// rows cannot come out right by following the order of the adds.
void buildTwoRoots(CategoryTreeModel& model)
{
    // A failed QVERIFY here returns from this helper alone, so the calling test goes on and fails
    // later on its own comparisons.
    QVERIFY(model.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("B"), QStringLiteral("Bee"))
                .isValid());
    // Row 0 puts A before B on screen, although B was added first. The collection order of the
    // finished tree is B, A, A2, B1, A1, B11, A11, A21.
    QVERIFY(model.insertNode({}, 0, QStringLiteral("A"), QStringLiteral("Ay")).isValid());
    QVERIFY(model.appendNode(QStringLiteral("A"), QStringLiteral("A2"), QStringLiteral("Ay two")).isValid());
    QVERIFY(model.appendNode(QStringLiteral("B"), QStringLiteral("B1"), QStringLiteral("Bee one")).isValid());
    QVERIFY(model
                .insertNode(model.indexOfKey(QStringLiteral("A")), 0, QStringLiteral("A1"),
                            QStringLiteral("Ay one"))
                .isValid());
    QVERIFY(model.appendNode(QStringLiteral("B1"), QStringLiteral("B11"), QStringLiteral("Bee one one"))
                .isValid());
    QVERIFY(model.appendNode(QStringLiteral("A1"), QStringLiteral("A11"), QStringLiteral("Ay one one"))
                .isValid());
    QVERIFY(model.appendNode(QStringLiteral("A2"), QStringLiteral("A21"), QStringLiteral("Ay two one"))
                .isValid());
}

// What buildTwoRoots() must come out as. A parent's row stands before the rows of its children,
// which loadRows() also needs in order to accept the list.
const QList<TreeRow> kTwoRootsDepthFirst{
    row("0_", "A", "Ay"),      row("A", "A1", "Ay one"),        row("A1", "A11", "Ay one one"),
    row("A", "A2", "Ay two"),  row("A2", "A21", "Ay two one"),  row("0_", "B", "Bee"),
    row("B", "B1", "Bee one"), row("B1", "B11", "Bee one one"),
};

} // namespace

class TestCategoryTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeDepthFirstInDisplayOrderAndLoadBack()
    {
        CategoryTreeModel model;
        // The tester listens to the model's signals and checks rows, parents and counts after each
        // change, reporting a breach as a test failure. It is declared after the model so that it
        // is destroyed before it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        buildTwoRoots(model);
        QCOMPARE(model.nodeCount(), 8);
        QCOMPARE(model.rowsDepthFirst(), kTwoRootsDepthFirst);

        CategoryTreeModel loaded;
        QAbstractItemModelTester loadedTester(&loaded,
                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Saving and loading must be a round trip: the rows that one tree gives rebuild the same
        // tree in another.
        QVERIFY(loaded.loadRows(kTwoRootsDepthFirst).ok());
        QCOMPARE(loaded.rowsDepthFirst(), kTwoRootsDepthFirst);
        QCOMPARE(keysOf(loaded), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(keysOf(loaded, loaded.indexOfKey(QStringLiteral("A"))),
                 (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        // A load adds in read order, which is then the collection's order.
        QStringList readOrder;
        for (const TreeRow& r : kTwoRootsDepthFirst)
            readOrder.append(r.key);
        QCOMPARE(collectionKeys(loaded), readOrder);
    }

    void emptyTreeHasNoRows()
    {
        CategoryTreeModel model;
        QVERIFY(model.isEmpty());
        QVERIFY(model.rowsDepthFirst().isEmpty());
        // No rows at all is a valid tree, not an error.
        QVERIFY(model.loadRows({}).ok());
        QVERIFY(model.isEmpty());
        // The hidden header has nothing for a screen reader to read out.
        QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
    }

    void insertPositions_data()
    {
        QTest::addColumn<bool>("underParent");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        const QString n = QStringLiteral("N"), x = QStringLiteral("X"), y = QStringLiteral("Y");
        // The same five positions are tried at the top level and below a parent, because the two
        // cases start from different parent indexes. The prefix keeps the test names apart.
        for (const bool underParent : {false, true}) {
            const QByteArray where = underParent ? "child " : "top ";
            QTest::newRow(where + "first") << underParent << 0 << QStringList{n, x, y};
            QTest::newRow(where + "between") << underParent << 1 << QStringList{x, n, y};
            QTest::newRow(where + "end") << underParent << 2 << QStringList{x, y, n};
            QTest::newRow(where + "-1 is last") << underParent << -1 << QStringList{x, y, n};
            // A row beyond the two existing children is brought back to the end instead of being
            // refused: 7 ends up as 2.
            QTest::newRow(where + "past the end is last") << underParent << 7 << QStringList{x, y, n};
        }
    }

    void insertPositions()
    {
        QFETCH(bool, underParent);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QModelIndex parent;
        if (underParent)
            parent = model.insertNode({}, -1, QStringLiteral("P"), QStringLiteral("parent"));
        model.insertNode(parent, -1, QStringLiteral("X"), QStringLiteral("x"));
        model.insertNode(parent, -1, QStringLiteral("Y"), QStringLiteral("y"));
        // The spy starts after the set-up, so the parent, X and Y are not counted and exactly one
        // signal is left for N.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        const QModelIndex added = model.insertNode(parent, row, QStringLiteral("N"), QStringLiteral("new"));
        QVERIFY(added.isValid());
        QCOMPARE(added.parent(), parent);
        QCOMPARE(model.keyOf(added), QStringLiteral("N"));
        QCOMPARE(keysOf(model, parent), expected);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][0].value<QModelIndex>(), parent);
        // First and last row of the signal are both the row the node really got, not the one asked
        // for: -1 and 7 are both reported as 2.
        QCOMPARE(inserted[0][1].toInt(), added.row());
        QCOMPARE(inserted[0][2].toInt(), added.row());
    }

    void nodeDataAndRename()
    {
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex node =
            model.insertNode({}, -1, QStringLiteral("K1_"), QStringLiteral("New Category "));
        QCOMPARE(model.data(node, Qt::DisplayRole).toString(), QStringLiteral("New Category "));
        QCOMPARE(model.data(node, Qt::EditRole).toString(), QStringLiteral("New Category "));
        QCOMPARE(model.data(node, CategoryTreeModel::KeyRole).toString(), QStringLiteral("K1_"));
        QCOMPARE(model.data(node, CategoryTreeModel::ImageRole).toInt(), 1);
        QCOMPARE(model.data(node, CategoryTreeModel::SelectedImageRole).toInt(), 2);
        QVERIFY(model.flags(node).testFlag(Qt::ItemIsEditable));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Outer spaces, quotes, a backslash and non-Latin text all survive a rename unchanged.
        QVERIFY(model.setData(node, QStringLiteral("  书 \"a\\b\"  ")));
        QCOMPARE(model.textOf(node), QStringLiteral("  书 \"a\\b\"  "));
        QCOMPARE(changed.size(), 1);
        // The key is read-only through setData(). The model finds nodes by key, so a key changed
        // from outside would break that lookup.
        QVERIFY(!model.setData(node, QStringLiteral("x"), CategoryTreeModel::KeyRole));
        QCOMPARE(model.keyOf(node), QStringLiteral("K1_"));
    }

    void keysAreUnique()
    {
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex a = model.insertNode({}, -1, QStringLiteral("A"), QStringLiteral("a"));
        model.appendNode(QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("a1"));
        // Watches the signal sent before an insertion. A refusal has to be decided ahead of it,
        // because a view that has been told of a coming row expects that row to arrive.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsAboutToBeInserted);

        QVERIFY(!model.insertNode({}, -1, QStringLiteral("A"), QStringLiteral("again")).isValid());
        // Uniqueness spans the whole tree and not just one level: A1 is refused under A where it
        // already is, and the next call refuses A below itself.
        QVERIFY(!model.insertNode(a, 0, QStringLiteral("A1"), QStringLiteral("again")).isValid());
        QVERIFY(
            !model.appendNode(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("again")).isValid());
        // An empty key could not be told from no key in a lookup, and the top-level mark names the
        // parent of top-level rows, so a node with that key would make the parent field ambiguous.
        QVERIFY(!model.insertNode({}, -1, QString(), QStringLiteral("no key")).isValid());
        QVERIFY(
            !model.insertNode({}, -1, CategoryTreeModel::topLevelParent(), QStringLiteral("mark")).isValid());
        // An unknown parent key is refused; the node does not fall back to the top level.
        QVERIFY(
            !model.appendNode(QStringLiteral("nope"), QStringLiteral("C"), QStringLiteral("c")).isValid());
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(model.nodeCount(), 2);
        QCOMPARE(model.textOf(a), QStringLiteral("a"));
        QVERIFY(model.containsKey(QStringLiteral("A1")));
        QVERIFY(!model.containsKey(QStringLiteral("C")));
        QVERIFY(!model.indexOfKey(QStringLiteral("C")).isValid());
        // The index taken before the refused calls still compares equal, since A was neither moved
        // nor replaced.
        QCOMPARE(model.indexOfKey(QStringLiteral("A")), a);
    }

    // A tree loaded in part would be saved back and lose the rest: rows that do not make a whole tree are
    // refused, and the tree shown stays.
    void loadRowsRefusesATreeThatWouldNotLoadWhole_data()
    {
        QTest::addColumn<QList<TreeRow>>("rows");
        // Z is nowhere in the list, so Z1 has no place. The good row after it shows that loading
        // does not just skip the bad one.
        QTest::newRow("missing parent") << QList<TreeRow>{row("0_", "A", "a"), row("A", "A1", "a1"),
                                                          row("Z", "Z1", "orphan"), row("A", "A2", "after")};
        // B does exist, but further down. Rows are taken in order, so a parent must already have
        // been read.
        QTest::newRow("child before its parent")
            << QList<TreeRow>{row("0_", "A", "a"), row("B", "B1", "b1"), row("0_", "B", "b")};
        // The second A sits below B, which makes no difference because keys are unique across the
        // tree.
        QTest::newRow("duplicate key under another parent") << QList<TreeRow>{
            row("0_", "A", "a"), row("0_", "B", "b"), row("B", "A", "dup"), row("B", "B1", "after")};
        // Keys are compared after trimming, so " A " becomes "A" and collides with the first row.
        QTest::newRow("key equal after trimming")
            << QList<TreeRow>{row("0_", "A", "a"), row("0_", " A ", "dup")};
        // Two spaces trim to nothing, which leaves the row without a key.
        QTest::newRow("empty key") << QList<TreeRow>{row("0_", "A", "a"), row("0_", "  ", "blank")};
        // The leading space is trimmed before the comparison, so " 0_" counts as the mark itself.
        QTest::newRow("top-level mark as a key")
            << QList<TreeRow>{row("0_", "A", "a"), row("0_", " 0_", "mark"), row("0_", "B", "b")};
        QTest::newRow("bad first row") << QList<TreeRow>{row("X", "A", "a")};
    }

    void loadRowsRefusesATreeThatWouldNotLoadWhole()
    {
        QFETCH(QList<TreeRow>, rows);
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // An older node shows whether a refused load has touched what was there.
        model.insertNode({}, -1, QStringLiteral("OLD"), QStringLiteral("kept"));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        const Status loaded = model.loadRows(rows);
        QCOMPARE(loaded.error().number(), qint64(Error::NotACatalog));
        // The model and TreeRowRule::check() must refuse for the same reason in the same words, so
        // a caller can check rows beforehand and get the answer that a load would give.
        QCOMPARE(TreeRowRule::check(rows).error().description(), loaded.error().description());
        QCOMPARE(collectionKeys(model), QStringList{QStringLiteral("OLD")});
        // No reset means that the rows were checked before the model began to replace anything;
        // views keep their selection and expanded nodes.
        QCOMPARE(resets.size(), 0);
    }

    void loadRowsTrimsKeysAndNames()
    {
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The parent field is trimmed as well as the key: "A  " has to find the node stored from "
        // A ". The space inside the second name stays.
        const QList<TreeRow> rows{row(" 0_ ", " A ", "  New Category "), row("A  ", "\tB", " 分类 b ")};
        QVERIFY(model.loadRows(rows).ok());
        QCOMPARE(model.rowsDepthFirst(),
                 (QList<TreeRow>{row("0_", "A", "New Category"), row("A", "B", "分类 b")}));
    }

    void pathJoinsNamesWithBackslash()
    {
        CategoryTreeModel model;
        (void)model.loadRows({row("0_", "A", "Top"), row("A", "B", "Mid dle"), row("B", "C", "a\\b"),
                              row("0_", "D", "Other")});
        // A backslash inside a name is not escaped, so the three names Top, Mid dle and a\b read
        // like four. The path is fit for showing but cannot be split back into names.
        QCOMPARE(model.pathOf(model.indexOfKey(QStringLiteral("C"))), QStringLiteral("Top\\Mid dle\\a\\b"));
        QCOMPARE(model.pathOf(model.indexOfKey(QStringLiteral("A"))), QStringLiteral("Top"));
        // An invalid index, the invisible root, has an empty path.
        QCOMPARE(model.pathOf({}), QString());
    }

    void moveRefusals_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("target");
        QTest::newRow("onto itself") << QStringLiteral("A") << QStringLiteral("A");
        // A node moved below its own descendant would cut its whole subtree off from the root, so
        // the target's ancestors matter at any depth, not just its direct parent.
        QTest::newRow("onto its child") << QStringLiteral("A") << QStringLiteral("A1");
        QTest::newRow("onto its grandchild") << QStringLiteral("A") << QStringLiteral("A11");
        QTest::newRow("inner onto itself") << QStringLiteral("A1") << QStringLiteral("A1");
        // An empty key finds no node, so the lookup gives an invalid index. moveNode() does not
        // read that as the top level, which means a node cannot be moved there this way.
        QTest::newRow("no target") << QStringLiteral("A") << QString();
        QTest::newRow("no node") << QString() << QStringLiteral("B");
    }

    void moveRefusals()
    {
        QFETCH(QString, node);
        QFETCH(QString, target);
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        buildTwoRoots(model);
        QSignalSpy moving(&model, &QAbstractItemModel::rowsAboutToBeMoved);
        QVERIFY(!model.moveNode(model.indexOfKey(node), model.indexOfKey(target)));
        // As with insertions, a refusal must come before the signal that announces the change.
        QCOMPARE(moving.size(), 0);
        QCOMPARE(model.rowsDepthFirst(), kTwoRootsDepthFirst);
    }

    void moveMakesTheLastChildAndKeepsKeysAndCollectionOrder()
    {
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        buildTwoRoots(model);
        const QStringList collectionBefore = collectionKeys(model);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

        // B1 already has the child B11, so A1 lands behind it and brings A11 along. One signal
        // covers the subtree, because the children keep their row and parent.
        QVERIFY(
            model.moveNode(model.indexOfKey(QStringLiteral("A1")), model.indexOfKey(QStringLiteral("B1"))));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(
            model.rowsDepthFirst(),
            (QList<TreeRow>{row("0_", "A", "Ay"), row("A", "A2", "Ay two"), row("A2", "A21", "Ay two one"),
                            row("0_", "B", "Bee"), row("B", "B1", "Bee one"), row("B1", "B11", "Bee one one"),
                            row("B1", "A1", "Ay one"), row("A1", "A11", "Ay one one")}));
        QCOMPARE(model.pathOf(model.indexOfKey(QStringLiteral("A11"))),
                 QStringLiteral("Bee\\Bee one\\Ay one\\Ay one one"));
        // Moving changes the place on screen but not the order of adding.
        QCOMPARE(collectionKeys(model), collectionBefore);

        // A top-level node moves below another; a node that is already the last child stays, and says so.
        QVERIFY(
            model.moveNode(model.indexOfKey(QStringLiteral("B")), model.indexOfKey(QStringLiteral("A21"))));
        // B went below A21 with everything under it, leaving A as the only top-level node.
        QCOMPARE(keysOf(model), QStringList{QStringLiteral("A")});
        // A1 left earlier, so A2 is the last child of A already. The call returns true although
        // there is nothing to do; false is kept for moves that are not allowed.
        QVERIFY(
            model.moveNode(model.indexOfKey(QStringLiteral("A2")), model.indexOfKey(QStringLiteral("A"))));
        QCOMPARE(model.pathOf(model.indexOfKey(QStringLiteral("A11"))),
                 QStringLiteral("Ay\\Ay two\\Ay two one\\Bee\\Bee one\\Ay one\\Ay one one"));
        QCOMPARE(model.nodeCount(), 8);
    }

    void removeTakesTheWholeSubtree()
    {
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        buildTwoRoots(model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QVERIFY(model.removeNode(model.indexOfKey(QStringLiteral("A"))));
        // Five nodes go but one signal is sent, for row 0 of the top level. Views drop the
        // descendants along with the row, so 8 - 5 = 3 nodes remain.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed[0][0].value<QModelIndex>(), QModelIndex());
        QCOMPARE(removed[0][1].toInt(), 0);
        QCOMPARE(model.nodeCount(), 3);
        for (const char* gone : {"A", "A1", "A11", "A2", "A21"})
            QVERIFY2(!model.containsKey(QString::fromUtf8(gone)), gone);
        QCOMPARE(model.rowsDepthFirst(), (QList<TreeRow>{row("0_", "B", "Bee"), row("B", "B1", "Bee one"),
                                                         row("B1", "B11", "Bee one one")}));
        QCOMPARE(collectionKeys(model),
                 (QStringList{QStringLiteral("B"), QStringLiteral("B1"), QStringLiteral("B11")}));
        // A removed key is free again.
        QVERIFY(
            model.appendNode(QStringLiteral("B11"), QStringLiteral("A1"), QStringLiteral("back")).isValid());
        // The reused key takes a new place at the end and does not get back the one A1 had before.
        QCOMPARE(collectionKeys(model).constLast(), QStringLiteral("A1"));
        // An invalid index removes nothing, and above all not the whole tree.
        QVERIFY(!model.removeNode({}));
    }

    void collectionOrderSurvivesManyRemovals()
    {
        CategoryTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList expected;
        for (int n = 0; n < 40; ++n) {
            const QString key = QStringLiteral("K%1").arg(n);
            // Every new node goes first, so display order is the reverse of the collection's.
            QVERIFY(model.insertNode({}, 0, key, key).isValid());
            expected.append(key);
        }
        // Two of every three go, enough for the collection to drop the places of removed nodes.
        for (int n = 0; n < 40; ++n) {
            // K1, K4 and so on up to K37 stay, 13 of the 40 nodes. The comparison after every
            // single removal catches an order that breaks at the moment the collection is
            // compacted.
            if (n % 3 == 1)
                continue;
            QVERIFY(model.removeNode(model.indexOfKey(QStringLiteral("K%1").arg(n))));
            expected.removeOne(QStringLiteral("K%1").arg(n));
            QCOMPARE(collectionKeys(model), expected);
        }
        // Second on screen, between K37 and K34, but last in the collection: new nodes must still
        // be appended correctly after the compaction.
        QVERIFY(model.insertNode({}, 1, QStringLiteral("LATE"), QStringLiteral("late")).isValid());
        expected.append(QStringLiteral("LATE"));
        QCOMPARE(collectionKeys(model), expected);
        QCOMPARE(model.nodeCount(), expected.size());
        // Clearing must empty the display tree and the collection together.
        model.clear();
        QVERIFY(model.isEmpty());
        QVERIFY(model.nodesInCollectionOrder().isEmpty());
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCategoryTreeModel)
#include "tst_CategoryTreeModel.moc"
