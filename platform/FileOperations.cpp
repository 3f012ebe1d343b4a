#include "platform/FileOperations.h"

#include "platform/FileSystemPath.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillnest {

namespace fs = std::filesystem;

namespace {

// Large enough to keep the system calls few, small enough that a short write is found near where it
// happened.
constexpr qint64 kWriteChunk = 1 << 20;
constexpr int kNameAttempts = 32;

fs::path parentOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

bool isFolder(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool parentExists(const fs::path& path)
{
    return isFolder(parentOf(path));
}

QString fromPath(const fs::path& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

Error failure(const std::error_code& code, const fs::path& path)
{
    return Error::fromFileSystem(code, fromPath(path), parentExists(path));
}

Error sameFile()
{
    return {Error::FileAccess, QStringLiteral("Source and target are the same file")};
}

Error alreadyExists()
{
    return {Error::FileAccess, QStringLiteral("File already exists")};
}

// A missing source is told apart from a missing folder on its way, as the messages show them.
Status checkSource(const fs::path& source)
{
    std::error_code code;
    if (fs::exists(fs::symlink_status(source, code)))
        return {};
    if (!code)
        code = std::make_error_code(std::errc::no_such_file_or_directory);
    return failure(code, source);
}

Status checkTargetFolder(const fs::path& target)
{
    std::error_code code;
    if (fs::is_directory(parentOf(target), code))
        return {};
    // A name too long for the system is its own failure, not a folder that is missing.
    if (code == std::errc::filename_too_long)
        return failure(code, target);
    return Error::pathNotFound().withPath(fromPath(parentOf(target)));
}

bool isSameFile(const fs::path& source, const fs::path& target)
{
    std::error_code code;
    return fs::exists(target, code) && fs::equivalent(source, target, code);
}

// What a copy and a move both need: a source, a folder to put the target in, and two different files.
Status checkEnds(const fs::path& source, const fs::path& target)
{
    if (Status found = checkSource(source); !found)
        return found;
    if (Status folder = checkTargetFolder(target); !folder)
        return folder;
    if (isSameFile(source, target))
        return sameFile();
    return {};
}

// A folder copied into its own subtree would copy its copy without end.
bool isInside(const fs::path& inner, const fs::path& outer)
{
    std::error_code code;
    const fs::path innerReal = fs::weakly_canonical(inner, code);
    if (code)
        return false;
    const fs::path outerReal = fs::canonical(outer, code);
    if (code)
        return false;
    const fs::path relative = innerReal.lexically_relative(outerReal);
    return !relative.empty() && *relative.begin() != "..";
}

// A name beside the target that no other writer uses, so a failed write never touches the target and two
// writers never share a temporary.
fs::path temporaryBeside(const fs::path& target)
{
    fs::path::string_type name = target.filename().native();
    // Keeps the temporary within the file system's name length.
    if (name.size() > 200)
        name = fs::path("quillnest").native();
    // Hidden, and the clean-up at start knows the ".partial" of a write that a kill cut short.
    const QString suffix =
        QStringLiteral(".%1.partial").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    return parentOf(target) / (fs::path(".").native() + name + FileSystemPath::toPath(suffix).native());
}

void removeQuietly(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The few calls std::filesystem lacks: creating a file exclusively, checked writes and the flush to disk.
class NativeFile
{
public:
    NativeFile() = default;
    ~NativeFile() { (void)closeHandle(); }
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    bool createNew(const fs::path& path)
    {
#ifdef Q_OS_WIN
        return openWith(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY);
#else
        return openWith(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
#endif
    }

    bool openForWriting(const fs::path& path)
    {
#ifdef Q_OS_WIN
        return openWith(path, _O_WRONLY | _O_TRUNC | _O_BINARY);
#else
        return openWith(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
#endif
    }

    // Enough access to flush the file, also when its mode makes it read-only.
    bool openForFlushing(const fs::path& path)
    {
#ifdef Q_OS_WIN
        return openWith(path, _O_RDWR | _O_BINARY);
#else
        return openForReading(path);
#endif
    }

    bool openForReading(const fs::path& path)
    {
#ifdef Q_OS_WIN
        return openWith(path, _O_RDONLY | _O_BINARY);
#else
        return openWith(path, O_RDONLY | O_CLOEXEC);
#endif
    }

    // Up to size bytes; 0 at the end of the file, -1 on a failure.
    qint64 read(char* buffer, qint64 size)
    {
        for (;;) {
#ifdef Q_OS_WIN
            const auto got = ::_read(m_handle, buffer, unsigned(size));
#else
            const auto got = ::read(m_handle, buffer, size_t(size));
#endif
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

    bool writeAll(const char* data, qint64 size)
    {
        qint64 done = 0;
        while (done < size) {
            const qint64 chunk = qMin(kWriteChunk, size - done);
#ifdef Q_OS_WIN
            const auto written = ::_write(m_handle, data + done, unsigned(chunk));
#else
            const auto written = ::write(m_handle, data + done, size_t(chunk));
#endif
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return false;
            if (written == 0) {
                errno = ENOSPC;
                return false;
            }
            done += written;
        }
        return true;
    }

    bool flushToDisk()
    {
#ifdef Q_OS_WIN
        return ::_commit(m_handle) == 0;
#else
        return ::fsync(m_handle) == 0;
#endif
    }

    // A close can report a write the system had deferred, so its result counts.
    bool close()
    {
        return closeHandle();
    }

private:
    bool openWith(const fs::path& path, int flags)
    {
#ifdef Q_OS_WIN
        m_handle = ::_wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
#else
        m_handle = ::open(path.c_str(), flags, 0666);
#endif
        return m_handle >= 0;
    }

    bool closeHandle()
    {
        if (m_handle < 0)
            return true;
        const int handle = m_handle;
        m_handle = -1;
#ifdef Q_OS_WIN
        return ::_close(handle) == 0;
#else
        return ::close(handle) == 0;
#endif
    }

    int m_handle = -1;
};

// Makes a rename in the folder survive a power cut; only POSIX needs the folder flushed for that.
void flushFolder([[maybe_unused]] const fs::path& folder)
{
#ifndef Q_OS_WIN
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        (void)::fsync(handle);
        (void)::close(handle);
    }
#endif
}

// Ends a file's use after its work: the work's failure when it failed, else whatever the close reports (a
// close can report a write the system had deferred).
Status closeAfter(NativeFile& file, const fs::path& path, bool done)
{
    if (!done) {
        const std::error_code code = lastError();
        (void)file.close();
        return failure(code, path);
    }
    if (!file.close())
        return failure(lastError(), path);
    return {};
}

// Has fill() write an existing file, every write checked.
template <typename Fill> Status writeInto(const fs::path& path, Fill fill)
{
    NativeFile file;
    if (!file.openForWriting(path))
        return failure(lastError(), path);
    return closeAfter(file, path, fill(file));
}

Status flushFile(const fs::path& path)
{
    NativeFile file;
    if (!file.openForFlushing(path))
        return failure(lastError(), path);
    return closeAfter(file, path, file.flushToDisk());
}

// The new content keeps the old file's permissions: a settings file the user made private stays so.
void keepModeOf(const fs::path& target, const fs::path& temporary)
{
    std::error_code code;
    const fs::file_status old = fs::status(target, code);
    if (fs::exists(old))
        fs::permissions(temporary, old.permissions(), code);
}

// Moves a finished temporary over the target; on failure the temporary goes and the target stays.
Status commitTemporary(const fs::path& temporary, const fs::path& target,
                       FileOperations::Durability durability)
{
    std::error_code code;
    fs::rename(temporary, target, code);
    if (code) {
        removeQuietly(temporary);
        return failure(code, target);
    }
    if (durability == FileOperations::Durability::Flushed)
        flushFolder(parentOf(target));
    return {};
}

// The temporary is gone once a write fails, and its name means nothing to the user: the message names the
// file the write was for.
Error namingTarget(const Error& error, const fs::path& temporary, const fs::path& target)
{
    if (error.path() != fromPath(temporary))
        return error;
    return Error(error.number(), error.cause()).withPath(fromPath(target));
}

// Creates a new temporary beside the target, has write() produce the file there, flushes it when asked and
// renames it over the target. Until that rename the target is never touched; any failure removes the
// temporary.
Status replaceThrough(const fs::path& target, FileOperations::Durability durability,
                      const std::function<Status(const fs::path&)>& write)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = temporaryBeside(target);
        NativeFile file;
        if (!file.createNew(temporary)) {
            if (errno == EEXIST)
                continue;
            return failure(lastError(), target);
        }
        Status written = file.close() ? write(temporary) : Status(failure(lastError(), target));
        if (written && durability == FileOperations::Durability::Flushed)
            written = flushFile(temporary);
        if (!written) {
            removeQuietly(temporary);
            return namingTarget(written.error(), temporary, target);
        }
        return commitTemporary(temporary, target, durability);
    }
    return Error::fileAccess().withPath(fromPath(target));
}

// Copies content, permission bits and modified time, as the desktop's own copy does.
Status copyFile(const fs::path& source, const fs::path& target, FileOperations::Durability durability)
{
    NativeFile in;
    if (!in.openForReading(source))
        return failure(lastError(), source);
    QByteArray buffer(kWriteChunk, Qt::Uninitialized);
    return replaceThrough(target, durability, [&](const fs::path& temporary) -> Status {
        const Status written = writeInto(temporary, [&](NativeFile& out) {
            for (;;) {
                const qint64 got = in.read(buffer.data(), buffer.size());
                if (got <= 0)
                    return got == 0;
                if (!out.writeAll(buffer.constData(), got))
                    return false;
            }
        });
        if (!written)
            return written;
        std::error_code ignored;
        fs::permissions(temporary, fs::status(source, ignored).permissions(), ignored);
        fs::last_write_time(temporary, fs::last_write_time(source, ignored), ignored);
        return {};
    });
}

// Links are copied as links: following one to a folder could copy a tree into itself.
Status copyLink(const fs::path& source, const fs::path& target)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = temporaryBeside(target);
        std::error_code code;
        fs::copy_symlink(source, temporary, code);
        if (code == std::errc::file_exists)
            continue;
        if (code)
            return failure(code, target);
        return commitTemporary(temporary, target, FileOperations::Durability::Normal);
    }
    return Error::fileAccess();
}

Status copyEntry(const fs::path& source, const fs::path& target, FileOperations::Durability durability);

// Merges into an existing target folder: its other files stay, files of the same name are replaced.
Status copyTree(const fs::path& source, const fs::path& target, FileOperations::Durability durability)
{
    std::error_code code;
    const fs::file_status existing = fs::status(target, code);
    if (fs::exists(existing) && !fs::is_directory(existing))
        return alreadyExists();
    if (!fs::exists(existing)) {
        fs::create_directory(target, source, code);
        if (code)
            return failure(code, target);
    }
    fs::directory_iterator entry(source, code);
    for (const fs::directory_iterator end; !code && entry != end; entry.increment(code)) {
        if (Status copied = copyEntry(entry->path(), target / entry->path().filename(), durability); !copied)
            return copied;
    }
    if (code)
        return failure(code, source);
    return {};
}

Status copyEntry(const fs::path& source, const fs::path& target, FileOperations::Durability durability)
{
    std::error_code code;
    const fs::file_status status = fs::symlink_status(source, code);
    if (code)
        return failure(code, source);
    if (fs::is_symlink(status))
        return copyLink(source, target);
    if (fs::is_directory(status))
        return copyTree(source, target, durability);
    if (fs::is_regular_file(status))
        return copyFile(source, target, durability);
    // Sockets, pipes and devices have no content a copy could carry.
    return {};
}

Status moveEntry(const fs::path& source, const fs::path& target)
{
    std::error_code code;
    const bool sourceIsFolder = fs::is_directory(fs::symlink_status(source, code));
    const fs::file_status existing = fs::status(target, code);
    if (sourceIsFolder && fs::exists(existing) && !fs::is_directory(existing))
        return alreadyExists();
    if (sourceIsFolder && fs::is_directory(existing)) {
        fs::directory_iterator entry(source, code);
        for (const fs::directory_iterator end; !code && entry != end; entry.increment(code)) {
            if (Status moved = moveEntry(entry->path(), target / entry->path().filename()); !moved)
                return moved;
        }
        if (code)
            return failure(code, source);
        fs::remove(source, code);
        return code ? failure(code, source) : Status();
    }

    fs::rename(source, target, code);
    if (!code)
        return {};
    if (code != std::errc::cross_device_link)
        return failure(code, target);

    // Another file system: copy, then remove the source only once the copy is whole.
    if (Status copied = copyEntry(source, target, FileOperations::Durability::Normal); !copied)
        return copied;
    fs::remove_all(source, code);
    return code ? failure(code, source) : Status();
}

// A rename that an existing name must stop, in one step where the file system can refuse the name itself.
Status renameWithoutReplace(const fs::path& source, const fs::path& target)
{
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    const int cause = errno;
    if (cause == EEXIST)
        return alreadyExists();
    // Some file systems do not know the flag; the check before the rename then has to do.
    if (cause != EINVAL && cause != ENOSYS && cause != ENOTSUP)
        return failure({cause, std::generic_category()}, target);
#endif
    std::error_code code;
    if (fs::exists(fs::symlink_status(target, code)))
        return alreadyExists();
    fs::rename(source, target, code);
    return code ? failure(code, target) : Status();
}

// The entries themselves, links not followed. Two names reach one entry only where the file system ignores
// case; a hard link is the same file under an entry of its own.
bool isSameEntry(const fs::path& first, const fs::path& second)
{
#ifdef Q_OS_WIN
    std::error_code code;
    return fs::is_symlink(fs::symlink_status(first, code)) ==
               fs::is_symlink(fs::symlink_status(second, code)) &&
           fs::equivalent(first, second, code);
#else
    struct stat one = {};
    struct stat other = {};
    return ::lstat(first.c_str(), &one) == 0 && ::lstat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
#endif
}

// Whether the folder holds an entry spelled exactly so. A listing that fails counts as holding one, so a
// doubt never lets a rename replace a file.
bool listsExactly(const fs::path& folder, const fs::path& name)
{
    std::error_code code;
    fs::directory_iterator entry(folder, code);
    for (const fs::directory_iterator end; !code && entry != end; entry.increment(code)) {
        if (entry->path().filename().native() == name.native())
            return true;
    }
    return bool(code);
}

// "a.txt" to "A.txt" where both reach one entry, on a file system that ignores case: the only rename onto
// an existing name that replaces nothing.
bool isRespelling(const fs::path& source, const fs::path& target)
{
    std::error_code code;
    const QString from = QString::fromStdU16String(source.filename().u16string());
    const QString to = QString::fromStdU16String(target.filename().u16string());
    return from != to && QString::compare(from, to, Qt::CaseInsensitive) == 0 &&
           fs::equivalent(parentOf(source), parentOf(target), code) && isSameEntry(source, target) &&
           !listsExactly(parentOf(target), target.filename());
}

// The system's rename takes "a.txt" to "A.txt" on a case-blind file system for a rename onto itself and
// keeps the old spelling, so the name goes through a temporary one.
Status respell(const fs::path& source, const fs::path& target)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = temporaryBeside(target);
        Status aside = renameWithoutReplace(source, temporary);
        if (!aside && aside.error() == alreadyExists())
            continue;
        if (!aside)
            return aside;
        Status renamed = renameWithoutReplace(temporary, target);
        if (!renamed)
            (void)renameWithoutReplace(temporary, source);
        return renamed;
    }
    return Error::fileAccess();
}

} // namespace

