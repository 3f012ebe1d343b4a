#include "platform/FileOperations.h"

#include "platform/FileSyncObserver.h"
#include "platform/FileSystemPath.h"
#include "platform/NativeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillnest {

namespace fs = std::filesystem;

namespace {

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

// Gives a finished temporary the target's name, replacing what was there.
Status renameInto(const fs::path& temporary, const fs::path& target)
{
    std::error_code code;
    fs::rename(temporary, target, code);
    if (code)
        return failure(code, target);
    FileSyncObserver::reportRenamed(temporary, target);
    return {};
}

#ifdef Q_OS_LINUX
// Swaps a finished temporary with the target, a regular file: the target's name holds the new file at once,
// and the old one leaves with the temporary's name. False where the file system cannot swap names.
bool swapInto(const fs::path& temporary, const fs::path& target)
{
    std::error_code code;
    if (fs::symlink_status(target, code).type() != fs::file_type::regular)
        return false;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    FileSyncObserver::reportRenamed(temporary, target);
    removeQuietly(temporary);
    return true;
}
#endif

// Moves a finished temporary over the target; on failure the temporary goes and the target stays.
Status commitTemporary(const fs::path& temporary, const fs::path& target,
                       FileOperations::Durability durability)
{
#ifdef Q_OS_LINUX
    // A rename over a file makes ext4 write the new file out at once (0.2 s for a catalog of 180 MB), a
    // wait that a file which is never flushed must not pay: its names are swapped instead. A user's file
    // keeps that write: it is what protects the file's old content from a crash.
    if (durability == FileOperations::Durability::Scratch && swapInto(temporary, target))
        return {};
#endif
    if (Status renamed = renameInto(temporary, target); !renamed) {
        removeQuietly(temporary);
        return renamed;
    }
    if (durability == FileOperations::Durability::Flushed)
        NativeFile::flushFolder(parentOf(target));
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

// Creates a new temporary beside the target and has write() produce the file there, flushed to disk when
// asked. The target is never touched; any failure removes the temporary.
Result<fs::path> writeTemporary(const fs::path& target, FileOperations::Durability durability,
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
        return temporary;
    }
    return Error::fileAccess().withPath(fromPath(target));
}

// The new file takes the target's name only once it is whole (and flushed, when asked).
Status replaceThrough(const fs::path& target, FileOperations::Durability durability,
                      const std::function<Status(const fs::path&)>& write)
{
    Result<fs::path> temporary = writeTemporary(target, durability, write);
    if (!temporary)
        return temporary.error();
    return commitTemporary(temporary.value(), target, durability);
}

// A copy of the file's content, permission bits and modified time, as the desktop's own copy makes,
// written beside the target.
Result<fs::path> writeCopy(const fs::path& source, const fs::path& target,
                           FileOperations::Durability durability)
{
    NativeFile in;
    if (!in.openForReading(source))
        return failure(lastError(), source);
    QByteArray buffer(NativeFile::kWriteChunk, Qt::Uninitialized);
    return writeTemporary(target, durability, [&](const fs::path& temporary) -> Status {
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

Status copyFile(const fs::path& source, const fs::path& target, FileOperations::Durability durability)
{
    Result<fs::path> temporary = writeCopy(source, target, durability);
    if (!temporary)
        return temporary.error();
    return commitTemporary(temporary.value(), target, durability);
}

// Links are copied as links: following one to a folder could copy a tree into itself.
Result<fs::path> writeLinkCopy(const fs::path& source, const fs::path& target)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path temporary = temporaryBeside(target);
        std::error_code code;
        fs::copy_symlink(source, temporary, code);
        if (code == std::errc::file_exists)
            continue;
        if (code)
            return failure(code, target);
        return temporary;
    }
    return Error::fileAccess();
}

Status copyLink(const fs::path& source, const fs::path& target)
{
    Result<fs::path> temporary = writeLinkCopy(source, target);
    if (!temporary)
        return temporary.error();
    return commitTemporary(temporary.value(), target, FileOperations::Durability::Normal);
}

// A pipe, a socket or a device has no content a copy could carry; leaving it out would lose it once a move
// removes the source.
Error notCopyable(const fs::path& path)
{
    return {Error::FileAccess,
            QStringLiteral("A pipe, socket or device cannot be copied: %1").arg(fromPath(path))};
}

// Copies an entry and everything under it so that a failure takes it all back. Every file is written
// beside its target under a temporary name and takes its name only in commit(), once the whole tree is
// written; the folders the copy made go again when it fails. So a merge into an existing folder replaces
// none of its files unless all of the tree arrived, and a failed copy leaves the destination as it was.
class TreeCopy
{
public:
    explicit TreeCopy(FileOperations::Durability durability)
        : m_durability(durability)
    {}
    ~TreeCopy() { rollBack(); }
    TreeCopy(const TreeCopy&) = delete;
    TreeCopy& operator=(const TreeCopy&) = delete;

    // Merges into an existing target folder: its other files stay, files of the same name are replaced.
    Status add(const fs::path& source, const fs::path& target)
    {
        std::error_code code;
        const fs::file_status status = fs::symlink_status(source, code);
        if (code)
            return failure(code, source);
        if (fs::is_directory(status))
            return addFolder(source, target);
        Result<fs::path> temporary = fs::is_symlink(status)        ? writeLinkCopy(source, target)
                                     : fs::is_regular_file(status) ? writeCopy(source, target, m_durability)
                                                                   : Result<fs::path>(notCopyable(source));
        if (!temporary)
            return temporary.error();
        m_staged.push_back({std::move(temporary).value(), target});
        return {};
    }

    // Puts every written file in its place and, when asked, flushes the folders that gained a name. A
    // rename that fails takes back the names this copy added; the files it replaced cannot come back.
    Status commit()
    {
        for (Staged& staged : m_staged) {
            std::error_code code;
            const bool existed = fs::exists(fs::symlink_status(staged.target, code));
            if (Status renamed = renameInto(staged.temporary, staged.target); !renamed)
                return renamed;
            staged.temporary = existed ? fs::path() : staged.target;
        }
        if (m_durability == FileOperations::Durability::Flushed) {
            std::vector<fs::path> folders;
            for (const Staged& staged : m_staged)
                folders.push_back(parentOf(staged.target));
            for (const fs::path& folder : m_madeFolders)
                folders.push_back(parentOf(folder));
            std::sort(folders.begin(), folders.end());
            folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
            for (const fs::path& folder : folders)
                NativeFile::flushFolder(folder);
        }
        m_staged.clear();
        m_madeFolders.clear();
        return {};
    }

private:
    struct Staged
    {
        // The file to remove when the copy fails: the temporary, or once in place the target it added.
        fs::path temporary;
        fs::path target;
    };

    Status addFolder(const fs::path& source, const fs::path& target)
    {
        std::error_code code;
        const fs::file_status existing = fs::status(target, code);
        if (fs::exists(existing) && !fs::is_directory(existing))
            return alreadyExists();
        if (!fs::exists(existing)) {
            fs::create_directory(target, source, code);
            if (code)
                return failure(code, target);
            m_madeFolders.push_back(target);
        }
        fs::directory_iterator entry(source, code);
        for (const fs::directory_iterator end; !code && entry != end; entry.increment(code)) {
            if (Status copied = add(entry->path(), target / entry->path().filename()); !copied)
                return copied;
        }
        if (code)
            return failure(code, source);
        return {};
    }

    // Files first, then the folders that held them, the deepest first; a folder something else has put
    // a file into meanwhile stays.
    void rollBack()
    {
        for (const Staged& staged : m_staged) {
            if (!staged.temporary.empty())
                removeQuietly(staged.temporary);
        }
        for (auto folder = m_madeFolders.rbegin(); folder != m_madeFolders.rend(); ++folder)
            removeQuietly(*folder);
        m_staged.clear();
        m_madeFolders.clear();
    }

    FileOperations::Durability m_durability;
    std::vector<fs::path> m_madeFolders;
    std::vector<Staged> m_staged;
};

// Whether a rename can take the entry into the folder; where the system cannot tell, a rename finds out.
bool onOneFileSystem([[maybe_unused]] const fs::path& entry, [[maybe_unused]] const fs::path& folder)
{
#ifdef Q_OS_WIN
    return true;
#else
    struct stat one = {};
    struct stat other = {};
    return ::lstat(entry.c_str(), &one) != 0 || ::stat(folder.c_str(), &other) != 0 ||
           one.st_dev == other.st_dev;
#endif
}

// Whether entries can be removed from the folder; where the system cannot tell, the removal finds out.
Status checkWritableFolder([[maybe_unused]] const fs::path& folder)
{
#ifndef Q_OS_WIN
    if (::access(folder.c_str(), W_OK) != 0)
        return failure(lastError(), folder);
#endif
    return {};
}

// Another file system: the whole entry is copied and flushed to disk, and the source goes only once the
// copy is in its place. A failure removes the copy and leaves the source whole.
Status moveAcross(const fs::path& source, const fs::path& target)
{
    std::error_code code;
    const bool oneEntry = !fs::is_directory(fs::symlink_status(source, code));
    const bool newTarget = !fs::exists(fs::symlink_status(target, code));
    // The source must be removable once copied: a folder on a read-only medium or one made immutable
    // would leave the whole copy behind, so it is refused before anything is written.
    if (Status removable = checkWritableFolder(parentOf(source)); !removable)
        return removable;
    if (!oneEntry) {
        if (Status removable = checkWritableFolder(source); !removable)
            return removable;
    }
    TreeCopy copy(FileOperations::Durability::Flushed);
    if (Status copied = copy.add(source, target); !copied)
        return copied;
    if (Status placed = copy.commit(); !placed)
        return placed;
    fs::remove_all(source, code);
    if (!code)
        return {};
    // A file that cannot leave its place (it is immutable, or on a read-only medium) is still whole there,
    // so its new copy goes again and the failed move changes nothing.
    if (oneEntry && newTarget)
        removeQuietly(target);
    return failure(code, source);
}

Status moveEntry(const fs::path& source, const fs::path& target)
{
    std::error_code code;
    const bool sourceIsFolder = fs::is_directory(fs::symlink_status(source, code));
    const fs::file_status existing = fs::status(target, code);
    if (sourceIsFolder && fs::exists(existing) && !fs::is_directory(existing))
        return alreadyExists();
    if (sourceIsFolder && fs::is_directory(existing)) {
        // Entry by entry, a failure half-way would leave part of the source moved.
        if (!onOneFileSystem(source, target))
            return moveAcross(source, target);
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
    return moveAcross(source, target);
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
        TreeCopy tree(durability);
        if (Status copied = tree.add(from, to); !copied)
            return copied;
        return tree.commit();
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
                                   const std::function<Status(const QString& temporaryPath)>& write,
                                   Durability durability)
{
    const fs::path to = FileSystemPath::toPath(target);
    if (Status folder = checkTargetFolder(to); !folder)
        return folder;
    return replaceThrough(to, durability, [&](const fs::path& temporary) -> Status {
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
