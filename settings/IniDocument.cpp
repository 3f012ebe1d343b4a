#include "settings/IniDocument.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace quillnest {

namespace {

// The line ending of files this program creates; an existing file keeps its own.
#ifdef Q_OS_WIN
constexpr QByteArrayView kPlatformLineEnd = "\r\n";
#else
constexpr QByteArrayView kPlatformLineEnd = "\n";
#endif

constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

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

bool sameName(const QString& stored, const QString& wanted)
{
    return stored.compare(wanted, Qt::CaseInsensitive) == 0;
}

bool sameName(QByteArrayView stored, const QString& wanted)
{
    return sameName(QString::fromUtf8(stored), wanted);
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
        if (QByteArrayView(m_data).startsWith(kUtf8Bom))
            m_position = kUtf8Bom.size();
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

// Cuts after kMaxValueLength characters, counting a character outside the Basic Multilingual Plane once and
// never splitting it.
QString cutToMaxLength(const QString& value)
{
    qsizetype characters = 0;
    qsizetype i = 0;
    while (i < value.size() && characters < IniDocument::kMaxValueLength) {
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
        return kPlatformLineEnd.toByteArray();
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

Error tooLarge()
{
    return {Error::FileAccess, QStringLiteral("File larger than %1 bytes").arg(IniDocument::kMaxFileSize)};
}

Error notAFile()
{
    return {Error::FileAccess, QStringLiteral("Not a regular file")};
}

// The entry is looked at before it is opened: opening a FIFO would wait for a writer, and a device or a
// huge file would be read without end.
Result<QByteArray> readBounded(const QString& file)
{
    namespace fs = std::filesystem;
    const fs::path path = file.toStdU16String();
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (code == std::errc::no_such_file_or_directory || (fs::status_known(status) && !fs::exists(status))) {
        // A link whose target is gone reads as a missing file, as the system's own open would say.
        return QByteArray();
    }
    if (code)
        return Error::fromFileSystem(code);
    if (!fs::is_regular_file(status))
        return notAFile();
    const std::uintmax_t size = fs::file_size(path, code);
    if (code)
        return Error::fromFileSystem(code);
    if (size > std::uintmax_t(IniDocument::kMaxFileSize))
        return tooLarge();

    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        if (input.error() == QFileDevice::PermissionsError || !QFileInfo(file).isReadable())
            return Error::permissionDenied();
        return Error::fileAccess();
    }
    // The file may have grown since it was looked at: one byte past the limit tells.
    QByteArray data = input.read(IniDocument::kMaxFileSize + 1);
    if (input.error() != QFileDevice::NoError)
        return Error::fileAccess();
    if (data.size() > IniDocument::kMaxFileSize)
        return tooLarge();
    return data;
}

} // namespace

Result<IniDocument> IniDocument::load(const QString& file)
{
    Result<QByteArray> data = readBounded(file);
    if (!data)
        return data.error();
    return parse(data.value());
}

IniDocument IniDocument::parse(const QByteArray& data)
{
    IniDocument document;
    document.m_data = data;
    document.index();
    return document;
}

void IniDocument::index()
{
    m_sections.clear();
    Section* current = nullptr;
    LineReader reader(m_data);
    Line line;
    while (reader.next(line)) {
        const ParsedLine parsed = parseLine(m_data, line);
        if (parsed.kind == ParsedLine::Kind::Section) {
            m_sections.append({QString::fromUtf8(parsed.name), {}});
            current = &m_sections.last();
        } else if (current && parsed.kind == ParsedLine::Kind::Key) {
            // The blanks around a value are dropped. Widths are written with a leading space, which the
            // number parse skips anyway, so nothing of meaning is lost. An empty value stays an empty text,
            // never a missing one.
            QString text = QString::fromUtf8(unquoted(parsed.value));
            if (text.isNull())
                text = QLatin1String("");
            current->entries.append({QString::fromUtf8(parsed.name), cutToMaxLength(text)});
        }
    }
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const QString wantedSection = trimmedName(section);
    const QString wantedKey = trimmedName(key);
    if (wantedSection.isEmpty() || wantedKey.isEmpty())
        return std::nullopt;
    for (const Section& stored : m_sections) {
        if (!sameName(stored.name, wantedSection))
            continue;
        // Only the first section of the name counts, as for the writer.
        for (const Entry& entry : stored.entries) {
            if (sameName(entry.key, wantedKey))
                return entry.value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

Status IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString wantedSection = trimmedName(section);
    const QString wantedKey = trimmedName(key);
    if (!isWritableSection(wantedSection) || !isWritableKey(wantedKey))
        return Error::invalidArgument();

    QByteArray& data = m_data;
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
            index();
            return {};
        } else if (inSection && parsed.kind != ParsedLine::Kind::Blank) {
            insertAt = line.end;
        }
    }

    const QByteArray keyLine = wantedKey.toUtf8() + '=' + newValue + lineEnd;
    if (sectionFound) {
        // The section's last line may be the file's last and lack its line ending.
        const bool needsLineEnd = data.at(insertAt - 1) != '\n';
        data.insert(insertAt, needsLineEnd ? lineEnd + keyLine : keyLine);
    } else {
        if (!lastLineEnded)
            data += lineEnd;
        // A blank line sets a new section apart from the one before it.
        if (!lastLineBlank)
            data += lineEnd;
        data += '[' + wantedSection.toUtf8() + ']' + lineEnd + keyLine;
    }
    index();
    return {};
}

} // namespace quillnest