Status FileOperations::copy(const QString& source, const QString& target, Durability durability)
{
    const fs::path from = FileSystemPath::toPath(source);
    const fs::path to = FileSystemPath::toPath(target);
    if (Status ends = checkEnds(from, to); !ends)
        return ends;

    std::error_code code;
    const fs::file_status linkStatus = fs::symlink_status(from, code);
    const fs::file_status status = fs::status(from, code);
    if (fs::is_symlink(linkStatus) && !fs::is_regular_file(status))
        return copyLink(from, to);
    if (fs::is_directory(status)) {
        if (isInside(to, from))
            return Error(Error::FileAccess, QStringLiteral("Cannot copy a folder into itself"));
        return copyTree(from, to, durability);
    }
    if (fs::is_regular_file(status))
        return copyFile(from, to, durability);
    return Error::fileAccess();
}

Status FileOperations::move(const QString& source, const QString& target)
{
    const fs::path from = FileSystemPath::toPath(source);
    const fs::path to = FileSystemPath::toPath(target);
    // The same-file check also catches a hard link: rename() would then "succeed" and leave both names.
    if (Status ends = checkEnds(from, to); !ends)
        return ends;
    std::error_code code;
    if (fs::is_directory(fs::symlink_status(from, code)) && isInside(to, from))
        return Error(Error::FileAccess, QStringLiteral("Cannot move a folder into itself"));
    return moveEntry(from, to);
}

