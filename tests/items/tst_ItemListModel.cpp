#include "items/ItemListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillnest;

class TestItemListModel : public QObject
{
    Q_OBJECT

private:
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

private slots:
    void rowsShowTheItemTextsInColumnOrder()
    {
        ItemListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems({item(1), item(2)});
        model.appendItem(item(3));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 6);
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
        QTest::newRow("one run") << QList<int>{2, 1} << 5 << QList<int>{0, 3, 4};
        QTest::newRow("scattered, twice and out of range")
            << QList<int>{4, 0, 2, 2, 9, -1} << 5 << QList<int>{1, 3};
        QTest::newRow("nothing") << QList<int>{} << 3 << QList<int>{0, 1, 2};
        // More runs than are removed one by one: the list is rebuilt in one pass.
        QList<int> even;
        QList<int> odd;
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
        for (int n = 0; n < rows; ++n)
            items << item(n);
        model.setItems(items, QStringLiteral("K_"));
        model.removeItemRows(removed);
        QList<ItemRecord> expected;
        for (int n : std::as_const(left))
            expected << item(n);
        QCOMPARE(model.items(), expected);
        QCOMPARE(model.listedCategory(), QStringLiteral("K_"));
    }

    void rowsAreFoundAndReplacedByIdentifier()
    {
        ItemListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems({item(1), item(2), item(3)});
        QCOMPARE(model.rowOf(QStringLiteral("2#K_")), 1);
        QCOMPARE(model.rowOf(QStringLiteral("2#K_"), 1), 1);
        // A stale hint still finds the row.
        QCOMPARE(model.rowOf(QStringLiteral("3#K_"), 0), 2);
        QCOMPARE(model.rowOf(QStringLiteral("9#K_"), 7), -1);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        ItemRecord edited = item(7);
        model.setItem(1, edited);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().column(), ItemListModel::kColumnCount - 1);
        // The row stays the item it was.
        edited.FileIndex = QStringLiteral("2#K_");
        QCOMPARE(model.item(1), edited);
        QCOMPARE(model.item(0), item(1));
        model.setItem(3, item(8));
        QCOMPARE(model.rowCount(), 3);
    }

    void headersCanBeTranslated()
    {
        ItemListModel model;
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Comment"));
        QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
        QVERIFY(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("别名"), Qt::DisplayRole));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("别名"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!model.setHeaderData(6, Qt::Horizontal, QStringLiteral("x")));
        QVERIFY(!model.setHeaderData(1, Qt::Vertical, QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(TestItemListModel)
#include "tst_ItemListModel.moc"
