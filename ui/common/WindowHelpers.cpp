/*
 * Works out where windows go and puts them there. centredOffset(), keptInside() and besideWindow()
 * are plain arithmetic on sizes and rectangles; CenterWindow() and KeepOnScreen() feed them the
 * window's current frame and apply the result. Centring uses the whole screen, keeping on screen
 * only the area without panels.
 */
#include "ui/common/WindowHelpers.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QRect>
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
    // In the default rounding mode a spare 5 gives 2 and a spare 7 gives 4; a window larger than
    // the screen gets a negative offset.
    return int(std::nearbyint((screenExtent - windowExtent) / 2.0));
}

QRect WindowHelpers::keptInside(const QRect& window, const QRect& area)
{
    // availableArea() gives an empty rectangle when there is no screen; the window then stays as
    // it is.
    if (area.isEmpty())
        return window;
    const int width = qMin(window.width(), area.width());
    const int height = qMin(window.height(), area.height());
    // The size is cut first, so the upper bound cannot fall below the lower: 300 wide at 900 in an
    // area 0 to 999 goes to 700.
    const int x = qBound(area.left(), window.left(), area.left() + area.width() - width);
    const int y = qBound(area.top(), window.top(), area.top() + area.height() - height);
    return QRect(x, y, width, height);
}

QRect WindowHelpers::besideWindow(const QSize& size, const QRect& anchor, const QRect& area)
{
    const QRect right(QPoint(anchor.left() + anchor.width(), anchor.top()), size);
    if (area.contains(right))
        return right;
    const QRect left(QPoint(anchor.left() - size.width(), anchor.top()), size);
    if (area.contains(left))
        return left;
    return keptInside(right, area);
}

QRect WindowHelpers::availableArea(const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (screen == nullptr)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WindowHelpers::KeepOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect kept = keptInside(frame, availableArea(window));
    // resize() takes the size without the frame, so only the difference between the frames is
    // taken off.
    if (kept.size() != frame.size())
        window->resize(window->size() - (frame.size() - kept.size()));
    if (kept.topLeft() != frame.topLeft())
        window->move(kept.topLeft());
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
    // Tooltip events of an item view arrive at its viewport. The tree owns the filter.
    tree->viewport()->installEventFilter(new ToolTipBlocker(tree));
}

} // namespace quillnest