Status FileOperations::rename(const QString& source, const QString& target)
{
    const fs::path from = FileSystemPath::toPath(source);
    const fs::path to = FileSystemPath::toPath(target);
    if (Status found = checkSource(from); !found)
        return found;
    if (Status folder = checkTargetFolder(to); !folder)
        return folder;
    // A rename onto its own name replaces nothing.
    std::error_code code;
    if (from.filename() == to.filename() && fs::equivalent(parentOf(from), parentOf(to), code))
        return {};
    if (isRespelling(from, to))
        return respell(from, to);
    return renameWithoutReplace(from, to);
}

Status FileOperations::removeFile(const QString& path)
{
    const fs::path file = FileSystemPath::toPath(path);
    std::error_code code;
    const fs::file_status status = fs::symlink_status(file, code);
    if (!fs::exists(status))
        return {};
    if (fs::is_directory(status))
        return Error::fileAccess();
    fs::remove(file, code);
    return code ? failure(code, file) : Status();
}

Status FileOperations::makeFolder(const QString& path)
{
    const fs::path folder = FileSystemPath::toPath(path);
    std::error_code code;
    fs::create_directory(folder, code);
    return code ? failure(code, folder) : Status();
}

Status FileOperations::writeWhole(const QString& path, const QByteArray& data)
{
    const fs::path target = FileSystemPath::toPath(path);
    if (Status folder = checkTargetFolder(target); !folder)
        return folder;
    return replaceThrough(target, Durability::Flushed, [&](const fs::path& temporary) -> Status {
        const Status written = writeInto(
            temporary, [&](NativeFile& file) { return file.writeAll(data.constData(), data.size()); });
        if (written)
            keepModeOf(target, temporary);
        return written;
    });
}

