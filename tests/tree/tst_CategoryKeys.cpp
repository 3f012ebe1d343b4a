/*
 * Tests how category keys are built and handed out. A key is a year letter, a random part, then
 * month, day, hour, minute and second in two digits, a second random part and an underscore; the
 * data-driven tests pin that format down with no clock or generator involved. The later tests give
 * the fake platform a time and a queue of random numbers, let GetNextKey() draw two numbers per
 * attempt, and use an in-memory tree to decide whether a key is taken.
 */
#include "FakePlatform.h"
#include "startup/AppContext.h"
#include "tree/CategoryKeys.h"
#include "tree/CategoryTreeModel.h"

#include <QTest>

using namespace quillnest;

class TestCategoryKeys : public QObject
{
    Q_OBJECT

private slots:
    void keyShape_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("key");
        const QDateTime march2026(QDate(2026, 3, 4), QTime(15, 9, 26));
        QTest::newRow("2026 is S, zero is 0001")
            << march2026 << 0.0 << 0.5 << QStringLiteral("S000103041509265001_");
        // The random parts are cut, not rounded: 0.12345 gives 1234.5 + 1, so 1235, and 0.00009
        // gives 1.9, so 1, padded to 0001. The letter moves on by one a year, so 2010 is C and
        // 2026, sixteen years later, is S.
        QTest::newRow("2010 is C, 24-hour clock")
            << QDateTime(QDate(2010, 12, 31), QTime(23, 59, 58)) << 0.12345 << 0.00009
            << QStringLiteral("C123512312359580001_");
        QTest::newRow("2033 is Z, midnight") << QDateTime(QDate(2033, 1, 9), QTime(0, 0, 7)) << 0.0999
                                             << 0.4321 << QStringLiteral("Z100001090000074322_");
        QTest::newRow("10000 keeps five digits")
            << march2026 << 0.99995 << 0.25 << QStringLiteral("S1000003041509262501_");
        QTest::newRow("both parts 10000") << march2026 << 0.99999 << 0.99999
                                          << QStringLiteral("S100000304150926"
                                                            "10000_");
    }

    void keyShape()
    {
        QFETCH(QDateTime, when);
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(QString, key);
        const QString made = CategoryKeys::keyOf(when, first, second);
        QCOMPARE(made, key);
        // Twenty characters with two four-digit parts, and one more for a part that reaches 10000.
        QVERIFY(made.size() >= 20 && made.size() <= 22);
    }

    void randomPartIsSinglePrecisionWithin1To10000_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("part");
        QTest::newRow("0") << 0.0 << 1;
        QTest::newRow("just below a step") << 0.00009999 << 1;
        QTest::newRow("a step") << 0.0001 << 2;
        QTest::newRow("half") << 0.5 << 5001;
        QTest::newRow("largest step") << 0.9999 << 10000;
        // 0.99999999 is 1 in single precision; the part must not become 10001.
        QTest::newRow("rounds up to 1 in float") << 0.99999999 << 10000;
        // 0.0012 * 10000 + 1 is 12.99... in double precision but 13 in single precision.
        QTest::newRow("float, not double") << 0.0012 << 13;
    }

    void randomPartIsSinglePrecisionWithin1To10000()
    {
        QFETCH(double, r);
        QFETCH(int, part);
        QCOMPARE(CategoryKeys::randomPart(r), part);
    }

    void getNextKeySeedsOnceAndUsesTheClock()
    {
        test::FakePlatform fakes;
        fakes.clock.set(QDateTime(QDate(2026, 11, 2), QTime(8, 7, 6)));
        AppContext ctx;
        ctx.platform = fakes.platform();
        CategoryTreeModel tree;
        CategoryKeys keys;
        QVERIFY(!keys.isSeeded());
        // The numbers are used in pairs: 0.0012 and 0.9 become 0013 and 9001 around 1102080706,
        // and 0.5 and 0.25 become 5001 and 2501 one second later.
        fakes.random.expect({0.0012, 0.9, 0.5, 0.25});
        QCOMPARE(keys.GetNextKey(ctx, tree), QStringLiteral("S001311020807069001_"));
        QVERIFY(keys.isSeeded());
        fakes.clock.advanceMs(1000);
        QCOMPARE(keys.GetNextKey(ctx, tree), QStringLiteral("S500111020807072501_"));
        QCOMPARE(fakes.random.timesSeeded(), 1);
    }

    void aKeyTheTreeHoldsIsRetried()
    {
        test::FakePlatform fakes;
        AppContext ctx;
        ctx.platform = fakes.platform();
        CategoryTreeModel tree;
        const QDateTime now = fakes.clock.now();
        const QString taken = CategoryKeys::keyOf(now, 0.1, 0.2);
        QVERIFY(tree.insertNode({}, -1, taken, QStringLiteral("taken")).isValid());
        CategoryKeys keys;
        // The clock stands still here, so the first two pairs rebuild the taken key and the third
        // pair gives a free one.
        fakes.random.expect({0.1, 0.2, 0.1, 0.2, 0.3, 0.4});
        QCOMPARE(keys.GetNextKey(ctx, tree), CategoryKeys::keyOf(now, 0.3, 0.4));
    }

    void pastTheBoundTheErrorBoxAndNoKey()
    {
        test::FakePlatform fakes;
        AppContext ctx;
        ctx.platform = fakes.platform();
        CategoryTreeModel tree;
        QVERIFY(tree.insertNode({}, -1, CategoryKeys::keyOf(fakes.clock.now(), 0.1, 0.2), QStringLiteral("x"))
                    .isValid());
        CategoryKeys keys;
        // One pair for each allowed attempt, and each pair makes the key the tree already holds.
        for (int attempt = 0; attempt < CategoryKeys::kAttempts; ++attempt)
            fakes.random.expect({0.1, 0.2});
        fakes.messageBox.expect(MessageBox::Ok);
        // An empty key is the sign of failure, so a caller has to check for it before adding a
        // node.
        QCOMPARE(keys.GetNextKey(ctx, tree), QString());
        QCOMPARE(fakes.messageBox.shown().size(), 1);
        QCOMPARE(fakes.messageBox.last().text, QStringLiteral("5"));
        QCOMPARE(fakes.messageBox.last().style, 0);
        QCOMPARE(fakes.messageBox.last().title, QStringLiteral("GetNextKey_Error"));
    }
};

QTEST_GUILESS_MAIN(TestCategoryKeys)
#include "tst_CategoryKeys.moc"
