/*
 * Builds the content of a new settings file from one list of keys and values. firstRunContent sets
 * each pair in an empty document and returns its bytes, and writeFirstRun puts them in the file.
 * Settings::read parses the same bytes when the file cannot be used, so changing a default here
 * changes that fallback too.
 */
#include "settings/SettingsDefaults.h"

#include "localisation/Languages.h"
#include "platform/FileOperations.h"
#include "settings/IniDocument.h"

#include <array>

namespace quillnest {

QString SettingsDefaults::columnWidthKey(int index)
{
    static const std::array<QString, kColumnWidthCount> kKeys = {
        QStringLiteral("DefineName_Length"), QStringLiteral("FileName_Length"),
        QStringLiteral("LocalFile_Length"),  QStringLiteral("InsertTime_Length"),
        QStringLiteral("Comment_Length"),
    };
    // An index outside 0 to 4 throws std::out_of_range; a negative one becomes a huge size_t and
    // throws as well.
    return kKeys.at(std::size_t(index));
}

QList<std::pair<QString, QString>> SettingsDefaults::firstRunValues()
{
    // The widths are twips of the list's columns 2 to 6; written without the leading space a later write
    // of a width puts before it.
    const std::array<QString, kColumnWidthCount> widths = {
        QStringLiteral("1874.835"), QStringLiteral("2234.835"), QStringLiteral("7409.764"),
        QStringLiteral("1440"),     QStringLiteral("1440"),
    };
    QList<std::pair<QString, QString>> values;
    values.append({languageKey(), QString(Languages::defaultLanguage().name)});
    // Widths and keys are paired by index alone, so both arrays must keep the same order.
    for (int index = 0; index < kColumnWidthCount; ++index)
        values.append({columnWidthKey(index), widths.at(std::size_t(index))});
    values.append({showItemInfoKey(), QStringLiteral("False")});
    values.append({dragAndDropKey(), QStringLiteral("False")});
    // The key counts from 0 and the label from 1: slot 0 is stored as Data0 with the text "1.
    // Null".
    for (int slot = 0; slot < kSlotLabelCount; ++slot)
        values.append({slotLabelKey(slot), QStringLiteral("%1. Null").arg(slot + 1)});
    return values;
}

QByteArray SettingsDefaults::firstRunContent()
{
    IniDocument document;
    for (const auto& [key, value] : firstRunValues())
        (void)document.setValue(firstRunSection(), key, value);
    return document.bytes();
}

Status SettingsDefaults::writeFirstRun(const QString& settingsFile)
{
    return FileOperations::writeWhole(settingsFile, firstRunContent());
}

} // namespace quillnest
