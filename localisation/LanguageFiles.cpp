#include "localisation/LanguageFiles.h"

#include "fileinfo/PathText.h"
#include "settings/IniFile.h"
#include "startup/AppContext.h"

namespace quillnest {

namespace {

QString fileName(const QString& language)
{
    if (language == QLatin1String("English"))
        return QStringLiteral("English.ini");
    if (language == QLatin1String("Chinese_S"))
        return QStringLiteral("Chinese_S.ini");
    if (language == QLatin1String("Chinese_T"))
        return QStringLiteral("Chinese_T.ini");
    return {};
}

} // namespace

QString LanguageFiles::fileFor(const QString& programFolder, const QString& language)
{
    const QString name = fileName(language);
    if (name.isEmpty())
        return {};
    return PathText::withTrailingSeparator(programFolder) + QStringLiteral("Lang") + PathText::separator() +
           name;
}

QString LanguageFiles::lookup(const QString& programFolder, const QString& language, const QString& section,
                              const QString& key)
{
    const QString file = fileFor(programFolder, language);
    if (file.isEmpty())
        return {};
    return IniFile::GetIniValue(section, key, file);
}

QString LanguageFiles::GetMessageText(const AppContext& ctx, int number)
{
    return lookup(ctx.ProgramFolder, ctx.CurrentLanguage, QStringLiteral("messagebox"),
                  QString::number(number));
}

} // namespace quillnest
