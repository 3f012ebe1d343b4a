/*
 * Answers the reading methods from one parsed document in memory and sends writes to the file
 * through IniFile. Until read() is called that document is empty, so texts are empty, widths are 0
 * and check marks are off. Every write goes through write(), which changes the document only once
 * the file has taken the values. m_readable starts true and read() only clears it; writeListState
 * is the one write that heeds it.
 */
#include "settings/Settings.h"

#include "settings/IniFile.h"
#include "settings/NumberText.h"

#include <utility>

namespace quillnest {

Settings::Settings(QString file)
    : m_file(std::move(file))
{}

Status Settings::read()
{
    Result<IniDocument> loaded = IniDocument::load(m_file);
    // Turning the loaded document into an error here lets the branch below treat a binary file
    // just like one that failed to load.
    if (loaded && loaded->bytes().contains('\0'))
        loaded = Error(Error::FileAccess, QStringLiteral("Not a text file"));
    if (!loaded) {
        m_readable = false;
        // The getters go on working after a failure, since the document now holds the first-run
        // values; the caller still receives the error.
        m_document = IniDocument::parse(SettingsDefaults::firstRunContent());
        return loaded.error();
    }
    m_document = std::move(loaded).value();
    return {};
}

QString Settings::text(const QString& section, const QString& key) const
{
    return m_document.value(section, key).value_or(QString());
}

QString Settings::language() const
{
    return text(SettingsDefaults::firstRunSection(), SettingsDefaults::languageKey());
}

Settings::ColumnWidth Settings::columnWidth(int index) const
{
    ColumnWidth width;
    width.text = text(SettingsDefaults::firstRunSection(), SettingsDefaults::columnWidthKey(index));
    // The text is kept beside the rounded number: "1874.835" gives 1875 twips. A missing key gives
    // empty text and 0, while "40000" keeps its text but has no twips.
    width.twips = NumberText::toInt16(NumberText::parseNumber(width.text));
    return width;
}

bool Settings::showItemInfo() const
{
    return NumberText::isTrue(text(SettingsDefaults::userInfoSection(), SettingsDefaults::showItemInfoKey()));
}

bool Settings::dragAndDrop() const
{
    return NumberText::isTrue(text(SettingsDefaults::userInfoSection(), SettingsDefaults::dragAndDropKey()));
}

QString Settings::slotLabel(int slot) const
{
    return text(SettingsDefaults::userInfoSection(), SettingsDefaults::slotLabelKey(slot));
}

Status Settings::write(const QList<std::pair<QString, QString>>& values)
{
    // The file itself is read again by the write, so that what another writer changed since is kept.
    Status written = IniFile::writeIniValues(SettingsDefaults::firstRunSection(), values, m_file);
    // After a failed write the document still matches what was last read or written. After a
    // successful one the getters return the new values without another read(), but changes another
    // writer made to other keys are not picked up here.
    if (written) {
        for (const auto& [key, value] : values)
            (void)m_document.setValue(SettingsDefaults::firstRunSection(), key, value);
    }
    return written;
}

Status Settings::writeLanguage(const QString& language)
{
    return write({{SettingsDefaults::languageKey(), language}});
}

Status Settings::writeListState(const std::array<double, kColumnWidthCount>& widthsInTwips, bool showItemInfo,
                                bool dragAndDrop)
{
    if (!m_readable)
        return {};
    QList<std::pair<QString, QString>> values;
    for (int index = 0; index < kColumnWidthCount; ++index) {
        // The list keeps its widths as single-precision numbers, and the file shows their digits.
        const float twips = float(widthsInTwips.at(std::size_t(index)));
        values.append({SettingsDefaults::columnWidthKey(index), NumberText::fromNumber(twips)});
    }
    values.append({SettingsDefaults::showItemInfoKey(), NumberText::fromBool(showItemInfo)});
    values.append({SettingsDefaults::dragAndDropKey(), NumberText::fromBool(dragAndDrop)});
    return write(values);
}

Status Settings::writeSlotLabel(int slot, const QString& label)
{
    // A saved slot's label starts with a blank, which a read drops from a bare value; quoted, it keeps it.
    const bool padded = label != label.trimmed();
    // Blanks at either end call for the quotes, so " A" is stored as "" A"" with its blank inside,
    // and "A" is stored bare.
    return write({{SettingsDefaults::slotLabelKey(slot), padded ? u'"' + label + u'"' : label}});
}

} // namespace quillnest
