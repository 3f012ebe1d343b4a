#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>
#include <vector>

namespace quillnest {

// The arithmetic of the magnetic windows, free of any window: which windows are glued to their parent, where
// a moved or sized window snaps, and where its glued windows go. Rectangles are screen frames as QRect; the
// edge arithmetic inside treats right and bottom as the first pixel outside the window, so two windows are
// flush when one's right equals the other's left.
//
// The tables are indexed as the helper keeps them: entry 0 is the work area (and a record of no window),
// entries 1 to count the registered windows in the order they were added.
class MagneticGeometry
{
public:
    static constexpr int kDefaultSnapWidth = 10;

    struct Record
    {
        // Identities only: the window, and the window it belongs to (0 for none). A parent that is not
        // registered is compared with entry 0, as the helper has always done.
        quintptr window = 0;
        quintptr parent = 0;
        bool glued = false;
    };

    // The edge or corner being dragged in a resize; the numbers are the ones the sizing rule is written in.
    enum Edge
    {
        NoEdge = 0,
        LeftEdge = 1,
        RightEdge = 2,
        TopEdge = 3,
        TopLeftCorner = 4,
        TopRightCorner = 5,
        BottomEdge = 6,
        BottomLeftCorner = 7,
        BottomRightCorner = 8,
    };

    struct Follower
    {
        int entry = 0;
        QPoint topLeft;
    };

    struct Move
    {
        QRect window;
        // Every window glued to the moved one, with the corner it goes to.
        std::vector<Follower> followers;
    };

    // Two windows are glued when they touch or overlap without a gap (their union is no wider and no higher
    // than both together) and share at least one edge coordinate.
    static bool glueTest(const QRect& reference, const QRect& other);

    // Recomputes the glued flags from the rectangles (same indexes as the records): a window touching its
    // parent is glued, and glue spreads over siblings touching a glued one, count rounds deep.
    static void CheckGlueing(std::vector<Record>& records, const std::vector<QRect>& rects);

    // The rectangles a move or size starts from: entry 0 the work area, a maximised window the work area,
    // every other window its frame. frames and maximised are indexed like the records (entry 0 unused).
    static std::vector<QRect> startRects(const QRect& workArea, const std::vector<QRect>& frames,
                                         const std::vector<bool>& maximised);

    // One step of moving window `moving`: the window is put at cursor + offset, snapped to the work area and
    // the windows that do not move with it, also where one of its glued windows comes near them; its glued
    // windows keep their distance to it. rects are the ones taken when the move began, start the cursor then.
    static Move moving(const std::vector<Record>& records, const std::vector<QRect>& rects, int moving,
                       const QSize& size, const QPoint& offset, const QPoint& start, const QPoint& cursor,
                       int snapWidth);

    // One step of resizing window `sized` by the given edge: the dragged sides of the proposed rectangle snap
    // to the edges of the work area and of every other window. Glued windows stay where they are.
    static QRect sizing(const std::vector<QRect>& rects, int sized, const QRect& proposed, Edge edge,
                        int snapWidth);

    // The edge a resize drags, told from the sides that changed between two frames; NoEdge when the size
    // stayed or both opposite sides moved (the window was placed, not dragged by an edge).
    static Edge sizedEdge(const QRect& before, const QRect& after);
};

} // namespace quillnest
