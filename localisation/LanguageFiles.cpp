/*
 * Resolves an interface text in two steps. The language name is first looked up in the table,
 * which gives the file's path, and the shared cache then reads the key from that file. An unknown
 * name ends the lookup before the cache is asked.
 */
#include "localisation/LanguageFiles.h"

#include "fileinfo/PathText.h"
#include "localisation/LanguageCache.h"
#include "localisation/Languages.h"
#include "startup/AppContext.h"

namespace quillnest {

namespace {

const QString kLanguageFolder = QStringLiteral("Lang");

} // namespace

QString LanguageFiles::fileFor(const QString& programFolder, const QString& language)
{
    const Language* known = Languages::find(language);
    if (known == nullptr)
        return {};
    // The file name comes from the table row, not from the caller's text.
    return PathText::withTrailingSeparator(programFolder) + kLanguageFolder + PathText::separator() +
           known->fileName;
}

QString LanguageFiles::lookup(const QString& programFolder, const QString& language, const QString& section,
                              const QString& key)
{
    const QString file = fileFor(programFolder, language);
    if (file.isEmpty())
        return {};
    return LanguageCache::shared().value(file, section, key);
}

QString LanguageFiles::GetMessageText(const AppContext& ctx, int number)
{
    // The key is the plain decimal number: message 12 is read from key "12".
    return lookup(ctx.ProgramFolder, ctx.CurrentLanguage, QStringLiteral("messagebox"),
                  QString::number(number));
}

} // namespace quillnest
