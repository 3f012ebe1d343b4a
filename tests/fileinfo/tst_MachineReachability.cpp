/*
 * Checks the reachability answer for machine names separated by semicolons, with a scripted ping
 * and a clock moved by hand, so that neither network nor waiting is involved. Names are worked
 * through in order, the last one decides the result, and the answer of a pinged name is kept for
 * ten seconds. The tests build their own objects, so kept answers do not pass from one test or row
 * to the next.
 */
#include "FakeClock.h"
#include "FakePing.h"
#include "fileinfo/MachineReachability.h"

#include <QTest>

using quillnest::MachineReachability;
using quillnest::test::FakeClock;
using quillnest::test::FakePing;

class TestMachineReachability : public QObject
{
    Q_OBJECT

private slots:
    void oneName_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("answers") << true;
        QTest::newRow("silent") << false;
    }
    void oneName()
    {
        QFETCH(bool, answers);
        FakePing ping;
        FakeClock clock;
        MachineReachability reachability(ping, clock);
        ping.expect(QStringLiteral("fileserver"), answers);
        QCOMPARE(reachability.IsMachineReachable(QStringLiteral("fileserver")), answers);
        QCOMPARE(ping.pinged(), QStringList{QStringLiteral("fileserver")});
    }

    void everyNameIsPingedAndTheLastAnswers_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::newRow("first answers, second silent") << true << false;
        QTest::newRow("first silent, second answers") << false << true;
    }
    void everyNameIsPingedAndTheLastAnswers()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);
        FakePing ping;
        FakeClock clock;
        MachineReachability reachability(ping, clock);
        ping.expect(QStringLiteral("alpha"), first);
        ping.expect(QStringLiteral("beta"), second);
        // The result is beta's alone, neither any nor all of the answers: true then false gives
        // false, false then true gives true.
        QCOMPARE(reachability.IsMachineReachable(QStringLiteral("alpha;beta")), second);
        QCOMPARE(ping.pinged(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    }

    // Each row is answered false without a ping; the fake fails any ping nobody scripted.
    void namesNeverPinged_data()
    {
        QTest::addColumn<QString>("names");
        QTest::newRow("empty argument") << "";
        // A ping program would read a name with a leading dash as an option, so such a name counts
        // as silent.
        QTest::newRow("option-like name") << "-rf";
        QTest::newRow("option with value") << "-c;-w";
        // Two separators make three empty names, which leaves nothing to ping.
        QTest::newRow("empty names") << ";;";
    }
    void namesNeverPinged()
    {
        QFETCH(QString, names);
        FakePing ping;
        FakeClock clock;
        MachineReachability reachability(ping, clock);
        QVERIFY(!reachability.IsMachineReachable(names));
        QVERIFY(ping.pinged().isEmpty());
    }

    void lastNameDecidesEvenWhenNotPinged()
    {
        FakePing ping;
        FakeClock clock;
        MachineReachability reachability(ping, clock);
        ping.expect(QStringLiteral("alpha"), true);
        // The separator at the end makes an empty last name: alpha is pinged and answers, yet the
        // result is false.
        QVERIFY(!reachability.IsMachineReachable(QStringLiteral("alpha;")));
        // A different name is needed here, because alpha's answer is still kept and would not be
        // pinged again.
        ping.expect(QStringLiteral("beta"), true);
        QVERIFY(!reachability.IsMachineReachable(QStringLiteral("beta;-rf")));
        QCOMPARE(ping.pinged(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    }

    void answerIsKeptForTenSeconds()
    {
        FakePing ping;
        FakeClock clock;
        MachineReachability reachability(ping, clock);
        ping.expect(QStringLiteral("alpha"), true);
        ping.expect(QStringLiteral("beta"), true);
        // Answers are kept by name, not by the whole argument, so the single names below find
        // them.
        QVERIFY(reachability.IsMachineReachable(QStringLiteral("alpha;beta")));

        clock.advanceMs(9999);
        // Both answers are still fresh: no ping.
        QVERIFY(reachability.IsMachineReachable(QStringLiteral("beta")));
        QVERIFY(reachability.IsMachineReachable(QStringLiteral("alpha")));
        QCOMPARE(ping.pinged().size(), 2);

        // 9999 + 1 = 10000 ms: an answer of exactly ten seconds is no longer fresh.
        clock.advanceMs(1);
        ping.expect(QStringLiteral("alpha"), false);
        QVERIFY(!reachability.IsMachineReachable(QStringLiteral("alpha")));
        // The new answer is kept in turn.
        clock.advanceMs(5000);
        // A silent answer is kept like a positive one, and its time counts from the new ping: it
        // is 5000 ms old here, though 15000 ms have passed since the first.
        QVERIFY(!reachability.IsMachineReachable(QStringLiteral("alpha")));
        QCOMPARE(ping.pinged().size(), 3);
    }

    void clockSetBackAsksAgain()
    {
        FakePing ping;
        FakeClock clock;
        MachineReachability reachability(ping, clock);
        ping.expect(QStringLiteral("alpha"), true);
        QVERIFY(reachability.IsMachineReachable(QStringLiteral("alpha")));
        // The kept answer now has an age of -60000 ms, which a bare test for less than 10000 would
        // take as fresh.
        clock.advanceMs(-60000);
        ping.expect(QStringLiteral("alpha"), false);
        QVERIFY(!reachability.IsMachineReachable(QStringLiteral("alpha")));
    }
};

QTEST_APPLESS_MAIN(TestMachineReachability)
#include "tst_MachineReachability.moc"
