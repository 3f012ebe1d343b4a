#include "settings/SettingsDefaults.h"

#include "settings/IniFile.h"

namespace quillnest {

QList<std::pair<QString, QString>> SettingsDefaults::firstRunValues()
{
    // The widths are twips of the list's columns 2 to 6; written without the leading space a later write
    // of a width puts before it.
    return {
        {QStringLiteral("Language"), QStringLiteral("English")},
        {QStringLiteral("DefineName_Length"), QStringLiteral("1874.835")},
        {QStringLiteral("FileName_Length"), QStringLiteral("2234.835")},
        {QStringLiteral("LocalFile_Length"), QStringLiteral("7409.764")},
        {QStringLiteral("InsertTime_Length"), QStringLiteral("1440")},
        {QStringLiteral("Comment_Length"), QStringLiteral("1440")},
        {QStringLiteral("ShowItemInfo"), QStringLiteral("False")},
        {QStringLiteral("Drag&Drop"), QStringLiteral("False")},
        {QStringLiteral("Data0"), QStringLiteral("1. Null")},
        {QStringLiteral("Data1"), QStringLiteral("2. Null")},
        {QStringLiteral("Data2"), QStringLiteral("3. Null")},
        {QStringLiteral("Data3"), QStringLiteral("4. Null")},
    };
}

Status SettingsDefaults::writeFirstRun(const QString& settingsFile)
{
    Status first;
    for (const auto& [key, value] : firstRunValues()) {
        Status written = IniFile::writeIniValue(firstRunSection(), key, value, settingsFile);
        if (first.ok() && !written.ok())
            first = std::move(written);
    }
    return first;
}

} // namespace quillnest
