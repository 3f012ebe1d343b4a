/*
 * Checks a tooltip that is configured through properties and then built for one widget by Create.
 * Create makes a hidden window; when the mouse is over the widget the delay timer runs, its end
 * shows the window, and the visible timer's end hides it again. Some property changes reach the
 * existing window at once, others wait for the next Create, which replaces the window. The tests
 * send events to the host widget and fire the timers by hand, so they depend on the order of steps
 * and not on real waiting. The placement arithmetic is tested apart from any window, with a
 * made-up screen.
 */
#include "ui/common/CTooltip.h"
#include "ui/common/TooltipWindow.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <memory>

using quillnest::CTooltip;
using quillnest::TooltipWindow;

namespace {

// Runs a timer out as its interval's end would, without waiting for it.
void runOut(QTimer& timer)
{
    // A timer that is not running would never fire by itself, so firing it here would hide a
    // missing start. A failure leaves only this helper, not the calling test.
    QVERIFY(timer.isActive());
    // Emitting the signal does not stop the timer as a real expiry of a single-shot timer would,
    // so a timer found inactive afterwards was stopped by the tooltip itself.
    QVERIFY(QMetaObject::invokeMethod(&timer, "timeout"));
}

// Finds a label by its object name; findChild gives null when there is none, and the callers use
// the result unchecked.
QLabel* label(TooltipWindow* window, const char* name)
{
    return window->findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

class TestCTooltip : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_host;

    QWidget* host() const { return m_host.get(); }
    QPoint hostCentre() const { return host()->mapToGlobal(host()->rect().center()); }
    // Suits only events that carry no data of their own, such as Leave; mouse and wheel events
    // need their own classes.
    void send(QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(host(), &event);
    }
    // The event carries the position, while the real cursor stays where it was. Tests can
    // therefore tell whether a tip follows the event or the cursor.
    void moveOverHost(const QPoint& local)
    {
        QMouseEvent move(QEvent::MouseMove, local, host()->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(host(), &move);
    }

private slots:
    void init()
    {
        // A small window in the middle of the screen, so a small tip fits around it on every side.
        m_host = std::make_unique<QWidget>();
        m_host->resize(200, 100);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Half of 200 by 100 is taken off the screen's centre, which puts the window's own centre
        // there.
        m_host->move(screen.center() - QPoint(100, 50));
        m_host->show();
        // The window has to be on screen before its centre is mapped to global coordinates for the
        // cursor below.
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        // Create starts the delay only when the cursor is already over the widget, so most tests
        // rely on this position.
        QCursor::setPos(hostCentre());
    }

    void cleanup() { m_host.reset(); }

    void defaults()
    {
        const CTooltip tip;
        QCOMPARE(tip.Style(), 0);
        QCOMPARE(tip.Centered(), false);
        QCOMPARE(tip.Icon(), 0);
        // Plain 0 stands for the palette's colour; it is not the same value as opaque black.
        QCOMPARE(tip.ForeColor(), QRgb(0));
        QCOMPARE(tip.Title(), QString());
        QCOMPARE(tip.BackColor(), QRgb(0));
        QCOMPARE(tip.TipText(), QString());
        QCOMPARE(tip.VisibleTime(), 5000);
        QCOMPARE(tip.DelayTime(), 500);
        // Without a Create there is neither a window nor a widget, and both getters give null.
        QVERIFY(!tip.window());
        QVERIFY(!tip.tool());
    }

    void propertiesReadBack()
    {
        CTooltip tip;
        tip.setStyle(7);
        tip.setCentered(true);
        tip.setIcon(3);
        tip.setForeColor(qRgb(1, 2, 3));
        tip.setTitle(QStringLiteral("title"));
        tip.setBackColor(qRgb(4, 5, 6));
        tip.setTipText(QStringLiteral("text"));
        tip.setVisibleTime(1234);
        tip.setDelayTime(56);
        QCOMPARE(tip.Style(), 7);
        QCOMPARE(tip.Centered(), true);
        QCOMPARE(tip.Icon(), 3);
        QCOMPARE(tip.ForeColor(), qRgb(1, 2, 3));
        QCOMPARE(tip.Title(), QStringLiteral("title"));
        QCOMPARE(tip.BackColor(), qRgb(4, 5, 6));
        QCOMPARE(tip.TipText(), QStringLiteral("text"));
        QCOMPARE(tip.VisibleTime(), 1234);
        QCOMPARE(tip.DelayTime(), 56);
    }

    void createBuildsFromTheProperties()
    {
        CTooltip tip;
        tip.setStyle(1);
        tip.setIcon(2);
        tip.setTitle(QStringLiteral("report <b>1</b>.txt"));
        tip.setTipText(QStringLiteral("\r\nLocation: /a/<i>b</i>\r\n\r\nSize: 1"));
        tip.setForeColor(qRgb(10, 20, 30));
        tip.setBackColor(qRgb(200, 210, 220));
        tip.Create(host());
        TooltipWindow* window = tip.window();
        QVERIFY(window);
        QCOMPARE(tip.tool(), host());
        QVERIFY(window->isBalloon());
        // Create only prepares the window; it appears when the delay timer runs out.
        QVERIFY(!window->isVisible());
        QCOMPARE(window->title(), QStringLiteral("report <b>1</b>.txt"));
        QCOMPARE(window->icon(), 2);
        // The window hands back the text as it was set, with \r\n kept; only the label's copy
        // below has its line ends changed to \n.
        QCOMPARE(window->text(), QStringLiteral("\r\nLocation: /a/<i>b</i>\r\n\r\nSize: 1"));
        QCOMPARE(window->foreground(), QColor(10, 20, 30));
        QCOMPARE(window->background(), QColor(200, 210, 220));
        // Names from files are never read as markup; the text breaks its lines at the line ends.
        QCOMPARE(label(window, "TipTitle")->textFormat(), Qt::PlainText);
        QCOMPARE(label(window, "TipText")->textFormat(), Qt::PlainText);
        QCOMPARE(label(window, "TipText")->text(), QStringLiteral("\nLocation: /a/<i>b</i>\n\nSize: 1"));
        QVERIFY(!label(window, "TipIcon")->pixmap().isNull());
    }

    void coloursZeroAreThePalettes()
    {
        CTooltip tip;
        tip.Create(host());
        // With both colours still 0 the window has the palette's colours, which are kept here to
        // compare with after the reset.
        const QColor paletteBack = tip.window()->background();
        const QColor paletteFore = tip.window()->foreground();
        tip.setBackColor(qRgb(1, 1, 1));
        tip.setForeColor(qRgb(2, 2, 2));
        QCOMPARE(tip.window()->background(), QColor(1, 1, 1));
        QCOMPARE(tip.window()->foreground(), QColor(2, 2, 2));
        // Black is a colour of its own, not the palette's.
        tip.setBackColor(qRgb(0, 0, 0));
        QCOMPARE(tip.window()->background(), QColor(0, 0, 0));
        // qRgb sets full alpha, so black is 0xff000000 and differs from 0, which brings the
        // palette's colour back.
        tip.setBackColor(0);
        tip.setForeColor(0);
        QCOMPARE(tip.window()->background(), paletteBack);
        QCOMPARE(tip.window()->foreground(), paletteFore);
    }

    void changesReachTheTipAtOnce()
    {
        CTooltip tip;
        // Icon and title are both set before Create, because a later change to either reaches the
        // window at once only when the other is there too.
        tip.setIcon(1);
        tip.setTitle(QStringLiteral("first"));
        tip.setTipText(QStringLiteral("one"));
        tip.Create(host());
        // A QPointer turns null if the window is deleted, so a setter that rebuilt the window
        // could not pass unnoticed.
        QPointer<TooltipWindow> window = tip.window();
        tip.setTipText(QStringLiteral("two"));
        QCOMPARE(window->text(), QStringLiteral("two"));
        tip.setTitle(QStringLiteral("second"));
        QCOMPARE(window->title(), QStringLiteral("second"));
        tip.setIcon(3);
        QCOMPARE(window->icon(), 3);
        tip.setBackColor(qRgb(9, 8, 7));
        QCOMPARE(window->background(), QColor(9, 8, 7));
        tip.setForeColor(qRgb(6, 5, 4));
        QCOMPARE(window->foreground(), QColor(6, 5, 4));
        // The same tip took every change.
        QCOMPARE(tip.window(), window.data());
    }

    // The rows cover the rule that a title or icon change shows at once only if the window then
    // has both a title and a non-zero icon. With icon 1 and no title, setting "now" shows at once;
    // with icon 0, setting "later" does not.
    void aTitleWaitsForAnIcon_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("newIcon");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("a title while the icon is 0")
            << 0 << QString() << 0 << QStringLiteral("later") << false;
        QTest::newRow("an icon while the title is empty") << 0 << QString() << 1 << QString() << false;
        QTest::newRow("a title beside an icon") << 1 << QString() << 1 << QStringLiteral("now") << true;
        QTest::newRow("an icon beside a title")
            << 0 << QStringLiteral("now") << 2 << QStringLiteral("now") << true;
    }

    void aTitleWaitsForAnIcon()
    {
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(int, newIcon);
        QFETCH(QString, newTitle);
        QFETCH(bool, atOnce);
        CTooltip tip;
        tip.setIcon(icon);
        tip.setTitle(title);
        tip.Create(host());
        // Taken before the change, as these are the values the window must still have when the
        // change has to wait.
        const QString shownTitle = tip.window()->title();
        const int shownIcon = tip.window()->icon();
        // Both setters run in each row, though one of them may set the value already there. In the
        // last row the icon changes from 0 to 2 beside the title "now", and that call alone must
        // update the window.
        tip.setIcon(newIcon);
        tip.setTitle(newTitle);
        QCOMPARE(tip.window()->title(), atOnce ? newTitle : shownTitle);
        QCOMPARE(tip.window()->icon(), atOnce ? newIcon : shownIcon);
        // The next Create shows whatever is set, a title alone or an icon alone.
        tip.Create(host());
        QCOMPARE(tip.window()->title(), newTitle);
        QCOMPARE(tip.window()->icon(), newIcon);
        // The window is still hidden, so isVisible() would be false for its labels; isVisibleTo
        // asks whether the label would show with the window. An icon alone is enough to keep the
        // title row.
        QCOMPARE(label(tip.window(), "TipTitle")->isVisibleTo(tip.window()),
                 !newTitle.isEmpty() || newIcon != 0);
    }

    void someChangesWaitForTheNextCreate()
    {
        CTooltip tip;
        tip.setTipText(QStringLiteral("text"));
        tip.Create(host());
        QPointer<TooltipWindow> first = tip.window();
        tip.setStyle(1);
        tip.setCentered(true);
        tip.setDelayTime(40);
        tip.setVisibleTime(90);
        QVERIFY(!first->isBalloon());
        // The timers still have the default 500 and 5000, not the 40 and 90 set after Create.
        QCOMPARE(tip.delayTimer().interval(), 500);
        QCOMPARE(tip.visibleTimer().interval(), 5000);
        // Shown now, it still points at the cursor rather than centring under the widget.
        const QPoint cursor = host()->mapToGlobal(QPoint(30, 20));
        // This position differs from the cursor's place at the host's centre, so the check below
        // also shows that the tip uses the position from the mouse move.
        moveOverHost(QPoint(30, 20));
        runOut(tip.delayTimer());
        QCOMPARE(first->geometry().top(), cursor.y() + TooltipWindow::kCursorGap);

        tip.Create(host());
        // Create deleted the old window before returning, so a pointer kept from before it must
        // not be used.
        QVERIFY(!first);
        QVERIFY(tip.window()->isBalloon());
        QCOMPARE(tip.delayTimer().interval(), 40);
        QCOMPARE(tip.visibleTimer().interval(), 90);
        runOut(tip.delayTimer());
        // For the 200 by 100 host this is local point (100, 100), the middle of its width and just
        // below its last row.
        QCOMPARE(tip.window()->mapToGlobal(tip.window()->stemTip()),
                 host()->mapToGlobal(QPoint(host()->width() / 2, host()->height())));
    }

    // Only the value 1 gives a balloon; 2 and -1 guard against a test for non-zero or for a single
    // bit.
    void shape_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("balloon");
        QTest::newRow("0: a rectangle") << 0 << false;
        QTest::newRow("1: a balloon") << 1 << true;
        QTest::newRow("2: a rectangle") << 2 << false;
        QTest::newRow("-1: a rectangle") << -1 << false;
    }

