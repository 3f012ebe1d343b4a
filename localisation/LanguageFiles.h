#pragma once

#include <QString>

namespace quillnest {

struct AppContext;

// The language files: one INI file per interface language in the program folder's "Lang" folder, holding the
// window captions, control captions, list headers and message texts of that language.
class LanguageFiles
{
public:
    // The file of a language of the Languages table, matched exactly by name; empty text for any other name,
    // so every lookup in an unknown language finds nothing and the callers' fall-backs apply.
    static QString fileFor(const QString& programFolder, const QString& language);

    // The value of the key in the section of the language's file, read through LanguageCache; empty text
    // when the language, the file, the section or the key is missing.
    static QString lookup(const QString& programFolder, const QString& language, const QString& section,
                          const QString& key);

    // The text of a message box in the current language, or empty text when the file has none.
    static QString GetMessageText(const AppContext& ctx, int number);
};

} // namespace quillnest
