#pragma once

#include <QObject>
#include <QString>

namespace quillnest {

// The notification-area icon. activated() is the user's click or double click on it.
class Tray : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isAvailable() const = 0;
    // iconPath is a file or resource path of the icon image.
    virtual void show(const QString& iconPath, const QString& toolTip) = 0;
    virtual void hide() = 0;

signals:
    void activated();
};

} // namespace quillnest
