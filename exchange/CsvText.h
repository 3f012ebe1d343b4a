#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillnest {

// The CSV the program writes: UTF-8 without a byte order mark, CRLF after every row, and a field quoted
// only when it holds a quote, a comma, a CR or an LF, its quotes doubled. Every other byte of a text goes out
// as it is, so a reader gets back exactly the text that was written.
class CsvText
{
public:
    CsvText() = delete;

    static void appendField(QByteArray& out, const QString& field);
    // The fields separated by commas, and the row's CRLF.
    static void appendRow(QByteArray& out, const QStringList& fields);
};

} // namespace quillnest
