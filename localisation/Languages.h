#pragma once

#include <QLatin1String>
#include <QString>
#include <span>

namespace quillnest {

// One interface language: everything the program knows about it, kept in one row so that a language is added
// or renamed in one place.
struct Language
{
    // The name the settings file and CurrentLanguage hold, matched exactly.
    QLatin1String name;
    // The language file in the program folder's "Lang" folder.
    QLatin1String fileName;
    // The locale of Qt's own translations for this language ("en" needs none: Qt's texts are English).
    QLatin1String qtLocale;
    // The object name of the language menu's entry that chooses it.
    QLatin1String menuEntry;
};

// The interface languages, in the order the language menu lists its entries.
class Languages
{
public:
    static std::span<const Language> all();

    // The language of that name, matched exactly (the settings file holds what the menu wrote); null for any
    // other name, which selects no language file.
    static const Language* find(const QString& name);

    // The language of a first start, before the user chose one.
    static const Language& defaultLanguage();
};

} // namespace quillnest
