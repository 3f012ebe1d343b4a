#include "exchange/CsvReader.h"

#include <QFileDevice>
#include <QIODevice>

namespace quillnest {

namespace {

constexpr qint64 kReadChunk = 256 * 1024;

} // namespace

CsvReader::CsvReader(QIODevice& in)
    : m_in(in)
{}

bool CsvReader::more()
{
    if (m_pos < m_buffer.size())
        return true;
    if (m_atEnd || m_error)
        return false;
    const QByteArray piece = m_in.read(kReadChunk);
    if (piece.isEmpty()) {
        m_atEnd = true;
        // A device tells a failed read only by its error string; a file says what failed.
        if (const auto* file = qobject_cast<const QFileDevice*>(&m_in);
            file != nullptr && file->error() != QFileDevice::NoError)
            m_error = Error(Error::FileAccess, file->errorString()).withPath(file->fileName());
        return false;
    }
    m_buffer += piece;
    return true;
}

void CsvReader::compact()
{
    // Only once a whole piece has been read past: moving the rest down after every record would cost the
    // buffer's size each time.
    if (m_pos < kReadChunk)
        return;
    m_consumedBefore += m_pos;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
}

void CsvReader::skipLine()
{
    while (more()) {
        const char c = m_buffer[m_pos++];
        if (c == '\n')
            break;
        if (c == '\r') {
            if (more() && m_buffer[m_pos] == '\n')
                ++m_pos;
            break;
        }
    }
    ++m_line;
}

bool CsvReader::next(Record& record)
{
    if (!m_started) {
        m_started = true;
        // Enough bytes to see a byte order mark, unless the input is shorter.
        while (m_buffer.size() < 3 && !m_atEnd) {
            m_pos = m_buffer.size();
            if (!more())
                break;
        }
        m_pos = 0;
        if (m_buffer.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }
    for (;;) {
        compact();
        if (!more())
            return false;
        // Each byte that matters is ASCII, so the record is split as bytes and each field decoded alone.
        record = Record{{}, m_line, false};
        const qint64 startLine = m_line;
        const qsizetype start = m_pos;
        QByteArray field;
        bool quoted = false;
        bool afterQuote = false;
        bool ended = false;
        while (!ended) {
            // A quote never closed would take the rest of the file into one field: past this length the
            // record is given up as malformed as if the file ended, and reading goes on after its line.
            const bool tooLong = quoted && m_pos - start > kLongestRecord;
            if (tooLong || !more()) {
                if (quoted) {
                    // Never closed: the record is the line it opened on, and reading goes on after it.
                    m_pos = start;
                    m_line = startLine;
                    skipLine();
                    record.fields.clear();
                    record.malformed = true;
                    return true;
                }
                ended = true;
                break;
            }
            const char c = m_buffer[m_pos++];
            if (quoted) {
                if (c == '"') {
                    if (more() && m_buffer[m_pos] == '"') {
                        field += '"';
                        ++m_pos;
                    } else {
                        quoted = false;
                        afterQuote = true;
                    }
                } else {
                    if (c == '\n' || (c == '\r' && !(more() && m_buffer[m_pos] == '\n')))
                        ++m_line;
                    field += c;
                }
                continue;
            }
            if (c == ',') {
                record.fields.append(QString::fromUtf8(field));
                field.clear();
                afterQuote = false;
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && more() && m_buffer[m_pos] == '\n')
                    ++m_pos;
                ++m_line;
                ended = true;
            } else if (c == '"' && field.isEmpty() && !afterQuote) {
                quoted = true;
            } else if (c == '"' || afterQuote) {
                // A quote inside an unquoted field, or text after a closing quote.
                --m_pos;
                skipLine();
                record.fields.clear();
                record.malformed = true;
                return true;
            } else {
                field += c;
            }
        }
        record.fields.append(QString::fromUtf8(field));
        if (record.fields.size() == 1 && record.fields.front().isEmpty() && !afterQuote)
            continue;
        return true;
    }
}

} // namespace quillnest
