/*
 * Tests the rectangle arithmetic that decides which windows are glued together and where a dragged
 * or resized window snaps. The cases are mostly tables: a slot with the _data suffix fills the
 * rows, and the slot of the same name runs once for each of them. Records and rectangles are
 * parallel vectors in which entry 0 is the work area and windows start at 1, so both must be built
 * from lists of the same length. A drag case first has CheckGlueing compute the glued flags from
 * the starting rectangles and then calls moving, while sizing works from the rectangles alone.
 */
#include "ui/common/MagneticGeometry.h"

#include <QList>
#include <QTest>

using quillnest::MagneticGeometry;

namespace {

using Records = std::vector<MagneticGeometry::Record>;

// The work area of every case: a screen of 1280 x 1000 with a panel of 24 pixels at the top.
const QRect kWorkArea(0, 24, 1280, 976);

// The tables below name windows by their entry, 1 to count; a parent 0 is none. Window identities are the
// entries plus 100, so an identity is never taken for an entry.
Records recordsOf(const QList<int>& parents)
{
    // One record more than there are windows, as entry 0 belongs to the work area and keeps its
    // default values. Parents {0, 1} give three records: entry 1 is window 101 without parent,
    // entry 2 is window 102 with parent 101.
    Records records(parents.size() + 1);
    for (int i = 1; i <= int(parents.size()); ++i) {
        records[i].window = quintptr(100 + i);
        records[i].parent = parents[i - 1] == 0 ? 0 : quintptr(100 + parents[i - 1]);
    }
    return records;
}

std::vector<QRect> rectsOf(const QList<QRect>& windows)
{
    // The work area goes in first, which puts each window at the same index as its record. Its
    // edges, 0 and 1280 across and 24 and 1000 down, are the ones the snapping rows below aim at.
    std::vector<QRect> rects{kWorkArea};
    rects.insert(rects.end(), windows.begin(), windows.end());
    return rects;
}

QList<bool> gluedOf(const Records& records)
{
    // Starts at entry 1, so the result lines up with the window lists of the tables and says
    // nothing about the work area's own flag.
    QList<bool> glued;
    for (std::size_t i = 1; i < records.size(); ++i)
        glued.append(records[i].glued);
    return glued;
}

// The main window of most cases, well inside the work area, and a find window flush with its right edge.
const QRect kMain(300, 200, 400, 300);
// The main window spans columns 300 to 699, so 700 is the first column beside it. This window in
// turn ends at 900, where several rows place a second tool window.
const QRect kFind(700, 250, 200, 100);
// A window of no group, below and to the right of the main window, clear of the work area's edges.
const QRect kFree(600, 500, 200, 150);

} // namespace