Status FileOperations::replaceWith(const QString& target,
                                   const std::function<Status(const QString& temporaryPath)>& write)
{
    const fs::path to = FileSystemPath::toPath(target);
    if (Status folder = checkTargetFolder(to); !folder)
        return folder;
    return replaceThrough(to, Durability::Flushed, [&](const fs::path& temporary) -> Status {
        const Status written = write(fromPath(temporary));
        if (written)
            keepModeOf(to, temporary);
        return written;
    });
}

Status FileOperations::probeWritable(const QString& folder)
{
    const fs::path place = FileSystemPath::toPath(folder);
    std::error_code looked;
    if (!fs::is_directory(place, looked)) {
        // A name too long for the system is its own failure, not a folder that is missing.
        if (looked == std::errc::filename_too_long)
            return Error::fromFileSystem(looked, folder);
        return Error::pathNotFound().withPath(folder);
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path probe = temporaryBeside(place / "WriteTest");
        NativeFile file;
        if (!file.createNew(probe)) {
            if (errno == EEXIST)
                continue;
            return Error::fromFileSystem(lastError(), folder);
        }
        const bool closed = file.close();
        const std::error_code code = lastError();
        removeQuietly(probe);
        return closed ? Status() : Error::fromFileSystem(code, folder);
    }
    return Error::fileAccess().withPath(folder);
}

} // namespace quillnest
