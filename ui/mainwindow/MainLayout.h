#pragma once

#include <QRectF>

namespace quillnest {

// The main window's pane arithmetic, in twips, in the frame of the central widget: the tree on the left,
// the splitter bar, the list on the right. The toolbar and the status bar lie outside that frame, so their
// heights count as 0 in it.
class MainLayout
{
public:
    static constexpr double kSplitterWidth = 70;
    static constexpr double kInitialSplitterLeft = 2400;
    // The window opens with a client area of this size.
    static constexpr double kInitialClientWidth = 11400;
    static constexpr double kInitialClientHeight = 7830;

    struct Panes
    {
        QRectF tree;
        QRectF splitter;
        QRectF list;
    };

    // The layout after a size change: the tree reaches the splitter, the list follows it.
    static Panes resized(double clientWidth, double clientHeight, double splitterLeft, double treeLeft = 0);

    // Where the splitter goes while it is dragged: its left edge follows the mouse, which is at mouseX within
    // the bar, keeping the bar's middle under the pointer.
    static double draggedLeft(double splitterLeft, double mouseX);

    // The layout when the drag ends: the splitter is kept inside the window, then tree and list follow it.
    static Panes released(double clientWidth, double clientHeight, double splitterLeft, double treeLeft = 0);

    // Whole twips, halves to even.
    static double whole(double twips);
};

} // namespace quillnest
