#include "ui/app/UnloadAllWindows.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace quillnest {

namespace {

// The open windows in the order they were opened. QApplication's list of top-level widgets has no order;
// the platform windows are listed as they were created, which is when a window is first shown.
QList<QPointer<QWidget>> openWindowsInOpeningOrder()
{
    const QWindowList created = QGuiApplication::topLevelWindows();
    QList<QWidget*> open;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget* widget : all) {
        if (widget->isWindow() && widget->isVisible() && widget->windowHandle())
            open.append(widget);
    }
    std::sort(open.begin(), open.end(), [&created](QWidget* a, QWidget* b) {
        return created.indexOf(a->windowHandle()) < created.indexOf(b->windowHandle());
    });
    return {open.cbegin(), open.cend()};
}

bool anyWindowOpen()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::any_of(all.cbegin(), all.cend(),
                       [](const QWidget* widget) { return widget->isWindow() && widget->isVisible(); });
}

} // namespace

void UnloadAllWindows(bool forceClose)
{
    const QList<QPointer<QWidget>> windows = openWindowsInOpeningOrder();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget* window = windows.at(i);
        if (!window)
            continue;
        if (!window->close() && !forceClose)
            return;
    }
    if (forceClose || !anyWindowOpen())
        QCoreApplication::exit(0);
}

} // namespace quillnest
