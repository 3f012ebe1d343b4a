#pragma once

class QAbstractItemView;
class QRect;
class QSize;
class QWidget;

namespace quillnest {

// Small helpers the main window and the tool windows share.
class WindowHelpers
{
public:
    // Moves a window to the middle of its screen.
    static void CenterWindow(QWidget* window);
    // Makes a window slightly see-through: opacity 220 of 255.
    static void MakeWindowTranslucent(QWidget* window);
    // Keeps a tree from showing tooltips for labels too wide for it.
    static void SetTreeNoToolTips(QAbstractItemView* tree);

    // The top-left corner that centres a window of the given size on a screen of the given size: halves are
    // rounded to even.
    static int centredOffset(int screenExtent, int windowExtent);

    // The window moved into the area; a window larger than the area is cut to it, its left and top edges
    // kept in view, where the title bar and the first controls are.
    static QRect keptInside(const QRect& window, const QRect& area);
    // Where a tool window of the given size opens beside the anchor window, level with its top: flush to its
    // right when that lies inside the area, else flush to its left when that does, else the right-hand place
    // kept inside the area.
    static QRect besideWindow(const QSize& size, const QRect& anchor, const QRect& area);
    // The screen's available area (without panels and docks) of the screen the window is on.
    static QRect availableArea(const QWidget* window);
    // Moves a window inside the available area of its screen.
    static void KeepOnScreen(QWidget* window);
};

} // namespace quillnest