// Needs no windows on a screen: the cases pass plain rectangles and compare plain results. Right
// and bottom edges are counted one past the last pixel throughout, so two windows are flush when
// one's right equals the other's left.
class TestMagneticGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Two conditions show in the rows. The rectangles must touch or overlap, and at least one edge
    // of the one must lie on the line of an edge of the other. Either one alone is not enough, as
    // the rows expecting false show.
    void glueTest_data()
    {
        QTest::addColumn<QRect>("reference");
        QTest::addColumn<QRect>("other");
        QTest::addColumn<bool>("glued");

        // Its edges are 100 and 300 across and 100 and 250 down; the rows below are placed against
        // these four numbers.
        const QRect a(100, 100, 200, 150);
        QTest::newRow("flush against the right edge") << a << QRect(300, 120, 80, 60) << true;
        QTest::newRow("flush against the left edge") << a << QRect(20, 120, 80, 60) << true;
        QTest::newRow("flush below") << a << QRect(120, 250, 50, 50) << true;
        QTest::newRow("flush above") << a << QRect(120, 50, 50, 50) << true;
        // The other window starts at 301 where the edge is 300. A single free pixel column is
        // enough to separate the two.
        QTest::newRow("one pixel gap") << a << QRect(301, 120, 80, 60) << false;
        // The last pixel column of a is 299: a window starting there overlaps by one pixel and lines up
        // with no edge of a.
        QTest::newRow("one pixel overlap, no edge in line") << a << QRect(299, 120, 80, 60) << false;
        // The two share columns 250 to 299 and both start at row 100, so an overlap counts as
        // glued once an edge is in line. The next row lies inside as well, but on none of the four
        // lines.
        QTest::newRow("overlapping, tops in line") << a << QRect(250, 100, 100, 50) << true;
        QTest::newRow("inside, no edge in line") << a << QRect(150, 120, 50, 50) << false;
        // Only the corner point (300, 250) is shared. Touching there is enough, since right meets
        // left and bottom meets top.
        QTest::newRow("corner to corner") << a << QRect(300, 250, 50, 50) << true;
        // Both left edges are at 100, but the upper window ends at 250 and the lower one starts at
        // 260. The gap of 10 rules it out, although 10 is also the snap distance: gluing knows no
        // tolerance.
        QTest::newRow("lefts in line, gap below") << a << QRect(100, 260, 200, 50) << false;
        QTest::newRow("far apart, lefts in line") << a << QRect(100, 600, 200, 50) << false;
        // An empty rectangle takes no part in the union, so only the edge coordinates decide.
        QTest::newRow("empty other on the right edge's line") << a << QRect(300, 900, 0, 0) << true;
        QTest::newRow("empty other on no line") << a << QRect(900, 900, 0, 0) << false;
        // A default QRect has zero size at (0, 0), so its edges are all 0 and a window whose left
        // is 0 lies on its line. With the left at 10, as in the next row, no edge matches.
        QTest::newRow("empty reference at the origin") << QRect() << QRect(0, 50, 100, 100) << true;
        QTest::newRow("empty reference, other elsewhere") << QRect() << QRect(10, 50, 100, 100) << false;
    }
    void glueTest()
    {
        QFETCH(QRect, reference);
        QFETCH(QRect, other);
        QFETCH(bool, glued);
        QCOMPARE(MagneticGeometry::glueTest(reference, other), glued);
    }

    // Being glued takes a parent as well as contact, and the contact may run through other glued
    // windows. The main windows here have no parent and are expected to stay unglued themselves.
    void checkGlueing_data()
    {
        QTest::addColumn<QList<QRect>>("windows");
        QTest::addColumn<QList<int>>("parents");
        QTest::addColumn<QList<bool>>("glued");

        QTest::newRow("find window flush with the main window")
            << QList<QRect>{kMain, kFind} << QList<int>{0, 1} << QList<bool>{false, true};
        // Moved by one pixel, the find window starts at 701 instead of 700, and having a parent
        // does not make up for the gap.
        QTest::newRow("find window a pixel away")
            << QList<QRect>{kMain, kFind.translated(1, 0)} << QList<int>{0, 1} << QList<bool>{false, false};
        // The rectangles are those of the first row; only the missing parent makes the difference.
        QTest::newRow("flush, but without parent")
            << QList<QRect>{kMain, kFind} << QList<int>{0, 0} << QList<bool>{false, false};
        QTest::newRow("second tool window flush with the glued one")
            << QList<QRect>{kMain, kFind, QRect(900, 250, 100, 80)} << QList<int>{0, 1, 1}
            << QList<bool>{false, true, true};
        // The find window is at 705, 5 pixels off the main window, and the third window is flush
        // with it at 905. Touching a tool window that is not glued itself leads nowhere, so both
        // stay free.
        QTest::newRow("second tool window flush with a free one")
            << QList<QRect>{kMain, kFind.translated(5, 0), QRect(905, 250, 100, 80)} << QList<int>{0, 1, 1}
            << QList<bool>{false, false, false};
        QTest::newRow("window without parent flush with the glued one")
            << QList<QRect>{kMain, kFind, QRect(900, 250, 100, 80)} << QList<int>{0, 1, 0}
            << QList<bool>{false, true, false};
        // Registered farthest first: each round reaches one more, and there are as many rounds as windows.
        QTest::newRow("chain registered from the far end")
            << QList<QRect>{QRect(1100, 250, 100, 80), QRect(1000, 250, 100, 80), QRect(900, 250, 100, 80),
                            kFind, kMain}
            << QList<int>{5, 5, 5, 5, 0} << QList<bool>{true, true, true, true, false};
        // The third window's parent is the find window and not the main window. It is still
        // expected to join the group, through the find window it touches.
        QTest::newRow("child of a tool window") << QList<QRect>{kMain, kFind, QRect(900, 250, 100, 80)}
                                                << QList<int>{0, 1, 2} << QList<bool>{false, true, true};
    }
    // Order of registration must not matter. In the chain row the windows start at 1100, 1000, 900
    // and 700 and the main window comes last, so a single pass from entry 1 upwards would find
    // only the window at 700 next to the main one.
    void checkGlueing()
    {
        QFETCH(QList<QRect>, windows);
        QFETCH(QList<int>, parents);
        QFETCH(QList<bool>, glued);
        Records records = recordsOf(parents);
        // Flags from an earlier layout are recomputed, not kept.
        for (MagneticGeometry::Record& record : records)
            record.glued = true;
        // Only the windows get a stale flag; the work area's entry starts cleared, as recordsOf
        // leaves it.
        records[0].glued = false;
        MagneticGeometry::CheckGlueing(records, rectsOf(windows));
        QCOMPARE(gluedOf(records), glued);
    }

    void startRects_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("normal") << kMain << false << kMain;
        QTest::newRow("maximised counts as the work area") << kMain << true << kWorkArea;
        // This frame runs from -4 to 1284 and from 20 to 1004, which is 4 pixels past the work
        // area on each side. Used as it is, it would offer other windows edges to snap to that lie
        // outside the visible area.
        QTest::newRow("maximised with its frame past the screen")
            << QRect(-4, 20, 1288, 984) << true << kWorkArea;
    }
    void startRects()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, maximised);
        QFETCH(QRect, expected);
        // Entry 0 goes in as an empty rectangle and has to come back as the work area. The third
        // entry is never maximised, which shows that the flag of one window leaves its neighbour's
        // rectangle alone.
        const std::vector<QRect> rects =
            MagneticGeometry::startRects(kWorkArea, {QRect(), frame, kFind}, {false, maximised, false});
        // Checked first, because the indexing below relies on three entries being there.
        QCOMPARE(int(rects.size()), 3);
        QCOMPARE(rects[0], kWorkArea);
        QCOMPARE(rects[1], expected);
        QCOMPARE(rects[2], kFind);
    }

    // In each row, offset is what has to be added to the cursor to get the window's top-left
    // corner, and start is the cursor position when the drag began. Followers lists the expected
    // corners of the windows that come along, in order of their entries.
    void moving_data()
    {
        QTest::addColumn<QList<QRect>>("windows");
        QTest::addColumn<QList<int>>("parents");
        QTest::addColumn<int>("moved");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QList<QPoint>>("followers");

        const QList<QRect> alone{kMain};
        const QList<int> noParent{0};
        // With an offset of zero the cursor sits on the window's corner, so in most rows the
        // cursor value can be read as the unsnapped top-left position.
        const QPoint corner = kMain.topLeft();
        const QPoint none(0, 0);
        QTest::newRow("7 px right of the work area's left edge snaps")
            << alone << noParent << 1 << none << corner << QPoint(7, 200) << QRect(0, 200, 400, 300)
            << QList<QPoint>{};
        // This row and the next pin the limit of the default snap width: a distance of 9 snaps and
        // one of 10 does not, so the comparison is strictly less than 10.
        QTest::newRow("9 px snaps") << alone << noParent << 1 << none << corner << QPoint(9, 200)
                                    << QRect(0, 200, 400, 300) << QList<QPoint>{};
        QTest::newRow("10 px does not snap") << alone << noParent << 1 << none << corner << QPoint(10, 200)
                                             << QRect(10, 200, 400, 300) << QList<QPoint>{};
        QTest::newRow("left of the work area snaps back")
            << alone << noParent << 1 << none << corner << QPoint(-6, 200) << QRect(0, 200, 400, 300)
            << QList<QPoint>{};
        // Right and bottom are one past the last pixel: right 1275 is 5 short of the work area's 1280.
        QTest::newRow("right edge 5 px short of the work area's")
            << alone << noParent << 1 << none << corner << QPoint(875, 200) << QRect(880, 200, 400, 300)
            << QList<QPoint>{};
        // The window's top is at 32 and the work area's at 24, so the distance is 8. The left edge
        // at 300 is near nothing and stays.
        QTest::newRow("top 8 px below the work area's top")
            << alone << noParent << 1 << none << corner << QPoint(300, 32) << QRect(300, 24, 400, 300)
            << QList<QPoint>{};
        // The bottom comes to 703 + 300 = 1003 against 1000. Snapping works from outside the work
        // area too, and moves the window up by 3 without changing its height.
        QTest::newRow("bottom 3 px past the work area's bottom")
            << alone << noParent << 1 << none << corner << QPoint(300, 703) << QRect(300, 700, 400, 300)
            << QList<QPoint>{};
        // Each axis is settled by itself: 4 goes to 0 across and 30 goes to 24 down.
        QTest::newRow("top-left corner snaps on both axes")
            << alone << noParent << 1 << none << corner << QPoint(4, 30) << QRect(0, 24, 400, 300)
            << QList<QPoint>{};
        // The window goes where the cursor says, whatever rectangle the step proposed.
        QTest::newRow("cursor with the grab offset")
            << alone << noParent << 1 << QPoint(-20, -10) << QPoint(320, 210) << QPoint(350, 250)
            << QRect(330, 240, 400, 300) << QList<QPoint>{};
        // The cursor at 26 is out of reach of the edge, but the window's left is 26 - 20 = 6 and
        // snaps to 0. Distances are taken from the window and not from the cursor.
        QTest::newRow("cursor with the grab offset, near the left edge")
            << alone << noParent << 1 << QPoint(-20, -10) << QPoint(320, 210) << QPoint(26, 250)
            << QRect(0, 240, 400, 300) << QList<QPoint>{};
        // The right edge comes to 495 + 400 = 895, 5 short of 900, and the rows 580 to 880 overlap
        // the other window's 600 to 800. The next row has the same columns but ends at 500, 100
        // pixels above the other window, so its edge is ignored.
        QTest::newRow("right edge near a free window's left")
            << QList<QRect>{kMain, QRect(900, 600, 200, 200)} << QList<int>{0, 0} << 1 << none << corner
            << QPoint(495, 580) << QRect(500, 580, 400, 300) << QList<QPoint>{};
        QTest::newRow("free window out of vertical reach")
            << QList<QRect>{kMain, QRect(900, 600, 200, 200)} << QList<int>{0, 0} << 1 << none << corner
            << QPoint(495, 200) << QRect(495, 200, 400, 300) << QList<QPoint>{};

        // Passing another window within the snap width above, below or beside it lines the edges up along
        // it as well as putting the two flush; at the snap width itself, neither happens.
        const QList<QRect> withFree{kMain, kFree};
        const QList<int> bothFree{0, 0};
        // The bottom comes to 195 + 300 = 495, 5 above the free window's top at 500, so the top
        // goes to 200. Being that close, the left edge is also drawn from 604 to 600.
        QTest::newRow("5 px above, lefts 4 px apart")
            << withFree << bothFree << 1 << none << corner << QPoint(604, 195) << QRect(600, 200, 400, 300)
            << QList<QPoint>{};
        // Here the bottom is at 490, a full 10 away. The lefts are still only 4 apart, but a
        // window out of reach lines nothing up.
        QTest::newRow("10 px above: out of reach")
            << withFree << bothFree << 1 << none << corner << QPoint(604, 190) << QRect(604, 190, 400, 300)
            << QList<QPoint>{};
        QTest::newRow("5 px below, lefts 4 px apart")
            << withFree << bothFree << 1 << none << corner << QPoint(596, 655) << QRect(600, 650, 400, 300)
            << QList<QPoint>{};
        QTest::newRow("10 px below: out of reach")
            << withFree << bothFree << 1 << none << corner << QPoint(596, 660) << QRect(596, 660, 400, 300)
            << QList<QPoint>{};
        // The right edge goes from 595 to 600, which puts the left at 200, and the top is drawn
        // from 503 to 500.
        QTest::newRow("5 px to the left, tops 3 px apart")
            << withFree << bothFree << 1 << none << corner << QPoint(195, 503) << QRect(200, 500, 400, 300)
            << QList<QPoint>{};
        QTest::newRow("5 px to the right, tops 3 px apart")
            << withFree << bothFree << 1 << none << corner << QPoint(805, 497) << QRect(800, 500, 400, 300)
            << QList<QPoint>{};

        const QList<QRect> withFind{kMain, kFind};
        const QList<int> findParent{0, 1};
        // The main window moves by (50, 30), so the find window goes from (700, 250) to (750,
        // 280).
        QTest::newRow("flush find window follows, keeping its distance")
            << withFind << findParent << 1 << none << corner << QPoint(350, 230) << QRect(350, 230, 400, 300)
            << QList<QPoint>{QPoint(750, 280)};
        QTest::newRow("second tool window flush with the glued one follows too")
            << QList<QRect>{kMain, kFind, QRect(900, 250, 100, 80)} << QList<int>{0, 1, 1} << 1 << none
            << corner << QPoint(350, 230) << QRect(350, 230, 400, 300)
            << QList<QPoint>{QPoint(750, 280), QPoint(950, 280)};
        // A drag shorter than the snap width: the glued windows, flush with the main window, with each other
        // and with where they were, travel with it and snap to none of that.
        QTest::newRow("two glued tool windows, a drag of 3 and 2 px")
            << QList<QRect>{kMain, kFind, QRect(900, 250, 100, 80)} << QList<int>{0, 1, 1} << 1 << none
            << corner << corner + QPoint(3, 2) << QRect(303, 202, 400, 300)
            << QList<QPoint>{QPoint(703, 252), QPoint(903, 252)};
        QTest::newRow("two glued tool windows, a drag of 1 px back")
            << QList<QRect>{kMain, kFind, QRect(900, 250, 100, 80)} << QList<int>{0, 1, 1} << 1 << none
            << corner << corner + QPoint(-1, 0) << QRect(299, 200, 400, 300)
            << QList<QPoint>{QPoint(699, 250), QPoint(899, 250)};
        // With a gap of one pixel the find window is not glued, so the same drag as above must
        // leave the list of followers empty.
        QTest::newRow("a pixel away: the find window stays")
            << QList<QRect>{kMain, kFind.translated(1, 0)} << findParent << 1 << none << corner
            << QPoint(350, 230) << QRect(350, 230, 400, 300) << QList<QPoint>{};
        // The find window's right edge would come to 1275: the whole group moves on by 5.
        QTest::newRow("glued window near the work area's right edge snaps the group")
            << withFind << findParent << 1 << none << corner << QPoint(675, 200) << QRect(680, 200, 400, 300)
            << QList<QPoint>{QPoint(1080, 250)};
        // The main window does not snap to the window that travels with it, however close.
        QTest::newRow("glued window is no obstacle")
            << QList<QRect>{kMain, QRect(695, 200, 100, 100)} << QList<int>{0, 1} << 1 << none << corner
            << QPoint(304, 200) << QRect(304, 200, 400, 300) << QList<QPoint>{QPoint(699, 200)};
        // The left edge at 706 is 6 from the main window's right edge at 700. The main window is
        // not a follower here: dragging the tool window takes it away and leaves its parent in
        // place.
        QTest::newRow("dragging the find window snaps it to the main window's edge")
            << withFind << findParent << 2 << none << kFind.topLeft() << QPoint(706, 400)
            << QRect(700, 400, 200, 100) << QList<QPoint>{};
    }
    void moving()
    {
        QFETCH(QList<QRect>, windows);
        QFETCH(QList<int>, parents);
        QFETCH(int, moved);
        QFETCH(QPoint, offset);
        QFETCH(QPoint, start);
        QFETCH(QPoint, cursor);
        QFETCH(QRect, expected);
        QFETCH(QList<QPoint>, followers);

        Records records = recordsOf(parents);
        const std::vector<QRect> rects = rectsOf(windows);
        // Has to come before the drag: recordsOf leaves the glued flags at their default, and the
        // check on the followers below reads them. The rectangles are those from the start of the
        // drag.
        MagneticGeometry::CheckGlueing(records, rects);
        const MagneticGeometry::Move move =
            MagneticGeometry::moving(records, rects, moved, rects[moved].size(), offset, start, cursor,
                                     MagneticGeometry::kDefaultSnapWidth);
        QCOMPARE(move.window, expected);
        QList<QPoint> corners;
        for (const MagneticGeometry::Follower& follower : move.followers) {
            // A dragged window that was also its own follower would be given two positions.
            QVERIFY(follower.entry != moved);
            QVERIFY(records[follower.entry].glued);
            corners.append(follower.topLeft);
        }
        // Compares order as well as positions, and an empty expectation also fails if a window
        // comes along that should have stayed.
        QCOMPARE(corners, followers);
    }

    // The snap width is a parameter and not a fixed 10. A left edge at 15 snaps with a width of 20
    // but not with 10, and a width of 0 turns snapping off, since a distance of 1 is not below it.
    void movingWithOtherSnapWidth()
    {
        Records records = recordsOf({0});
        const std::vector<QRect> rects = rectsOf({kMain});
        const auto leftAt = [&](int x, int snapWidth) {
            return MagneticGeometry::moving(records, rects, 1, kMain.size(), {}, kMain.topLeft(), {x, 200},
                                            snapWidth)
                .window.x();
        };
        QCOMPARE(leftAt(15, 20), 0);
        QCOMPARE(leftAt(15, 10), 15);
        QCOMPARE(leftAt(1, 0), 1);
    }

    // Only the dragged sides may move, and the opposite sides have to stay where they are. A snap
    // of the left or top edge therefore changes the position and the size together.
    void sizing_data()
    {
        QTest::addColumn<QList<QRect>>("windows");
        QTest::addColumn<QRect>("proposed");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QRect>("expected");

        const QList<QRect> withFind{kMain, kFind};
        QTest::newRow("right edge within 10 px of the work area's right edge snaps")
            << withFind << QRect(300, 200, 975, 300) << int(MagneticGeometry::RightEdge)
            << QRect(300, 200, 980, 300);
        // The right edge is 300 + 971 = 1271, 9 short of 1280. With a width of 970, as in the next
        // row, the distance is 10 and the edge stays.
        QTest::newRow("right edge 9 px short, counted past the last pixel")
            << withFind << QRect(300, 200, 971, 300) << int(MagneticGeometry::RightEdge)
            << QRect(300, 200, 980, 300);
        QTest::newRow("right edge 10 px short stays")
            << withFind << QRect(300, 200, 970, 300) << int(MagneticGeometry::RightEdge)
            << QRect(300, 200, 970, 300);
        QTest::newRow("right edge onto a window's left")
            << QList<QRect>{kMain, QRect(1000, 300, 100, 100)} << QRect(300, 200, 696, 300)
            << int(MagneticGeometry::RightEdge) << QRect(300, 200, 700, 300);
        // The left goes from 6 to 0 and the width from 694 to 700, which keeps the right edge at
        // 700.
        QTest::newRow("left edge 6 px from the work area's left")
            << withFind << QRect(6, 200, 694, 300) << int(MagneticGeometry::LeftEdge)
            << QRect(0, 200, 700, 300);
        // The left edge at 5 would be in reach of 0, but it is not the one being dragged. The
        // right edge at 1005 is near nothing, so the rectangle comes back as proposed.
        QTest::newRow("left edge near, but the right edge is dragged")
            << withFind << QRect(5, 200, 1000, 300) << int(MagneticGeometry::RightEdge)
            << QRect(5, 200, 1000, 300);
        // The other window ends at 50 + 100 = 150. The top goes from 154 to 150 and the height
        // grows by 4, so the bottom stays at 500.
        QTest::newRow("top edge onto a window's bottom")
            << QList<QRect>{kMain, QRect(300, 50, 400, 100)} << QRect(300, 154, 400, 346)
            << int(MagneticGeometry::TopEdge) << QRect(300, 150, 400, 350);
        QTest::newRow("bottom edge onto the work area's bottom")
            << withFind << QRect(300, 200, 400, 795) << int(MagneticGeometry::BottomEdge)
            << QRect(300, 200, 400, 800);
        // Both sides of the corner snap in one call: right from 1272 to 1280 and bottom from 993
        // to 1000.
        QTest::newRow("bottom-right corner snaps both sides")
            << withFind << QRect(300, 200, 972, 793) << int(MagneticGeometry::BottomRightCorner)
            << QRect(300, 200, 980, 800);
        QTest::newRow("top-left corner snaps both sides")
            << withFind << QRect(3, 30, 697, 470) << int(MagneticGeometry::TopLeftCorner)
            << QRect(0, 24, 700, 476);
        // The right edge at 1285 lies past the work area and is pulled back, so the width shrinks
        // from 985 to 980 while the height grows from 473 to 476.
        QTest::newRow("top-right corner")
            << withFind << QRect(300, 27, 985, 473) << int(MagneticGeometry::TopRightCorner)
            << QRect(300, 24, 980, 476);
        QTest::newRow("bottom-left corner")
            << withFind << QRect(8, 200, 692, 795) << int(MagneticGeometry::BottomLeftCorner)
            << QRect(0, 200, 700, 800);
        // The work area pulls the edge to 1280, then a window's left at 1266 is 9 px from the proposed
        // 1275 (14 from the snapped one): the distance counts from the proposed edge, and the later wins.
        QTest::newRow("distances measured from the proposed rectangle")
            << QList<QRect>{kMain, QRect(1266, 300, 10, 100)} << QRect(300, 200, 975, 300)
            << int(MagneticGeometry::RightEdge) << QRect(300, 200, 966, 300);
        // The rectangle is that of the first row, where its right edge snaps. Without a dragged
        // edge it must come back unchanged.
        QTest::newRow("no edge: nothing snaps") << withFind << QRect(300, 200, 975, 300)
                                                << int(MagneticGeometry::NoEdge) << QRect(300, 200, 975, 300);
        // A window narrower than twice the snap width has both its sides in reach: the dragged edge goes to
        // its first side (left, or top), even where the second is nearer.
        QTest::newRow("right edge between both sides of a thin window")
            << QList<QRect>{kMain, QRect(1000, 300, 6, 100)} << QRect(300, 200, 705, 300)
            << int(MagneticGeometry::RightEdge) << QRect(300, 200, 700, 300);
        // The thin window spans 200 to 206. The dragged edge at 205 is 1 from the right side and 5
        // from the left one, yet it goes to 200.
        QTest::newRow("left edge between both sides of a thin window")
            << QList<QRect>{kMain, QRect(200, 300, 6, 100)} << QRect(205, 200, 495, 300)
            << int(MagneticGeometry::LeftEdge) << QRect(200, 200, 500, 300);
        QTest::newRow("bottom edge between both sides of a flat window")
            << QList<QRect>{kMain, QRect(300, 700, 100, 6)} << QRect(300, 200, 400, 505)
            << int(MagneticGeometry::BottomEdge) << QRect(300, 200, 400, 500);
        // The same rule for the top edge: at 155 it is 1 from the flat window's bottom at 156, but
        // goes to its top at 150.
        QTest::newRow("top edge between both sides of a flat window")
            << QList<QRect>{kMain, QRect(300, 150, 100, 6)} << QRect(300, 155, 400, 345)
            << int(MagneticGeometry::TopEdge) << QRect(300, 150, 400, 350);
    }
    void sizing()
    {
        QFETCH(QList<QRect>, windows);
        QFETCH(QRect, proposed);
        QFETCH(int, edge);
        QFETCH(QRect, expected);
        // Entry 1 is the window being resized, so the later windows in the list and the work area
        // are what it can snap to. No records are passed: being glued plays no part in resizing.
        const QRect snapped = MagneticGeometry::sizing(
            rectsOf(windows), 1, proposed, MagneticGeometry::Edge(edge), MagneticGeometry::kDefaultSnapWidth);
        QCOMPARE(snapped, expected);
    }

    // Each row is a later state of the same square, which has its edges at 100 and 300 on both
    // axes. A side counts as dragged when it has moved while the opposite one has stayed.
    void sizedEdge_data()
    {
        QTest::addColumn<QRect>("after");
        QTest::addColumn<int>("edge");

        // Left and right both move by 50 and top and bottom both by 30, so the size is unchanged
        // and no edge was dragged.
        QTest::newRow("moved only") << QRect(150, 130, 200, 200) << int(MagneticGeometry::NoEdge);
        QTest::newRow("left") << QRect(90, 100, 210, 200) << int(MagneticGeometry::LeftEdge);
        QTest::newRow("right") << QRect(100, 100, 230, 200) << int(MagneticGeometry::RightEdge);
        QTest::newRow("top") << QRect(100, 80, 200, 220) << int(MagneticGeometry::TopEdge);
        // The bottom goes from 300 to 250: shrinking names the edge just as growing does.
        QTest::newRow("bottom") << QRect(100, 100, 200, 150) << int(MagneticGeometry::BottomEdge);
        QTest::newRow("top-left") << QRect(110, 90, 190, 210) << int(MagneticGeometry::TopLeftCorner);
        QTest::newRow("top-right") << QRect(100, 90, 220, 210) << int(MagneticGeometry::TopRightCorner);
        QTest::newRow("bottom-left") << QRect(95, 100, 205, 230) << int(MagneticGeometry::BottomLeftCorner);
        QTest::newRow("bottom-right")
            << QRect(100, 100, 250, 250) << int(MagneticGeometry::BottomRightCorner);
        // The left goes to 90 and the right to 320. When both sides of an axis move, neither can
        // be named as the dragged one, even though the width has changed.
        QTest::newRow("both horizontal sides") << QRect(90, 100, 230, 200) << int(MagneticGeometry::NoEdge);
        QTest::newRow("both vertical sides") << QRect(100, 90, 200, 230) << int(MagneticGeometry::NoEdge);
    }
    void sizedEdge()
    {
        QFETCH(QRect, after);
        QFETCH(int, edge);
        QCOMPARE(int(MagneticGeometry::sizedEdge(QRect(100, 100, 200, 200), after)), edge);
    }
};

// Rectangle arithmetic needs no GUI application, so the tests run on a core application and need
// no display.
QTEST_GUILESS_MAIN(TestMagneticGeometry)
#include "tst_MagneticGeometry.moc"
