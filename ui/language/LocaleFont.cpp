/*
 * Looks up the locale's font and puts its family and size on a widget.
 */
#include "ui/language/LocaleFont.h"

#include "localisation/LocaleFonts.h"

#include <QFont>
#include <QLocale>
#include <QWidget>

namespace quillnest {

void ApplyLocaleFont(QObject* control)
{
    auto* widget = qobject_cast<QWidget*>(control);
    if (widget == nullptr)
        return;
    const LocaleFonts::Font choice = LocaleFonts::forLocale(QLocale());
    // A copy, so the changes count only once setFont hands it back.
    QFont font = widget->font();
    font.setFamily(choice.family);
    font.setPointSize(choice.pointSize);
    widget->setFont(font);
}

} // namespace quillnest
