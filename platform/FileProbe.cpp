/*
 * Looks up what stands at a path and its size, times and write permissions, without opening the
 * entry. One of two platform versions of lookAt() does the work, through statx on Linux and
 * std::filesystem with QFileInfo elsewhere; both follow links first and look at the link itself
 * only to explain a missing target. A failed lookup counts as missing only when the parent folder
 * is there, otherwise as unknown. The search for the nearest folder climbs the path by repeating
 * that lookup.
 */
#include "platform/FileProbe.h"

#include "platform/FileSystemPath.h"

#include <QDir>
#include <QTimeZone>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace quillnest {

namespace {

using Kind = FileProbe::Kind;

// Whether the folder a missing name was looked up in is there: only then is the name truly missing.
bool folderOfIsThere(const std::filesystem::path& file)
{
    // A bare name such as "a.txt" has no parent path, so the current directory is checked for it.
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ignored;
    return std::filesystem::is_directory(folder, ignored);
}

#ifdef Q_OS_LINUX

QDateTime utcTime(const struct statx_timestamp& time)
{
    // Rounds down to milliseconds: 2 s and 345678901 ns give 2345. The nanoseconds count forward
    // even before 1970, so -1 s and 500000000 ns give -500.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000,
                                          QTimeZone::utc());
}

Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    return S_ISDIR(mode) ? Kind::Folder : Kind::Other;
}

FileProbe::Facts lookAt(const std::filesystem::path& file)
{
    FileProbe::Facts facts;
    struct statx entry = {};
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    if (::statx(AT_FDCWD, file.c_str(), AT_STATX_SYNC_AS_STAT, kWanted, &entry) != 0) {
        // Another error, such as a denied search permission, does not show whether the entry
        // exists.
        if (errno != ENOENT) {
            facts.kind = Kind::Unknown;
            return facts;
        }
        // A link whose target is gone is an entry all the same.
        struct statx link = {};
        if (::statx(AT_FDCWD, file.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, STATX_TYPE, &link) ==
            0)
            facts.kind = Kind::Other;
        else
            facts.kind = folderOfIsThere(file) ? Kind::Missing : Kind::Unknown;
        return facts;
    }
    facts.kind = kindOf(entry.stx_mode);
    if (facts.kind == Kind::File)
        facts.size = qint64(entry.stx_size);
    facts.ownerWritable = (entry.stx_mode & S_IWUSR) != 0;
    // Asks for the calling process, so it can differ from the owner bit: root may write to a file
    // of mode 0444.
    facts.writable = ::access(file.c_str(), W_OK) == 0;
    // Not every file system records a birth time; the mask tells whether the field was filled.
    if ((entry.stx_mask & STATX_BTIME) != 0)
        facts.created = utcTime(entry.stx_btime);
    facts.modified = utcTime(entry.stx_mtime);
    facts.accessed = utcTime(entry.stx_atime);
    return facts;
}

#else

FileProbe::Facts lookAt(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    FileProbe::Facts facts;
    std::error_code code;
    const fs::file_status link = fs::symlink_status(file, code);
    if (code) {
        facts.kind = code == std::errc::no_such_file_or_directory && folderOfIsThere(file) ? Kind::Missing
                                                                                           : Kind::Unknown;
        return facts;
    }
    const fs::file_status target = fs::status(file, code);
    if (code || !fs::exists(target)) {
        facts.kind = fs::exists(link) ? Kind::Other : Kind::Missing;
        return facts;
    }
    facts.kind = fs::is_regular_file(target) ? Kind::File
                 : fs::is_directory(target)  ? Kind::Folder
                                             : Kind::Other;
    // QFileInfo reads the entry's attributes; it opens nothing either.
    const QFileInfo entry(QString::fromStdWString(file.wstring()));
    if (facts.kind == Kind::File)
        facts.size = entry.size();
    facts.ownerWritable = entry.permission(QFileDevice::WriteOwner);
    facts.writable = entry.isWritable();
    facts.created = entry.birthTime().toUTC();
    facts.modified = entry.lastModified().toUTC();
    facts.accessed = entry.lastRead().toUTC();
    return facts;
}

#endif

} // namespace

FileProbe::Facts FileProbe::look(const QString& path)
{
    if (path.isEmpty())
        return {};
    return lookAt(FileSystemPath::toPath(path));
}

QString FileProbe::nearestExistingFolder(const QString& path)
{
    // Cleaning drops a trailing separator, so the first cut removes the last name and the path
    // itself is never tested. With only "/a" present, "/a/b/c.txt" tries "/a/b", then returns
    // "/a".
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (true) {
        const qsizetype cut = folder.lastIndexOf(u'/');
        if (cut < 0)
            return {};
        QString above = folder.left(cut);
        // A root keeps its separator: "/" and "C:/".
        if (above.isEmpty() || above.endsWith(u':'))
            above += u'/';
        // Ends the climb at a root: "/" cuts to "/" again.
        if (above == folder)
            return {};
        folder = above;
        if (look(folder).kind == Kind::Folder)
            return QDir::toNativeSeparators(folder);
    }
}

} // namespace quillnest
