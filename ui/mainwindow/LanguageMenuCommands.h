#pragma once

#include <QString>

namespace quillnest {

class MainForm;

// The Language menu: one entry per language of the language table.
class LanguageMenuCommands
{
public:
    LanguageMenuCommands() = delete;

    static void wire(MainForm& window);
    // Translates the window at once, Qt's own texts too, and keeps the choice for the next start.
    static void chooseLanguage(MainForm& window, const QString& language);
};

} // namespace quillnest
