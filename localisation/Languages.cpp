/*
 * Keeps the interface languages in one constant table and hands out views and pointers into it.
 * They stay valid for the whole run, and callers must not free them.
 */
#include "localisation/Languages.h"

#include <array>

namespace quillnest {

namespace {

constexpr std::array<Language, 3> kLanguages = {{
    {QLatin1String("English"), QLatin1String("English.ini"), QLatin1String("en"),
     QLatin1String("meu_English")},
    {QLatin1String("Chinese_T"), QLatin1String("Chinese_T.ini"), QLatin1String("zh_TW"),
     QLatin1String("meu_Chinese_Traditional")},
    {QLatin1String("Chinese_S"), QLatin1String("Chinese_S.ini"), QLatin1String("zh_CN"),
     QLatin1String("meu_Chinese_Simplified")},
}};

} // namespace

std::span<const Language> Languages::all()
{
    return kLanguages;
}

const Language* Languages::find(const QString& name)
{
    for (const Language& language : kLanguages) {
        if (name == language.name)
            return &language;
    }
    return nullptr;
}

const Language& Languages::defaultLanguage()
{
    // The first row is the default, so reordering the table changes the language of a first start.
    return kLanguages.front();
}

} // namespace quillnest
