// The wait cursor guard and the scripted busy fake that the long commands' tests stand on.
#include "FakeBusy.h"
#include "platform/WaitCursor.h"

#include <QTest>

using namespace quillnest;
using quillnest::test::FakeBusy;

// Both the guard and the fake are checked through what the fake records: its call list and its
// wait depth.
class TestBusy : public QObject
{
    Q_OBJECT

private slots:
    void guardPairsTheCalls();
    void guardEndsOnAnEarlyReturn();
    void scriptedCancelComesAfterTheValues_data();
    void scriptedCancelComesAfterTheValues();
    void recordsTheRun();
    void processEventsRunsTheScriptedEvent();
};

void TestBusy::guardPairsTheCalls()
{
    FakeBusy busy;
    {
        // The guards need names. An unnamed WaitCursor would be gone at the end of its own
        // statement, and the depth would already be 0 at the check.
        const WaitCursor outer(&busy);
        const WaitCursor inner(&busy);
        QCOMPARE(busy.waitDepth(), 2);
    }
    QCOMPARE(busy.waitDepth(), 0);
    // Nested guards are not folded into one: two levels give two beginWait entries and two endWait
    // entries.
    QCOMPARE(busy.calls(), (QStringList{QStringLiteral("beginWait"), QStringLiteral("beginWait"),
                                        QStringLiteral("endWait"), QStringLiteral("endWait")}));
}

void TestBusy::guardEndsOnAnEarlyReturn()
{
    FakeBusy busy;
    const auto work = [&busy](bool stopEarly) {
        // Built ahead of the branch, so both returns run its destructor.
        const WaitCursor wait(&busy);
        if (stopEarly)
            return 1;
        busy.processEvents();
        return 2;
    };
    QCOMPARE(work(true), 1);
    QCOMPARE(busy.waitDepth(), 0);
    // The same fake serves both runs, so a level left open by the first would still show in the
    // depth after this one.
    QCOMPARE(work(false), 2);
    QCOMPARE(busy.waitDepth(), 0);
}

void TestBusy::scriptedCancelComesAfterTheValues_data()
{
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<int>("stepsDone");
    // With 0 the fake answers canceled at the first question, before a value is set.
    QTest::newRow("before the first step") << 0 << 0;
    QTest::newRow("after the first step") << 1 << 1;
    QTest::newRow("after the third step") << 3 << 3;
}

// A loop as the long commands run it: one step, then ask.
void TestBusy::scriptedCancelComesAfterTheValues()
{
    QFETCH(int, cancelAfter);
    QFETCH(int, stepsDone);
    FakeBusy busy;
    busy.cancelAfterValues(cancelAfter);
    busy.start(QStringLiteral("Copy to"), QStringLiteral("files"), 5);
    int done = 0;
    // With cancelAfter 3 the loop asks, sets 1, asks, sets 2, asks, sets 3, then is told to stop,
    // so done is 3. The bound of 5 ends the loop if the cancel fails to come, and the comparison
    // below then fails.
    while (!busy.wasCanceled() && done < 5)
        busy.setValue(++done);
    QCOMPARE(done, stepsDone);
    QVERIFY(busy.wasCanceled());
    busy.finish();
    // finish() also ends the scripted cancel.
    QVERIFY(!busy.wasCanceled());
}

void TestBusy::recordsTheRun()
{
    FakeBusy busy;
    busy.start(QStringLiteral("Import"), QStringLiteral("first"), 2);
    QVERIFY(busy.isRunning());
    busy.setValue(1);
    busy.setLabelText(QStringLiteral("second"));
    QCOMPARE(busy.title(), QStringLiteral("Import"));
    QCOMPARE(busy.labelText(), QStringLiteral("second"));
    QCOMPARE(busy.maximum(), 2);
    QCOMPARE(busy.value(), 1);
    QVERIFY(!busy.wasCanceled());
    busy.finish();
    QVERIFY(!busy.isRunning());
    // Asking wasCanceled() is itself recorded, while the getters and isRunning() leave no entry.
    // One more question in this test would need one more entry here.
    QCOMPARE(busy.calls(), (QStringList{QStringLiteral("start Import|first|2"), QStringLiteral("setValue 1"),
                                        QStringLiteral("setLabelText second"), QStringLiteral("wasCanceled"),
                                        QStringLiteral("finish")}));
}

void TestBusy::processEventsRunsTheScriptedEvent()
{
    FakeBusy busy;
    int events = 0;
    // The handler stays set after it has run, so two calls count 2.
    busy.onProcessEvents([&events] { ++events; });
    busy.processEvents();
    busy.processEvents();
    QCOMPARE(events, 2);
}

QTEST_APPLESS_MAIN(TestBusy)
#include "tst_Busy.moc"
