#include "Icons.h"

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
    QString name;
    switch (buttonIndex) {
    case 1:
        name = QStringLiteral("add");
        break;
    case 2:
        name = QStringLiteral("rename");
        break;
    case 3:
        name = QStringLiteral("delete");
        break;
    case 4:
        name = QStringLiteral("find");
        break;
    case 6:
        name = QStringLiteral("open");
        break;
    case 7:
        name = QStringLiteral("destination");
        break;
    case 8:
        name = QStringLiteral("properties");
        break;
    case 9:
        name = QStringLiteral("copy");
        break;
    default:
        return QIcon();
    }
    QIcon icon;
    for (int size : {24, 48}) {
        icon.addFile(QStringLiteral(":/icons/toolbar-%1-%2.png").arg(name).arg(size), QSize(size, size));
    }
    return icon;
}

QString Icons::trayIconPath()
{
    initResources();
    return QStringLiteral(":/icons/tray.png");
}

} // namespace quillnest
