#pragma once

#include "platform/Tray.h"

#include <QSystemTrayIcon>

namespace quillnest {

// The notification-area icon. Desktops without a tray (GNOME, a bare X server) report it unavailable,
// and the program then keeps its windows out of the tray.
class QtTray : public Tray
{
    Q_OBJECT
public:
    explicit QtTray(QObject* parent = nullptr);

    bool isAvailable() const override;
    void show(const QString& iconPath, const QString& toolTip) override;
    void hide() override;

private:
    QSystemTrayIcon m_icon;
};

} // namespace quillnest
