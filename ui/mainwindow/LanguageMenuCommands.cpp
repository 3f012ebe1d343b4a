/*
 * Gives each language's menu entry a handler holding its own copy of the name, which switches the
 * running window to that language.
 */
#include "ui/mainwindow/LanguageMenuCommands.h"

#include "localisation/Languages.h"
#include "startup/AppContext.h"
#include "ui/language/QtTranslations.h"
#include "ui/mainwindow/MainForm.h"

namespace quillnest {

void LanguageMenuCommands::wire(MainForm& window)
{
    for (const Language& language : Languages::all()) {
        (void)window.setCommand(language.menuEntry,
                                [&window, name = QString(language.name)] { chooseLanguage(window, name); });
    }
}

void LanguageMenuCommands::chooseLanguage(MainForm& window, const QString& language)
{
    AppContext& context = window.context();
    // Set before readLanguage, which looks up its texts under CurrentLanguage and would otherwise
    // show the previous language again.
    context.CurrentLanguage = language;
    QtTranslations::apply(language);
    window.readLanguage();
    (void)context.settings.writeLanguage(language);
}

} // namespace quillnest
