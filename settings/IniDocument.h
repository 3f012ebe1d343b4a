#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace quillnest {

// One private-profile (INI) file held in memory: the settings file or a language file. Files are UTF-8;
// section and key names match without regard to letter case, and only the first section of a name counts.
// The bytes are kept as they were read, so a change replaces one value and leaves every other line as it is.
class IniDocument
{
public:
    // The longest value a read hands back, in characters; longer values are cut.
    static constexpr qsizetype kMaxValueLength = 254;
    // Settings and language files are a few kilobytes; anything larger is not one of them, and is never read
    // whole (a link to a device would never end).
    static constexpr qint64 kMaxFileSize = 1 << 20;

    IniDocument() = default;

    // Reads and parses a whole file once. A missing file is an empty document; a file that cannot be read
    // (I/O error, no permission, a folder or anything but a regular file, over kMaxFileSize) is an Error.
    static Result<IniDocument> load(const QString& file);
    static IniDocument parse(const QByteArray& data);

    // The key's value in the first section of that name (case-blind names, blanks and enclosing quotes
    // dropped, cut to kMaxValueLength characters), or std::nullopt when the section or key is missing.
    // `Key=""` gives an empty text.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Sets the key's value: in place when the key exists, otherwise as a new line at the end of the section;
    // the section comes into being when missing. Every other line is kept byte for byte. Line breaks in the
    // value become blanks, since a value is one line. Names the reader would not find again are refused.
    Status setValue(const QString& section, const QString& key, const QString& value);

    // The document as a file holds it.
    const QByteArray& bytes() const { return m_data; }

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    void index();

    QByteArray m_data;
    QList<Section> m_sections;
};

} // namespace quillnest
