#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

class QIODevice;

namespace quillnest {

// Reads CSV records one at a time as RFC 4180 has them: fields separated by commas, a quoted field may hold
// commas, doubled quotes and line breaks, records end in CRLF, LF or a lone CR. A UTF-8 byte order mark at
// the start is passed over. The device is read in pieces, so a file of a million rows is never held whole.
//
// A record that breaks the rules (a quote inside an unquoted field, text after a closing quote, a quote
// never closed) is given as malformed, and reading goes on with the next line: a quote never closed costs
// only the line it opened on.
class CsvReader
{
public:
    struct Record
    {
        QStringList fields;
        // The line the record starts on, counting from 1.
        qint64 line = 0;
        bool malformed = false;
    };

    explicit CsvReader(QIODevice& in);

    // The next record; false at the end of the input or on a failure to read, which error() then holds.
    // Empty lines are passed over.
    bool next(Record& record);
    // The failure that ended the reading early, if any.
    const std::optional<Error>& error() const { return m_error; }
    // How far into the input the reading has come, in bytes.
    qint64 consumed() const { return m_consumedBefore + m_pos; }

    // The longest record read as one: a quote left open runs no further. No text of an item comes near.
    static constexpr qsizetype kLongestRecord = 4 * 1024 * 1024;

private:
    // Makes at least one more byte available after m_pos; false at the end of the input.
    bool more();
    // Drops the bytes before m_pos, which no record needs any more, once they are many.
    void compact();
    // Passes over the rest of the line the position is on, its line break included.
    void skipLine();

    QIODevice& m_in;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumedBefore = 0;
    qint64 m_line = 1;
    bool m_started = false;
    bool m_atEnd = false;
    std::optional<Error> m_error;
};

} // namespace quillnest