    void shape()
    {
        QFETCH(int, style);
        QFETCH(bool, balloon);
        CTooltip tip;
        tip.setStyle(style);
        tip.setTipText(QStringLiteral("a line\r\nanother line"));
        tip.Create(host());
        runOut(tip.delayTimer());
        TooltipWindow* window = tip.window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->isBalloon(), balloon);
        if (!balloon) {
            // An empty mask means that none was set, so the rectangle keeps its full shape.
            QVERIFY(window->mask().isEmpty());
            // Without a mouse move since Create, the tip takes the real cursor position that init
            // set.
            QCOMPARE(window->geometry().topLeft(), hostCentre() + QPoint(0, TooltipWindow::kCursorGap));
            return;
        }
        // The stem touches the cursor; the box below it has rounded corners.
        QCOMPARE(window->mapToGlobal(window->stemTip()), hostCentre());
        const QRegion mask = window->mask();
        const int width = window->width();
        const int height = window->height();
        QVERIFY(window->rect().contains(mask.boundingRect()));
        // One pixel right of the tip and four below it lies inside the stem.
        QVERIFY(mask.contains(window->stemTip() + QPoint(1, 4)));
        // Beside the stem, in the strip above the box, the window must be cut away.
        QVERIFY(!mask.contains(QPoint(width - 2, 1)));
        // The top left corner of the box, which starts below the stem, is lost to the rounding;
        // the next check does the same at the bottom right.
        QVERIFY(!mask.contains(QPoint(0, TooltipWindow::kStemHeight)));
        QVERIFY(!mask.contains(QPoint(width - 1, height - 1)));
        QVERIFY(mask.contains(QPoint(width / 2, TooltipWindow::kStemHeight + (height - 14) / 2)));
    }

    void place_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<bool>("balloon");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<int>("stemX");
        QTest::addColumn<bool>("stemOnTop");
        const QSize size(100, 60);
        // The stem sits 20 in from the left edge, so the frame starts at 500 - 20 = 480 and its
        // top is at the cursor.
        QTest::newRow("balloon below the cursor")
            << size << QPoint(500, 300) << true << false << QRect(480, 300, 100, 60) << 20 << true;
        // Below the cursor the tip would end at 980 + 60 = 1040, past the screen's 1000. Placed
        // above, it starts at 980 - 60 + 1 = 921, so its last row is the cursor's row 980.
        QTest::newRow("balloon above it near the bottom")
            << size << QPoint(500, 980) << true << false << QRect(480, 921, 100, 60) << 20 << false;
        // The frame would start at 105 - 20 = 85 and is pushed to the screen's edge at 100. The
        // cursor is then only 5 into the frame, but the stem stays at least 8 from the side.
        QTest::newRow("balloon kept on the screen's left")
            << size << QPoint(105, 300) << true << false << QRect(100, 300, 100, 60) << 8 << true;
        // The frame is pushed back from 1070 to 1100 - 100 = 1000. The cursor would need the stem
        // at 90, but 78 is the furthest right it may go at this width.
        QTest::newRow("balloon kept on the screen's right, the stem moved over")
            << size << QPoint(1090, 300) << true << false << QRect(1000, 300, 100, 60) << 78 << true;
        // Centring takes half the width off the target, 500 - 50 = 450, and puts the stem in the
        // middle at 50.
        QTest::newRow("balloon centred under a widget")
            << size << QPoint(500, 300) << true << true << QRect(450, 300, 100, 60) << 50 << true;
        // A rectangle starts at the target's own x and 20 below it; it has no stem, so stemX is 0.
        QTest::newRow("rectangle below the cursor's image")
            << size << QPoint(500, 300) << false << false << QRect(500, 320, 100, 60) << 0 << true;
        // With the gap of 20 the tip would run from 1010 past the screen's end. Above, it starts
        // at 990 - 60 = 930 and ends in the row just over the cursor.
        QTest::newRow("rectangle above the cursor near the bottom")
            << size << QPoint(500, 990) << false << false << QRect(500, 930, 100, 60) << 0 << false;
        // A centred rectangle leaves out the gap of 20, since its target is the widget's edge and
        // not a cursor.
        QTest::newRow("rectangle centred under a widget")
            << size << QPoint(500, 300) << false << true << QRect(450, 300, 100, 60) << 0 << true;
        // A height of 950 fits neither below 500 nor above it, so the frame takes the screen's
        // full height from 50. The stem still counts as on top although the target is now inside
        // the frame.
        QTest::newRow("no room above or below: kept on the screen")
            << QSize(100, 950) << QPoint(500, 500) << true << false << QRect(480, 50, 100, 950) << 20 << true;
    }

    void place()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, target);
        QFETCH(bool, balloon);
        QFETCH(bool, centred);
        QFETCH(QRect, frame);
        QFETCH(int, stemX);
        QFETCH(bool, stemOnTop);
        // The screen covers x from 100 to 1099 and y from 50 to 999. An origin other than zero
        // shows up arithmetic that forgets the screen's offset.
        const QRect screen(100, 50, 1000, 950);
        const TooltipWindow::Placement placement =
            TooltipWindow::place(size, target, screen, balloon, centred);
        QCOMPARE(placement.frame, frame);
        QCOMPARE(placement.stemX, stemX);
        QCOMPARE(placement.stemOnTop, stemOnTop);
    }

    void destroy()
    {
        CTooltip tip;
        tip.setTipText(QStringLiteral("text"));
        tip.Create(host());
        runOut(tip.delayTimer());
        QPointer<TooltipWindow> window = tip.window();
        QVERIFY(window->isVisible());
        tip.Destroy();
        // Destroy deletes the window at once and not at a later turn of the event loop.
        QVERIFY(!window);
        QVERIFY(!tip.window());
        QVERIFY(!tip.tool());
        QVERIFY(!tip.delayTimer().isActive());
        QVERIFY(!tip.visibleTimer().isActive());
        // Nothing to remove, nothing to change: the properties keep their values for the next Create.
        tip.Destroy();
        tip.setTipText(QStringLiteral("kept"));
        // After Destroy the former widget's mouse moves must no longer start the delay.
        moveOverHost(QPoint(5, 5));
        QVERIFY(!tip.delayTimer().isActive());
        tip.Create(host());
        QCOMPARE(tip.window()->text(), QStringLiteral("kept"));
    }

    void theTipGoesWithItsWidget()
    {
        CTooltip tip;
        tip.Create(host());
        QPointer<TooltipWindow> window = tip.window();
        // Deleting the host has to clear the window and the widget pointer, or the setter and
        // Destroy below would work on deleted objects.
        m_host.reset();
        QVERIFY(!window);
        QVERIFY(!tip.window());
        QVERIFY(!tip.tool());
        tip.setTipText(QStringLiteral("after"));
        tip.Destroy();
    }

    void aCreateReplacesTheTip()
    {
        CTooltip tip;
        tip.setTipText(QStringLiteral("one"));
        tip.Create(host());
        runOut(tip.delayTimer());
        QPointer<TooltipWindow> first = tip.window();
        tip.setTipText(QStringLiteral("two"));
        tip.Create(host());
        QVERIFY(!first);
        QCOMPARE(tip.window()->text(), QStringLiteral("two"));
        // The first tip was already up, but its replacement starts hidden with a new delay, and
        // the old visible time no longer runs.
        QVERIFY(!tip.window()->isVisible());
        QVERIFY(tip.delayTimer().isActive());
        QVERIFY(!tip.visibleTimer().isActive());
    }

    void showsAfterTheDelayAndHidesAfterTheVisibleTime()
    {
        CTooltip tip;
        tip.setTipText(QStringLiteral("text"));
        tip.setDelayTime(30);
        tip.setVisibleTime(70);
        tip.Create(host());
        TooltipWindow* window = tip.window();
        QVERIFY(!window->isVisible());
        QVERIFY(!tip.visibleTimer().isActive());
        QCOMPARE(tip.delayTimer().interval(), 30);
        runOut(tip.delayTimer());
        QVERIFY(window->isVisible());
        QCOMPARE(tip.visibleTimer().interval(), 70);
        // A tip that is up stays up while the mouse moves over its widget.
        moveOverHost(QPoint(10, 10));
        QVERIFY(window->isVisible());
        // Restarting the delay here would show the tip anew on each small movement of the mouse.
        QVERIFY(!tip.delayTimer().isActive());
        runOut(tip.visibleTimer());
        QVERIFY(!window->isVisible());
        // It comes back once the mouse rests again, pointing where the mouse is now.
        moveOverHost(QPoint(40, 30));
        QVERIFY(tip.delayTimer().isActive());
        runOut(tip.delayTimer());
        QVERIFY(window->isVisible());
        // The point (40, 30) comes from the last mouse move, so the position is worked out again
        // at each showing and not kept from the first.
        QCOMPARE(window->geometry().topLeft(),
                 host()->mapToGlobal(QPoint(40, 30)) + QPoint(0, TooltipWindow::kCursorGap));
    }

    void aTipWithoutATextStaysAway()
    {
        CTooltip tip;
        tip.setIcon(1);
        tip.setTitle(QStringLiteral("a title alone"));
        tip.Create(host());
        runOut(tip.delayTimer());
        // The delay runs out as usual, but an empty text keeps the window hidden even with an icon
        // and a title set.
        QVERIFY(!tip.window()->isVisible());
        QVERIFY(!tip.visibleTimer().isActive());
        tip.setTipText(QStringLiteral("now a text"));
        // Setting the text does not restart the delay; it takes a mouse move to do so, and runOut
        // fails on an idle timer.
        moveOverHost(QPoint(10, 10));
        runOut(tip.delayTimer());
        QVERIFY(tip.window()->isVisible());
    }

    void goesWhenTheMouseLeavesOrPresses_data()
    {
        QTest::addColumn<int>("event");
        QTest::newRow("leave") << int(QEvent::Leave);
        QTest::newRow("press") << int(QEvent::MouseButtonPress);
        QTest::newRow("wheel") << int(QEvent::Wheel);
    }

    void goesWhenTheMouseLeavesOrPresses()
    {
        QFETCH(int, event);
        const auto type = QEvent::Type(event);
        CTooltip tip;
        tip.setTipText(QStringLiteral("text"));
        tip.Create(host());
        runOut(tip.delayTimer());
        QVERIFY(tip.window()->isVisible());
        const QPoint at(10, 10);
        if (type == QEvent::Leave) {
            send(type);
        } else if (type == QEvent::Wheel) {
            // Qt casts events of this type to QWheelEvent on delivery, so a bare QEvent would not
            // do. An angle delta of 120 is one notch of a common mouse wheel.
            QWheelEvent wheel(at, host()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(host(), &wheel);
        } else {
            QTest::mousePress(host(), Qt::LeftButton, {}, at);
            // The release ends the press, so no button stays down on the host for the steps that
            // follow.
            QTest::mouseRelease(host(), Qt::LeftButton, {}, at);
        }
        QVERIFY(!tip.window()->isVisible());
        QVERIFY(!tip.visibleTimer().isActive());
        // Hidden is not destroyed: the next rest over the widget shows it again.
        QVERIFY(tip.window());
        // A tip still waiting for its delay goes too.
        moveOverHost(at);
        QVERIFY(tip.delayTimer().isActive());
        // Here the window is still hidden, so this leave has to stop the waiting timer and not
        // just hide a visible tip.
        send(QEvent::Leave);
        QVERIFY(!tip.delayTimer().isActive());
    }

    void waitsForTheMouseOverItsWidget()
    {
        // Moves the cursor outside the host, undoing what init did, so Create finds no mouse over
        // the widget.
        QCursor::setPos(host()->mapToGlobal(QPoint(-50, -50)));
        CTooltip tip;
        tip.Create(host());
        QVERIFY(!tip.delayTimer().isActive());
        moveOverHost(QPoint(20, 20));
        QVERIFY(tip.delayTimer().isActive());
        // Other widgets' mouse moves are not the tip's business.
        tip.Destroy();
        QWidget other;
        other.show();
        // The cursor is still outside the host, so the delay is not running and only the move sent
        // to the other widget could start it.
        tip.Create(host());
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), other.mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&other, &move);
        QVERIFY(!tip.delayTimer().isActive());
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates when the widgets module is in use.
QTEST_MAIN(TestCTooltip)
#include "tst_CTooltip.moc"
