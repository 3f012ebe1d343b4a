#include "ui/common/ToolWindowAccessible.h"

#include <QAccessible>
#include <QWidget>

namespace quillnest {

namespace {

// Qt asks for each class of an object from the most derived one up; answering only for the most derived
// one decides each window once.
QAccessibleInterface* toolWindowFactory(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow())
        return nullptr;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        break;
    default:
        // A popup or a balloon tip is not a window a reader should move to.
        return nullptr;
    }
    // Only our own classes straight over QWidget: a Qt class further down has its proper reading.
    const QMetaObject* qtClass = object->metaObject();
    while (qtClass != nullptr && QByteArray(qtClass->className()).startsWith("quillnest::"))
        qtClass = qtClass->superClass();
    if (qtClass != &QWidget::staticMetaObject || qtClass == object->metaObject())
        return nullptr;
    return new ToolWindowAccessible(widget);
}

} // namespace

ToolWindowAccessible::ToolWindowAccessible(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window)
{}

QString ToolWindowAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && !widget()->windowTitle().isEmpty())
        return widget()->windowTitle();
    return QAccessibleWidget::text(t);
}

void ToolWindowAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(toolWindowFactory);
}

} // namespace quillnest
