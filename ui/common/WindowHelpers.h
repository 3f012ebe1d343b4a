#pragma once

class QAbstractItemView;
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
};

} // namespace quillnest
