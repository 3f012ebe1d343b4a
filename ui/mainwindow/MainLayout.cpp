/*
 * Works out the rectangles of tree, splitter and list purely from the numbers passed in. Nothing
 * is kept between calls, so the caller holds the splitter position and hands it over each time.
 */
#include "ui/mainwindow/MainLayout.h"

#include <cmath>

namespace quillnest {

double MainLayout::whole(double twips)
{
    return std::nearbyint(twips); // the default rounding mode rounds halves to even
}

MainLayout::Panes MainLayout::resized(double clientWidth, double clientHeight, double splitterLeft,
                                      double treeLeft)
{
    const double height = whole(clientHeight);
    const double left = whole(splitterLeft);
    Panes panes;
    panes.splitter = QRectF(splitterLeft, 0, kSplitterWidth, clientHeight);
    panes.tree = QRectF(treeLeft, 0, left, height);
    // With a client width of 11400 and the splitter at 2400, the list starts at 2470 and is 8920
    // wide, so it ends at 11390.
    panes.list = QRectF(left + kSplitterWidth, 0, clientWidth - left - 80, height);
    return panes;
}

double MainLayout::draggedLeft(double splitterLeft, double mouseX)
{
    // 35 is half of kSplitterWidth: a bar at 2400 with the mouse at 50 goes to 2415.
    return splitterLeft + mouseX - 35;
}

MainLayout::Panes MainLayout::released(double clientWidth, double clientHeight, double splitterLeft,
                                       double treeLeft)
{
    double position = whole(splitterLeft);
    if (position < 10)
        position = 10;
    if (position > clientWidth)
        position = whole(clientWidth - 100);
    Panes panes;
    panes.splitter = QRectF(position + 25, 0, kSplitterWidth, clientHeight);
    panes.tree = QRectF(treeLeft, 0, position, clientHeight);
    panes.list = QRectF(position + kSplitterWidth + 25, 0, clientWidth - position - 90, clientHeight);
    return panes;
}

} // namespace quillnest
