#pragma once

#include "platform/Result.h"
#include "settings/IniDocument.h"
#include "settings/SettingsDefaults.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace quillnest {

// The settings file as the program uses it: the language, the widths of the item list's columns 2 to 6,
// the two menu check marks and the labels of the four snapshot slots. A file that could not be read is
// told apart from one that lacks keys: the program then runs with the first-run values and never writes
// the widths and check marks over what the file may still hold.
class Settings
{
public:
    static constexpr int kColumnWidthCount = SettingsDefaults::kColumnWidthCount;
    static constexpr int kSlotCount = SettingsDefaults::kSlotLabelCount;

    // A column width as the file holds it and as the list takes it: the number at the front of the text,
    // rounded to a 16-bit integer, halves to even (nothing when it does not fit; 0 for no number).
    struct ColumnWidth
    {
        QString text;
        std::optional<qint16> twips;
    };

    Settings() = default;
    explicit Settings(QString file);

    const QString& file() const { return m_file; }

    // Reads the whole file once; a missing file or key reads as empty text. A file that cannot be read (an
    // I/O error, no permission, a folder or anything but a regular file, over 1 MB) or that holds a NUL
    // byte (no settings file is binary) is an Error: the values are then the first-run ones, and from then
    // on isReadable() is false, also when a later read succeeds.
    Status read();
    bool isReadable() const { return m_readable; }

    QString language() const;
    // Index 0 to 4 for the list's columns 2 to 6.
    ColumnWidth columnWidth(int index) const;
    // A check mark is set only by "True" exactly.
    bool showItemInfo() const;
    bool dragAndDrop() const;
    // Slot 0 to 3.
    QString slotLabel(int slot) const;

    Status writeLanguage(const QString& language);
    // The list's state in one replacement of the file: the widths (twips, written in the number form of the
    // file, a space before a non-negative number) and both check marks. Writes nothing, and succeeds, when
    // the file could not be read at some point of this run.
    Status writeListState(const std::array<double, kColumnWidthCount>& widthsInTwips, bool showItemInfo,
                          bool dragAndDrop);
    // A slot's label, written also when the file could not be read earlier: it names a save that happened.
    Status writeSlotLabel(int slot, const QString& label);

private:
    QString text(const QString& section, const QString& key) const;
    Status write(const QList<std::pair<QString, QString>>& values);

    QString m_file;
    IniDocument m_document;
    bool m_readable = true;
};

} // namespace quillnest
