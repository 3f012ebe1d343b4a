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
