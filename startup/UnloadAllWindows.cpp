/*
 * Closes the visible top-level windows from the end of the list to its start, then ends the event
 * loop with code 0 when forced or when none is left visible.
 */
#include "startup/UnloadAllWindows.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace quillnest {

void UnloadAllWindows(bool forceClose)
{
    QList<QPointer<QWidget>> windows;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget* widget : all) {
        if (widget->isWindow() && widget->isVisible())
            windows.append(widget);
    }
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        // The QPointer is null when closing an earlier window deleted this one.
        QWidget* window = windows.at(i);
        if (!window)
            continue;
        const bool closed = window->close();
        if (!closed && !forceClose)
            return;
    }
    bool anyOpen = false;
    const QWidgetList remaining = QApplication::topLevelWidgets();
    for (QWidget* widget : remaining)
        anyOpen = anyOpen || (widget->isWindow() && widget->isVisible());
    if (forceClose || !anyOpen)
        QCoreApplication::exit(0);
}

} // namespace quillnest
