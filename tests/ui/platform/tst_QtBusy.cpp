// The busy seam on Qt, offscreen: the override cursor stack, the progress dialog's settings and its Cancel.
#include "platform/WaitCursor.h"
#include "platform/qt/QtBusy.h"
#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

using namespace quillnest;

namespace {

// The shape on top of the application's override stack; ArrowCursor stands for none.
Qt::CursorShape overrideShape()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor == nullptr ? Qt::ArrowCursor : cursor->shape();
}

int overrideDepth()
{
    // The stack cannot be read directly: pop it down to empty, count, and push it back.
    QList<QCursor> cursors;
    while (QApplication::overrideCursor() != nullptr) {
        cursors.prepend(*QApplication::overrideCursor());
        QApplication::restoreOverrideCursor();
    }
    for (const QCursor& cursor : cursors)
        QApplication::setOverrideCursor(cursor);
    return int(cursors.size());
}

void deletePostedDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestQtBusy : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void waitCursorNests();
    void unmatchedEndWaitKeepsOtherCursors();
    void goingAwayRestoresTheCursor();
    void waitCursorGuard();
    void processEventsRunsPendingEvents();
    void progressDialogOverTheMainWindow();
    void cancelIsReportedUntilFinish();
    void startReplacesAnUnfinishedRun();
    void firstStepOfARunIsDue();
    void finishedDialogNeverShowsLater_data();
    void finishedDialogNeverShowsLater();
    void platformPassesTheDialogParent();
};

void TestQtBusy::cleanup()
{
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    deletePostedDeletes();
}

void TestQtBusy::waitCursorNests()
{
    QtBusy busy;
    QCOMPARE(overrideDepth(), 0);
    busy.beginWait();
    QCOMPARE(overrideShape(), Qt::WaitCursor);
    busy.beginWait();
    busy.endWait();
    QCOMPARE(overrideShape(), Qt::WaitCursor);
    QCOMPARE(overrideDepth(), 1);
    busy.endWait();
    QCOMPARE(overrideDepth(), 0);
}

void TestQtBusy::unmatchedEndWaitKeepsOtherCursors()
{
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    QtBusy busy;
    busy.endWait();
    QCOMPARE(overrideShape(), Qt::CrossCursor);
    busy.beginWait();
    busy.endWait();
    busy.endWait();
    QCOMPARE(overrideShape(), Qt::CrossCursor);
    QCOMPARE(overrideDepth(), 1);
}

void TestQtBusy::goingAwayRestoresTheCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        QtBusy busy;
        busy.beginWait();
        busy.beginWait();
        QCOMPARE(overrideDepth(), 3);
    }
    QCOMPARE(overrideDepth(), 1);
    QCOMPARE(overrideShape(), Qt::CrossCursor);
}

void TestQtBusy::waitCursorGuard()
{
    QtBusy busy;
    {
        const WaitCursor outer(&busy);
        {
            const WaitCursor inner(&busy);
            QCOMPARE(overrideDepth(), 2);
        }
        QCOMPARE(overrideShape(), Qt::WaitCursor);
    }
    QCOMPARE(overrideDepth(), 0);
    {
        const WaitCursor none(nullptr);
        QCOMPARE(overrideDepth(), 0);
    }
}

void TestQtBusy::processEventsRunsPendingEvents()
{
    QtBusy busy;
    bool ran = false;
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(!ran);
    busy.processEvents();
    QVERIFY(ran);
}

void TestQtBusy::progressDialogOverTheMainWindow()
{
    QWidget window;
    window.show();
    QtBusy busy(&window);
    QCOMPARE(busy.dialog(), nullptr);

    busy.start(QStringLiteral("Copy to"), QStringLiteral("first.txt"), 7);
    QPointer<QProgressDialog> dialog = busy.dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &window);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->minimumDuration(), 500);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Copy to"));
    QCOMPARE(dialog->labelText(), QStringLiteral("first.txt"));
    QCOMPARE(dialog->minimum(), 0);
    QCOMPARE(dialog->maximum(), 7);
    QCOMPARE(dialog->value(), 0);

    busy.setValue(3);
    busy.setLabelText(QStringLiteral("second.txt"));
    QCOMPARE(dialog->value(), 3);
    QCOMPARE(dialog->labelText(), QStringLiteral("second.txt"));
    // The last step neither closes the dialog nor ends the run: finish does.
    busy.setValue(7);
    QCOMPARE(busy.dialog(), dialog.data());
    QVERIFY(!busy.wasCanceled());

    busy.finish();
    QCOMPARE(busy.dialog(), nullptr);
    QVERIFY(dialog.isNull() || !dialog->isVisible());
    deletePostedDeletes();
    QVERIFY(dialog.isNull());
    // Calls between runs change nothing and fail nothing.
    busy.setValue(1);
    busy.setLabelText(QStringLiteral("late"));
    busy.finish();
    QVERIFY(!busy.wasCanceled());
}

