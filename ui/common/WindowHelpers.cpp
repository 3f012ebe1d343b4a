#include "ui/common/WindowHelpers.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace quillnest {

namespace {

class ToolTipBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int WindowHelpers::centredOffset(int screenExtent, int windowExtent)
{
    return int(std::nearbyint((screenExtent - windowExtent) / 2.0));
}

void WindowHelpers::CenterWindow(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect frame = window->frameGeometry();
    window->move(area.x() + centredOffset(area.width(), frame.width()),
                 area.y() + centredOffset(area.height(), frame.height()));
}

void WindowHelpers::MakeWindowTranslucent(QWidget* window)
{
    window->setWindowOpacity(220.0 / 255.0);
}

void WindowHelpers::SetTreeNoToolTips(QAbstractItemView* tree)
{
    tree->viewport()->installEventFilter(new ToolTipBlocker(tree));
}

} // namespace quillnest
