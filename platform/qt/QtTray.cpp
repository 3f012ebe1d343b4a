/*
 * Shows a system tray icon and turns clicks on it into the activated() signal.
 */
#include "platform/qt/QtTray.h"

#include <QIcon>

namespace quillnest {

QtTray::QtTray(QObject* parent)
    : Tray(parent)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as a context menu request or a middle click, are ignored.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit activated();
    });
}

bool QtTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::show(const QString& iconPath, const QString& toolTip)
{
    // Set before show(), as Qt warns about a tray icon shown without an image.
    m_icon.setIcon(QIcon(iconPath));
    m_icon.setToolTip(toolTip);
    m_icon.show();
}

void QtTray::hide()
{
    m_icon.hide();
}

} // namespace quillnest