void TestQtBusy::cancelIsReportedUntilFinish()
{
    QWidget window;
    window.show();
    QtBusy busy(&window);
    busy.start(QStringLiteral("Import"), QStringLiteral("folder"), 4);
    busy.setValue(1);
    QVERIFY(!busy.wasCanceled());

    auto* cancel = busy.dialog()->findChild<QPushButton*>();
    QVERIFY(cancel != nullptr);
    cancel->click();
    QVERIFY(busy.wasCanceled());
    // A step after the cancel (the file being copied when Cancel was pressed) does not take it back.
    busy.setValue(4);
    QVERIFY(busy.wasCanceled());

    busy.finish();
    QVERIFY(!busy.wasCanceled());
    busy.start(QStringLiteral("Import"), QStringLiteral("again"), 4);
    QVERIFY(!busy.wasCanceled());
    busy.finish();
}

// Whatever the run before did, a new run lets events run and shows its progress at its first step, so a
// Cancel pressed at once is heard at once.
void TestQtBusy::firstStepOfARunIsDue()
{
    QWidget window;
    window.show();
    QtBusy busy(&window);
    for (int run = 0; run < 2; ++run) {
        busy.start(QStringLiteral("Import"), QStringLiteral("folder"), 4);
        QVERIFY(busy.eventsDue());
        QVERIFY(busy.progressDue());
        busy.finish();
    }
}

void TestQtBusy::startReplacesAnUnfinishedRun()
{
    QtBusy busy;
    busy.start(QStringLiteral("First"), QStringLiteral("a"), 2);
    QPointer<QProgressDialog> first = busy.dialog();
    busy.dialog()->cancel();
    busy.start(QStringLiteral("Second"), QStringLiteral("b"), 5);
    QVERIFY(busy.dialog() != first.data());
    QCOMPARE(busy.dialog()->windowTitle(), QStringLiteral("Second"));
    QVERIFY(!busy.wasCanceled());
    deletePostedDeletes();
    QVERIFY(first.isNull());
    busy.finish();
}

void TestQtBusy::finishedDialogNeverShowsLater_data()
{
    QTest::addColumn<int>("steps");
    QTest::newRow("finished before a step") << 0;
    QTest::newRow("finished half-way") << 2;
    QTest::newRow("finished at the maximum") << 4;
}

// A run shorter than the show delay ends with the dialog's show timer still running. The dialog is deleted
// later, so it outlives finish by the whole message box that reports the run: if its timer fired there, it
// would come up over that box and take its keyboard.
void TestQtBusy::finishedDialogNeverShowsLater()
{
    QFETCH(int, steps);
    QWidget window;
    window.show();
    QtBusy busy(&window);
    busy.start(QStringLiteral("Copy to"), QStringLiteral("one.txt"), 4);
    for (int step = 1; step <= steps; ++step)
        busy.setValue(step);
    QPointer<QProgressDialog> dialog = busy.dialog();
    QList<QPair<QPointer<QTimer>, int>> running;
    for (QTimer* timer : dialog->findChildren<QTimer*>()) {
        if (timer->isActive())
            running.append({timer, timer->timerId()});
    }
    QVERIFY2(!running.isEmpty(), "the show timer was not found running");

    busy.finish();

    QVERIFY(dialog);
    for (QTimer* timer : dialog->findChildren<QTimer*>())
        QVERIFY(!timer->isActive());
    // The timer's event, delivered as it would have been half a second on.
    for (const auto& [timer, id] : running) {
        QTimerEvent late(id);
        QCoreApplication::sendEvent(timer, &late);
    }
    QVERIFY(!dialog->isVisible());
}

void TestQtBusy::platformPassesTheDialogParent()
{
    QWidget window;
    QtPlatform desktop(nullptr);
    desktop.setDialogParent(&window);
    Busy* busy = desktop.platform().busy;
    QVERIFY(busy != nullptr);
    busy->start(QStringLiteral("Move"), QStringLiteral("x"), 1);
    auto* dialog = window.findChild<QProgressDialog*>();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Move"));
    busy->finish();
}

QTEST_MAIN(TestQtBusy)
#include "tst_QtBusy.moc"
