// Where tool windows go on a screen: kept inside its available area, beside the main window where there is
// room.
#include "ui/common/WindowHelpers.h"

#include <QRect>
#include <QTest>

using quillnest::WindowHelpers;

// QTest runs each test function once for every row its _data partner adds. The column names and
// types there must match the QFETCH lines, or the run aborts.
class TestWindowHelpers : public QObject
{
    Q_OBJECT

private slots:
    void keptInside_data();
    void keptInside();
    void besideWindow_data();
    void besideWindow();
};

namespace {
// A 1280 x 800 screen with a 32-pixel panel at the top.
const QRect kArea(0, 32, 1280, 768);
} // namespace

void TestWindowHelpers::keptInside_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("kept");
    QTest::newRow("inside stays") << QRect(100, 100, 320, 240) << kArea << QRect(100, 100, 320, 240);
    QTest::newRow("touching the right edge stays")
        << QRect(960, 100, 320, 240) << kArea << QRect(960, 100, 320, 240);
    // The area ends at x 1280, so the left edge may be at most 1280 - 320 = 960; the size is kept.
    QTest::newRow("past the right edge") << QRect(1024, 100, 320, 240) << kArea << QRect(960, 100, 320, 240);
    // The bottom is 32 + 768 = 800, and 800 - 240 gives 560.
    QTest::newRow("past the bottom") << QRect(100, 700, 320, 240) << kArea << QRect(100, 560, 320, 240);
    QTest::newRow("under the panel") << QRect(100, 0, 320, 240) << kArea << QRect(100, 32, 320, 240);
    QTest::newRow("off the left and the top") << QRect(-50, -50, 320, 240) << kArea << QRect(0, 32, 320, 240);
    // Only the side that is too long is cut, here to 1280, and the window then starts at the
    // area's left edge.
    QTest::newRow("wider than the area") << QRect(-10, 100, 1500, 240) << kArea << QRect(0, 100, 1280, 240);
    QTest::newRow("taller than the area") << QRect(100, 40, 320, 900) << kArea << QRect(100, 32, 320, 768);
    // This area runs from 1280 to 2304, so 2304 - 320 = 1984: the area's own origin counts, not
    // zero.
    QTest::newRow("a second screen to the right")
        << QRect(2500, 100, 320, 240) << QRect(1280, 0, 1024, 768) << QRect(1984, 100, 320, 240);
    // A null area means no limits: the window comes back unchanged.
    QTest::newRow("no area known") << QRect(1024, 100, 320, 240) << QRect() << QRect(1024, 100, 320, 240);
}

void TestWindowHelpers::keptInside()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QFETCH(QRect, kept);
    QCOMPARE(WindowHelpers::keptInside(window, area), kept);
}

void TestWindowHelpers::besideWindow_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("beside");
    const QSize size(320, 240);
    QTest::newRow("room on the right") << QRect(100, 100, 600, 400) << QRect(QPoint(700, 100), size);
    // 960 + 320 is exactly 1280, and an exact fit still counts as room.
    QTest::newRow("just room on the right") << QRect(100, 100, 860, 400) << QRect(QPoint(960, 100), size);
    // A main window centred on the screen, as it opens.
    QTest::newRow("no room on the right: the left")
        << QRect(384, 100, 640, 400) << QRect(QPoint(64, 100), size);
    // The right would need 1200 + 320 = 1520 and the left 100 - 320 = -220. The right-hand place
    // is then pushed back inside to 960, over the main window.
    QTest::newRow("room on neither side") << QRect(100, 100, 1100, 400) << QRect(QPoint(960, 100), size);
    // The anchor's top at 650 would put the bottom at 890, past 800, so the top moves up to 560.
    QTest::newRow("level with a top low on the screen")
        << QRect(100, 650, 600, 400) << QRect(QPoint(700, 560), size);
}

void TestWindowHelpers::besideWindow()
{
    QFETCH(QRect, anchor);
    QFETCH(QRect, beside);
    // The size must equal the one the rows were worked out with.
    QCOMPARE(WindowHelpers::besideWindow(QSize(320, 240), anchor, kArea), beside);
}

QTEST_MAIN(TestWindowHelpers)
#include "tst_WindowHelpers.moc"
