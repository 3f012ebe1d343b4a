#pragma once

#include <QIcon>
#include <QString>

namespace quillnest {

// The program's own images, compiled into the UI library: the window and tray icon, the tree and list
// images and the toolbar's design-time icons (the toolbar keeps these when no icon library is installed).
class Icons
{
public:
    Icons() = delete;

    // Registers the compiled-in images. The UI library is static, so nothing registers them by itself; every
    // other function here calls this first, and calling it again does nothing.
    static void initResources();

    // The program icon at 16, 32, 48 and 256 pixels.
    static QIcon windowIcon();
    // A category in the tree (a closed folder), the selected category (an open folder), an item in the list.
    static QIcon treeNode();
    static QIcon treeNodeSelected();
    static QIcon item();
    // The image of toolbar button 1 to 9 (1-based, as the buttons are numbered) at 24 and 48 pixels; a null
    // icon for the separator (5) and for any number that is no button.
    static QIcon toolbar(int buttonIndex);
    // The notification-area icon, as a resource path for the tray seam, which takes paths.
    static QString trayIconPath();
};

} // namespace quillnest
