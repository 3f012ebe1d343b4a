/*
 * Stands in for the tray icon by keeping what show() and hide() were told, for a test to read
 * back, and by emitting activated() when click() plays the user.
 */
#pragma once

#include "platform/Tray.h"

namespace quillnest::test {

class FakeTray : public Tray
{
    Q_OBJECT
public:
    explicit FakeTray(bool available = true, QObject* parent = nullptr)
        : Tray(parent)
        , m_available(available)
    {}

    bool isAvailable() const override { return m_available; }
    void show(const QString& iconPath, const QString& toolTip) override
    {
        // Set even when isAvailable() is false.
        m_visible = true;
        m_iconPath = iconPath;
        m_toolTip = toolTip;
    }
    // Leaves the icon path and tool tip as the last show() set them.
    void hide() override { m_visible = false; }

    bool isVisible() const { return m_visible; }
    const QString& toolTip() const { return m_toolTip; }
    const QString& iconPath() const { return m_iconPath; }
    // The user clicks the icon.
    void click() { emit activated(); }

private:
    bool m_available;
    bool m_visible = false;
    QString m_iconPath;
    QString m_toolTip;
};

} // namespace quillnest::test
