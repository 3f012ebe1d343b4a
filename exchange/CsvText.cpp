/*
 * Appends fields and rows as UTF-8 CSV to a byte buffer, quoting only a field that holds a quote,
 * a comma or a line break character.
 */
#include "exchange/CsvText.h"

namespace quillnest {

void CsvText::appendField(QByteArray& out, const QString& field)
{
    const QByteArray bytes = field.toUtf8();
    const bool quoted =
        bytes.contains('"') || bytes.contains(',') || bytes.contains('\r') || bytes.contains('\n');
    if (!quoted) {
        out += bytes;
        return;
    }
    out += '"';
    for (const char c : bytes) {
        // Doubles a quote inside the field: a"b goes out as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void CsvText::appendRow(QByteArray& out, const QStringList& fields)
{
    for (qsizetype n = 0; n < fields.size(); ++n) {
        if (n > 0)
            out += ',';
        appendField(out, fields[n]);
    }
    out += "\r\n";
}

} // namespace quillnest
