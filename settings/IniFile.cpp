/*
 * Every call works on a freshly loaded IniDocument, and nothing is kept between calls. A read
 * looks one key up in it; a write changes the keys in memory first and then passes the document's
 * bytes to FileOperations::writeWhole.
 */
#include "settings/IniFile.h"

#include "platform/FileOperations.h"

namespace quillnest {

QString IniFile::GetIniValue(const QString& section, const QString& key, const QString& file)
{
    const Result<IniDocument> document = IniDocument::load(file);
    if (!document)
        return {};
    return document->value(section, key).value_or(QString());
}

Status IniFile::writeIniValue(const QString& section, const QString& key, const QString& value,
                              const QString& file)
{
    return writeIniValues(section, {{key, value}}, file);
}

Status IniFile::writeIniValues(const QString& section, const QList<std::pair<QString, QString>>& values,
                               const QString& file)
{
    // An unreadable file is not replaced: writing only these keys would lose all the others.
    Result<IniDocument> document = IniDocument::load(file);
    if (!document)
        return document.error();
    for (const auto& [key, value] : values) {
        // A refused key returns before writeWhole, so the keys set ahead of it have changed only
        // this local document and the file stays as it was.
        if (Status set = document.value().setValue(section, key, value); !set)
            return set;
    }
    return FileOperations::writeWhole(file, document->bytes());
}

} // namespace quillnest
