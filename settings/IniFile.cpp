#include "settings/IniFile.h"

#include "platform/FileOperations.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace quillnest {

namespace {

// The line ending of files this program creates; an existing file keeps its own.
#ifdef Q_OS_WIN
constexpr QByteArrayView PlatformLineEnd = "\r\n";
#else
constexpr QByteArrayView PlatformLineEnd = "\n";
#endif

constexpr QByteArrayView Utf8Bom = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isBlank(QChar c)
{
    return c.unicode() < 0x80 && isBlank(static_cast<char>(c.unicode()));
}

QByteArrayView trimmed(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin);
}

// Only the ASCII blanks the file format knows are dropped from a name; a no-break space is part of it.
QString trimmedName(const QString& name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isBlank(name[begin]))
        ++begin;
    while (end > begin && isBlank(name[end - 1]))
        --end;
    return name.sliced(begin, end - begin);
}

bool sameName(QByteArrayView stored, const QString& wanted)
{
    return QString::fromUtf8(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

// One line of the file as offsets into its bytes: the text without its line ending, and the line with it.
struct Line
{
    qsizetype begin = 0;
    qsizetype textEnd = 0;
    qsizetype end = 0;
};

class LineReader
{
public:
    explicit LineReader(const QByteArray& data)
        : m_data(data)
    {
        // A byte-order mark belongs to no line; it stays in the file untouched.
        if (QByteArrayView(m_data).startsWith(Utf8Bom))
            m_position = Utf8Bom.size();
    }

    bool next(Line& line)
    {
        if (m_position >= m_data.size())
            return false;
        line.begin = m_position;
        const qsizetype newline = m_data.indexOf('\n', m_position);
        line.end = newline < 0 ? m_data.size() : newline + 1;
        line.textEnd = newline < 0 ? m_data.size() : newline;
        if (newline >= 0 && line.textEnd > line.begin && m_data[line.textEnd - 1] == '\r')
            --line.textEnd;
        m_position = line.end;
        return true;
    }

private:
    const QByteArray& m_data;
    qsizetype m_position = 0;
};

// What a line means. A section header is "[" name "]" (the last "]" closes it, so a name may hold one); a
// key line is name "=" value; a line starting with ";" is a comment. Anything else is kept but means nothing.
struct ParsedLine
{
    enum class Kind
    {
        Other,
        Blank,
        Section,
        Key
    };
    Kind kind = Kind::Other;
    QByteArrayView name;
    QByteArrayView value;
    // Offset in the file just past the "=" of a key line: a new value replaces everything after it.
    qsizetype valueBegin = 0;
};

ParsedLine parseLine(const QByteArray& data, const Line& line)
{
    ParsedLine parsed;
    const QByteArrayView text = QByteArrayView(data).sliced(line.begin, line.textEnd - line.begin);
    const QByteArrayView content = trimmed(text);
    if (content.isEmpty()) {
        parsed.kind = ParsedLine::Kind::Blank;
        return parsed;
    }
    if (content.front() == '[') {
        const qsizetype close = content.lastIndexOf(']');
        if (close > 0) {
            parsed.kind = ParsedLine::Kind::Section;
            parsed.name = trimmed(content.sliced(1, close - 1));
        }
        return parsed;
    }
    if (content.front() == ';')
        return parsed;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return parsed;
    parsed.name = trimmed(text.first(equals));
    if (parsed.name.isEmpty())
        return parsed;
    parsed.kind = ParsedLine::Kind::Key;
    parsed.value = trimmed(text.sliced(equals + 1));
    parsed.valueBegin = line.begin + equals + 1;
    return parsed;
}

// Quotes around a value are the format's way to keep its blanks; they are not part of the value.
QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// Cuts after MaxValueLength characters, counting a character outside the Basic Multilingual Plane once and
// never splitting it.
QString cutToMaxLength(const QString& value)
{
    qsizetype characters = 0;
    qsizetype i = 0;
    while (i < value.size() && characters < IniFile::MaxValueLength) {
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
            ++i;
        ++i;
        ++characters;
    }
    return value.first(i);
}

QByteArray detectLineEnd(const QByteArray& data)
{
    const qsizetype newline = data.indexOf('\n');
    if (newline < 0)
        return PlatformLineEnd.toByteArray();
    return newline > 0 && data[newline - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

QByteArray singleLine(const QString& value)
{
    QString line = value;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toUtf8();
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Names that the reader would not find again are refused rather than written.
bool isWritableSection(const QString& section)
{
    return !section.isEmpty() && !hasLineBreak(section);
}

bool isWritableKey(const QString& key)
{
    return !key.isEmpty() && !hasLineBreak(key) && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'));
}

Result<QByteArray> readExisting(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QByteArray();
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return input.error() == QFileDevice::PermissionsError ? Error::permissionDenied()
                                                              : Error::fileAccess();
    QByteArray data = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return Error::fileAccess();
    return data;
}

} // namespace

QString IniFile::GetIniValue(const QString& section, const QString& key, const QString& file)
{
    const QString wantedSection = trimmedName(section);
    const QString wantedKey = trimmedName(key);
    if (wantedSection.isEmpty() || wantedKey.isEmpty())
        return {};
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = input.readAll();

    // Only the first section of the name counts, as for the writer.
    bool inSection = false;
    LineReader reader(data);
    Line line;
    while (reader.next(line)) {
        const ParsedLine parsed = parseLine(data, line);
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (inSection)
                return {};
            inSection = sameName(parsed.name, wantedSection);
        } else if (inSection && parsed.kind == ParsedLine::Kind::Key && sameName(parsed.name, wantedKey)) {
            // The blanks around a value are dropped. Widths are written with a leading space, which the
            // number parse skips anyway, so nothing of meaning is lost.
            return cutToMaxLength(QString::fromUtf8(unquoted(parsed.value)));
        }
    }
    return {};
}

Status IniFile::writeIniValue(const QString& section, const QString& key, const QString& value,
                              const QString& file)
{
    const QString wantedSection = trimmedName(section);
    const QString wantedKey = trimmedName(key);
    if (!isWritableSection(wantedSection) || !isWritableKey(wantedKey))
        return Error::invalidArgument();

    // An unreadable file is not replaced: writing only the one key would lose all the others.
    Result<QByteArray> existing = readExisting(file);
    if (!existing)
        return existing.error();
    QByteArray data = std::move(existing).value();
    const QByteArray lineEnd = detectLineEnd(data);
    const QByteArray newValue = singleLine(value);

    bool inSection = false;
    bool sectionFound = false;
    qsizetype insertAt = 0;
    bool lastLineBlank = true;
    bool lastLineEnded = true;
    LineReader reader(data);
    Line line;
    while (reader.next(line)) {
        const ParsedLine parsed = parseLine(data, line);
        lastLineBlank = parsed.kind == ParsedLine::Kind::Blank;
        lastLineEnded = line.end > line.textEnd;
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (inSection)
                break;
            if (!sectionFound && sameName(parsed.name, wantedSection)) {
                inSection = true;
                sectionFound = true;
                insertAt = line.end;
            }
        } else if (inSection && parsed.kind == ParsedLine::Kind::Key && sameName(parsed.name, wantedKey)) {
            // The stored spelling of the key and everything up to the "=" stay as they are.
            data.replace(parsed.valueBegin, line.textEnd - parsed.valueBegin, newValue);
            return FileOperations::writeWhole(file, data);
        } else if (inSection && parsed.kind != ParsedLine::Kind::Blank) {
            insertAt = line.end;
        }
    }

    const QByteArray keyLine = wantedKey.toUtf8() + '=' + newValue + lineEnd;
    if (sectionFound) {
        // The section's last line may be the file's last and lack its line ending.
        const bool needsLineEnd = data.at(insertAt - 1) != '\n';
        data.insert(insertAt, needsLineEnd ? lineEnd + keyLine : keyLine);
        return FileOperations::writeWhole(file, data);
    }

    QByteArray addition;
    if (!lastLineEnded)
        addition += lineEnd;
    // A blank line sets a new section apart from the one before it.
    if (!lastLineBlank)
        addition += lineEnd;
    addition += '[' + wantedSection.toUtf8() + ']' + lineEnd + keyLine;
    data += addition;
    return FileOperations::writeWhole(file, data);
}

} // namespace quillnest
