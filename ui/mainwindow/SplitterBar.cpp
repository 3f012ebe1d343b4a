/*
 * Turns left-button presses, drags and releases into signals, without moving itself.
 */
#include "ui/mainwindow/SplitterBar.h"

#include <QMouseEvent>

namespace quillnest {

SplitterBar::SplitterBar(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setAccessibleName(QStringLiteral("Splitter"));
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are tested; plain hovering sends
    // nothing.
    if (event->buttons() & Qt::LeftButton)
        emit dragged(int(event->position().x()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit released();
}

} // namespace quillnest
