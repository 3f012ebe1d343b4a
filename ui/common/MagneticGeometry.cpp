#include "ui/common/MagneticGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace quillnest {

namespace {

// A rectangle by its four edge coordinates, right and bottom one past the last pixel. QRect's right() and
// bottom() are the last pixel itself; every rule here is written for the exclusive edges, so a QRect is
// converted once on the way in and once on the way out.
struct Edges
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    void offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
};

Edges edgesOf(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QRect rectOf(const Edges& edges)
{
    return QRect(edges.left, edges.top, edges.width(), edges.height());
}

// An empty rectangle takes no part in a union: the union of an empty one and another is the other.
Edges unionOf(const Edges& a, const Edges& b)
{
    if (a.isEmpty())
        return b.isEmpty() ? Edges{} : b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool isGluedTo(const MagneticGeometry::Record& record, const MagneticGeometry::Record& moving)
{
    return record.glued && record.parent == moving.window;
}

// The moving snap against one rectangle: the first edge pair within reach sets the shift of its axis; an
// axis with no pair in reach keeps the shift an earlier rectangle gave.
void snapMoving(const Edges& r, const Edges& s, int d, int& dx, int& dy)
{
    if (r.top < s.bottom + d && r.bottom > s.top - d) {
        if (std::abs(r.left - s.left) < d)
            dx = s.left - r.left;
        else if (std::abs(r.left - s.right) < d)
            dx = s.right - r.left;
        else if (std::abs(r.right - s.left) < d)
            dx = s.left - r.right;
        else if (std::abs(r.right - s.right) < d)
            dx = s.right - r.right;
    }
    if (r.left < s.right + d && r.right > s.left - d) {
        if (std::abs(r.top - s.top) < d)
            dy = s.top - r.top;
        else if (std::abs(r.top - s.bottom) < d)
            dy = s.bottom - r.top;
        else if (std::abs(r.bottom - s.top) < d)
            dy = s.top - r.bottom;
        else if (std::abs(r.bottom - s.bottom) < d)
            dy = s.bottom - r.bottom;
    }
}

} // namespace

bool MagneticGeometry::glueTest(const QRect& reference, const QRect& other)
{
    const Edges a = edgesOf(reference);
    const Edges b = edgesOf(other);
    const Edges u = unionOf(a, b);
    if (u.width() > a.width() + b.width() || u.height() > a.height() + b.height())
        return false;
    return a.left == b.left || a.left == b.right || a.right == b.left || a.right == b.right ||
           a.top == b.top || a.top == b.bottom || a.bottom == b.top || a.bottom == b.bottom;
}

void MagneticGeometry::CheckGlueing(std::vector<Record>& records, const std::vector<QRect>& rects)
{
    const int count = int(records.size()) - 1;
    for (int i = 1; i <= count; ++i)
        records[i].glued = false;
    for (int i = 1; i <= count; ++i) {
        if (records[i].parent == 0)
            continue;
        int parent = 0;
        for (int p = 1; p <= count; ++p) {
            if (records[p].window == records[i].parent)
                parent = p;
        }
        records[i].glued = glueTest(rects[parent], rects[i]);
    }
    // Each round reaches one sibling further from the parent; count rounds reach the farthest.
    for (int round = 0; round < count; ++round) {
        for (int i = 1; i <= count; ++i) {
            if (!records[i].glued)
                continue;
            for (int j = 1; j <= count; ++j) {
                if (j != i && !records[j].glued && records[j].parent == records[i].parent)
                    records[j].glued = glueTest(rects[i], rects[j]);
            }
        }
    }
}

std::vector<QRect> MagneticGeometry::startRects(const QRect& workArea, const std::vector<QRect>& frames,
                                                const std::vector<bool>& maximised)
{
    std::vector<QRect> rects(frames.size());
    if (rects.empty())
        rects.resize(1);
    rects[0] = workArea;
    for (std::size_t i = 1; i < frames.size(); ++i)
        rects[i] = i < maximised.size() && maximised[i] ? workArea : frames[i];
    return rects;
}

MagneticGeometry::Move MagneticGeometry::moving(const std::vector<Record>& records,
                                                const std::vector<QRect>& rects, int moving,
                                                const QSize& size, const QPoint& offset, const QPoint& start,
                                                const QPoint& cursor, int snapWidth)
{
    const int count = int(records.size()) - 1;
    const Record& w = records[moving];
    // The window follows the cursor, whatever position the step proposed: a snap already applied does not
    // add up over the steps of one drag.
    const QPoint corner = cursor + offset;
    Edges r{corner.x(), corner.y(), corner.x() + size.width(), corner.y() + size.height()};

    int dx = 0;
    int dy = 0;
    for (int j = 0; j <= count; ++j) {
        if (j == moving || isGluedTo(records[j], w))
            continue;
        snapMoving(r, edgesOf(rects[j]), snapWidth, dx, dy);
    }
    // A glued window snaps the whole group too, against everything that does not travel with it.
    const QPoint travelled = cursor - start;
    for (int i = 1; i <= count; ++i) {
        if (i == moving || !isGluedTo(records[i], w))
            continue;
        Edges c = edgesOf(rects[i]);
        c.offset(travelled.x(), travelled.y());
        for (int k = 0; k <= count; ++k) {
            if (k == i || k == moving || records[k].glued)
                continue;
            snapMoving(c, edgesOf(rects[k]), snapWidth, dx, dy);
        }
    }
    r.offset(dx, dy);

    Move result;
    result.window = rectOf(r);
    for (int i = 1; i <= count; ++i) {
        if (i == moving || !isGluedTo(records[i], w))
            continue;
        result.followers.push_back(
            {i, result.window.topLeft() + (rects[i].topLeft() - rects[moving].topLeft())});
    }
    return result;
}

QRect MagneticGeometry::sizing(const std::vector<QRect>& rects, int sized, const QRect& proposed, Edge edge,
                               int snapWidth)
{
    const Edges o = edgesOf(proposed);
    Edges r = o;
    const int d = snapWidth;
    const bool left = edge == LeftEdge || edge == TopLeftCorner || edge == BottomLeftCorner;
    const bool right = edge == RightEdge || edge == TopRightCorner || edge == BottomRightCorner;
    const bool top = edge == TopEdge || edge == TopLeftCorner || edge == TopRightCorner;
    const bool bottom = edge == BottomEdge || edge == BottomLeftCorner || edge == BottomRightCorner;
    // An edge proposed at `from` goes to the other rectangle's first side when that is in reach, else to its
    // second side when that is.
    const auto snap = [d](int from, int firstSide, int secondSide, int& edgeAt) {
        if (std::abs(from - firstSide) < d)
            edgeAt = firstSide;
        else if (std::abs(from - secondSide) < d)
            edgeAt = secondSide;
    };
    for (int j = 0; j < int(rects.size()); ++j) {
        if (j == sized)
            continue;
        const Edges s = edgesOf(rects[j]);
        // Whether a side is in reach is judged on the rectangle as snapped so far; how far an edge is, on
        // the rectangle the step proposed.
        if (r.top < s.bottom + d && r.bottom > s.top - d) {
            if (left)
                snap(o.left, s.left, s.right, r.left);
            if (right)
                snap(o.right, s.left, s.right, r.right);
        }
        if (r.left < s.right + d && r.right > s.left - d) {
            if (top)
                snap(o.top, s.top, s.bottom, r.top);
            if (bottom)
                snap(o.bottom, s.top, s.bottom, r.bottom);
        }
    }
    return rectOf(r);
}

MagneticGeometry::Edge MagneticGeometry::sizedEdge(const QRect& before, const QRect& after)
{
    if (before.size() == after.size())
        return NoEdge;
    const Edges b = edgesOf(before);
    const Edges a = edgesOf(after);
    const bool left = a.left != b.left;
    const bool right = a.right != b.right;
    const bool top = a.top != b.top;
    const bool bottom = a.bottom != b.bottom;
    if ((left && right) || (top && bottom))
        return NoEdge;
    static constexpr Edge kEdges[3][3] = {
        // neither vertical side, top, bottom
        {NoEdge, TopEdge, BottomEdge},
        {LeftEdge, TopLeftCorner, BottomLeftCorner},
        {RightEdge, TopRightCorner, BottomRightCorner},
    };
    return kEdges[left ? 1 : right ? 2 : 0][top ? 1 : bottom ? 2 : 0];
}

} // namespace quillnest
