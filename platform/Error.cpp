/*
 * Maps operating-system codes to the program's errors and builds the texts shown for them. The
 * mapping first gives an error without a path, and withPath then adds one unless a path is already
 * set. The description methods decide whether the path appears, and shownPath shortens it.
 */
#include "platform/Error.h"

#include <QDir>
#include <cerrno>

namespace quillnest {

namespace {

constexpr qsizetype kShownStart = 64;

// Cuts between two code units of one character would show a broken character at the cut.
qsizetype keepPairs(const QString& text, qsizetype at)
{
    // Moving the cut forward keeps the whole character in the start part and drops it from the end
    // part.
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
        return at + 1;
    return at;
}

} // namespace

QString Error::description() const
{
    if (m_path.isEmpty())
        return m_cause;
    // Both texts go in with one arg() call, so a "%2" inside the path is not replaced.
    return QStringLiteral("%1: %2").arg(shownPath(m_path), m_cause);
}

QString Error::descriptionBeside(const QString& path) const
{
    // Cleaning both paths lets "/a/b/" match "/a/b".
    if (m_path.isEmpty() || QDir::cleanPath(m_path) == QDir::cleanPath(path))
        return m_cause;
    return description();
}

Error Error::withPath(const QString& path) const
{
    Error named = *this;
    if (named.m_path.isEmpty())
        named.m_path = path;
    return named;
}

QString Error::shownPath(const QString& path)
{
    // The root "/" and a drive such as "C:\" keep their separator.
    QString native = QDir::toNativeSeparators(path);
    // "/data/folder/: ..." reads as if something were missing after the separator.
    if (native.size() > 1 && native.endsWith(QDir::separator()) && !native.endsWith(QLatin1String(":\\")))
        native.chop(1);
    if (native.size() <= kShownPathLength)
        return native;
    // A path of 200 characters shows its first 64 and last 96, with an ellipsis for the 40
    // between.
    const qsizetype startEnd = keepPairs(native, kShownStart);
    const qsizetype endStart = keepPairs(native, native.size() - (kShownPathLength - kShownStart));
    return native.left(startEnd) + QChar(0x2026) + native.mid(endStart);
}

Error Error::fromFileSystem(const std::error_code& code, bool parentExists)
{
    if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory)
        return parentExists ? fileNotFound() : pathNotFound();
    if (code == std::errc::operation_not_permitted)
        return operationNotPermitted();
    if (code == std::errc::permission_denied || code == std::errc::read_only_file_system)
        return permissionDenied();
    if (code == std::errc::filename_too_long)
        return badFileName();
    if (code == std::errc::no_space_on_device || code == std::errc::file_too_large)
        return diskFull();
#ifdef EDQUOT
    // std::errc has no value for an exceeded quota, so the raw number is compared, and only within
    // its own category.
    if (code.value() == EDQUOT && code.category() == std::generic_category())
        return diskFull();
#endif
    return fileAccess();
}

Error Error::fromFileSystem(const std::error_code& code, const QString& path, bool parentExists)
{
    return fromFileSystem(code, parentExists).withPath(path);
}

} // namespace quillnest
