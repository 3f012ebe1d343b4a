#pragma once

#include "platform/Result.h"
#include "settings/IniDocument.h"

#include <QList>
#include <QString>
#include <utility>

namespace quillnest {

// Reads and writes private-profile (INI) files by name: the settings file and the language files. Each call
// reads the whole file, since the files are small and another call may have changed them.
class IniFile
{
public:
    // The longest value a read hands back, in characters; longer values are cut.
    static constexpr qsizetype kMaxValueLength = IniDocument::kMaxValueLength;

    // The key's value in the first section of that name, or empty text when the file cannot be read or the
    // section or the key is missing. Blanks around the value are dropped, and so are quotes enclosing it.
    static QString GetIniValue(const QString& section, const QString& key, const QString& file);

    // Sets the key's value: in place when the key exists, otherwise as a new line at the end of the section;
    // the section and the file come into being when missing. Every other line is kept byte for byte, and
    // the file is replaced whole, so it holds either its old or its new content. Line breaks in the value
    // become blanks, since a value is one line.
    static Status writeIniValue(const QString& section, const QString& key, const QString& value,
                                const QString& file);

    // Sets several keys of one section in one replacement of the file: all of them or none are written.
    static Status writeIniValues(const QString& section, const QList<std::pair<QString, QString>>& values,
                                 const QString& file);
};

} // namespace quillnest
