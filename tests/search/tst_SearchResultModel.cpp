#include "CatalogFixture.h"
#include "FakeBusy.h"
#include "search/SearchResultModel.h"
#include "storage/CatalogBatch.h"

#include <QTest>

using namespace quillnest;
using namespace quillnest::test;

// Many results are sorted beside the window's thread: a progress, the commands held meanwhile, and a cancel
// that leaves the order as it was. (A few are sorted at once; the window's tests sort those.)
class tst_SearchResultModel : public QObject
{
    Q_OBJECT
private slots:
    void manyResultsSortUnderProgress();
};

void tst_SearchResultModel::manyResultsSortUnderProgress()
{
    CatalogFixture fixture;
    fixture.session.tree().appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("k1"),
                                      QStringLiteral("All"));
    constexpr int kItems = 100100;
    {
        CatalogDatabase catalog = fixture.open();
        CatalogBatch batch(catalog);
        // Aliases falling as the rows rise: an ascending sort turns the list around.
        for (int n = 0; n < kItems; ++n) {
            const QString number = QStringLiteral("%1").arg(kItems - n, 6, 10, QLatin1Char('0'));
            QVERIFY(catalog.insertItem({QStringLiteral("k1"), QString::number(n) + QStringLiteral("#k1"),
                                        QStringLiteral("Bulk ") + number, number,
                                        QStringLiteral("/b/") + number, QStringLiteral("t"), QString()}));
        }
    }
    SearchResultModel results(fixture.session);
    FakeBusy& busy = fixture.fakes.busy;
    results.setBusy(&busy, QStringLiteral("Quillnest"));
    results.search(QStringLiteral("bulk"));
    QTRY_VERIFY_WITH_TIMEOUT(!results.isWaiting(), 60000);
    QCOMPARE(results.rowCount(), kItems);
    const auto aliasAt = [&](int row) {
        return results.index(row, SearchResultModel::AliasColumn).data().toString();
    };
    QCOMPARE(aliasAt(0), QStringLiteral("Bulk 100100"));

    bool heldWhileSorting = false;
    busy.onProcessEvents([&] { heldWhileSorting = fixture.session.commandsHeld(); });
    results.sort(SearchResultModel::AliasColumn, Qt::AscendingOrder);
    QVERIFY(busy.calls().contains(QStringLiteral("start Quillnest||0")));
    QVERIFY(heldWhileSorting);
    QVERIFY(!fixture.session.commandsHeld());
    QCOMPARE(aliasAt(0), QStringLiteral("Bulk 000001"));
    QCOMPARE(aliasAt(kItems - 1), QStringLiteral("Bulk 100100"));

    busy.cancelAfterValues(0);
    results.sort(SearchResultModel::LocalFileColumn, Qt::DescendingOrder);
    QCOMPARE(aliasAt(0), QStringLiteral("Bulk 000001"));
    QCOMPARE(results.sortColumn(), int(SearchResultModel::AliasColumn));
}

QTEST_GUILESS_MAIN(tst_SearchResultModel)
#include "tst_SearchResultModel.moc"
