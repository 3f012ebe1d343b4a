/*
 * Serves the program's images from Qt resources: single images through iconOf, window and toolbar
 * icons by adding one file for each size, and the tray image as a bare path. initResources runs
 * before a path is used or handed out.
 */
#include "ui/common/Icons.h"

#include "ui/mainwindow/MainMenuTable.h"

#include <QSize>

// Q_INIT_RESOURCE declares the resource's registration function, which must not land in a namespace.
static void registerIconResource()
{
    Q_INIT_RESOURCE(icons);
}

namespace quillnest {

namespace {

QIcon iconOf(const QString& name)
{
    Icons::initResources();
    return QIcon(QStringLiteral(":/icons/") + name);
}

} // namespace

void Icons::initResources()
{
    // A local static is initialised once, so the registration runs on the first call only; the
    // comma expression gives the static a value to hold.
    static const bool registered = (registerIconResource(), true);
    (void)registered;
}

QIcon Icons::windowIcon()
{
    initResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/quillnest-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/quillnest-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/quillnest-48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/icons/quillnest.png"), QSize(256, 256));
    return icon;
}

QIcon Icons::treeNode()
{
    return iconOf(QStringLiteral("tree-node.png"));
}

QIcon Icons::treeNodeSelected()
{
    return iconOf(QStringLiteral("tree-node-selected.png"));
}

QIcon Icons::item()
{
    return iconOf(QStringLiteral("item.png"));
}

QIcon Icons::toolbar(int buttonIndex)
{
    initResources();
    const ToolbarButtonRow* row = toolbarButtonRow(buttonIndex);
    if (!row)
        return QIcon();
    QIcon icon;
    for (int size : {24, 48}) {
        // A row whose image is x yields toolbar-x-24.png and toolbar-x-48.png, each added under
        // its own size.
        icon.addFile(QStringLiteral(":/icons/toolbar-%1-%2.png").arg(QLatin1String(row->image)).arg(size),
                     QSize(size, size));
    }
    return icon;
}

QString Icons::trayIconPath()
{
    initResources();
    return QStringLiteral(":/icons/tray.png");
}

} // namespace quillnest
