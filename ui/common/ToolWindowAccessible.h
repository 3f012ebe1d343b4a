#pragma once

#include <QAccessibleWidget>

namespace quillnest {

// How a screen reader reads the program's own tool windows (the find windows, the comment window): as
// windows named by their titles. They are plain QWidgets with window flags, which Qt reads as a client area,
// announced as a nameless "filler"; the dialogs and the main window have Qt's own window roles already.
class ToolWindowAccessible : public QAccessibleWidget
{
public:
    explicit ToolWindowAccessible(QWidget* window);

    // The title, also after it changed: the comment window's names the item it shows.
    QString text(QAccessible::Text t) const override;

    // Makes every such window read this way from now on; a second call changes nothing. Call before the
    // first tool window is built, as Qt keeps the first reading it made of a widget.
    static void install();
};

} // namespace quillnest
