/*
 * Lists one folder with the kind of each entry and numbers that identify the folder. On Unix it
 * reads a directory stream and looks up entries relative to the open folder; elsewhere it walks
 * the folder with std::filesystem. A failed listing returns an error and no partial list.
 */
#include "platform/DirectoryEntries.h"

#include <QFile>
#include <cerrno>
#include <system_error>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#else
#include "platform/FileSystemPath.h"

#include <QHash>
#include <filesystem>
#endif

namespace quillnest {

namespace {

using Kind = DirectoryEntries::Kind;

#ifdef Q_OS_UNIX

// errno values belong to the generic category, which Error::fromFileSystem compares with
// std::errc.
Error failure(int code, const QString& folder)
{
    return Error::fromFileSystem(std::error_code(code, std::generic_category()), folder);
}

Kind kindOfTarget(int folderFd, const char* name)
{
    struct stat info = {};
    // Flags of 0 follow the link, so one that leads nowhere fails here and becomes Other.
    if (fstatat(folderFd, name, &info, 0) != 0)
        return Kind::Other;
    if (S_ISREG(info.st_mode))
        return Kind::LinkToFile;
    return S_ISDIR(info.st_mode) ? Kind::LinkToFolder : Kind::Other;
}

// The type stored in the entry usually saves a status call; only links and unknown types need one.
Kind kindOf(int folderFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return Kind::File;
    case DT_DIR:
        return Kind::Folder;
    case DT_LNK:
        return kindOfTarget(folderFd, entry.d_name);
    case DT_UNKNOWN:
        break;
    default:
        return Kind::Other;
    }
    // Some file systems do not tell the kind in the entry itself.
    struct stat info = {};
    // Without AT_SYMLINK_NOFOLLOW a link would be reported as the file or folder it leads to.
    if (fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Other;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    return S_ISLNK(info.st_mode) ? kindOfTarget(folderFd, entry.d_name) : Kind::Other;
}

#endif

} // namespace

Result<DirectoryEntries> DirectoryEntries::read(const QString& folder)
{
    DirectoryEntries listing;
#ifdef Q_OS_UNIX
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return failure(errno, folder);
    // The descriptor belongs to the stream and is closed by closedir, so it must not be closed
    // separately.
    const int fd = dirfd(dir);
    struct stat self = {};
    if (fstat(fd, &self) != 0) {
        // Saved first, because closedir may change errno.
        const int code = errno;
        closedir(dir);
        return failure(code, folder);
    }
    listing.device = quint64(self.st_dev);
    listing.inode = quint64(self.st_ino);
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each round because a status call in kindOf may have set it.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) {
                const int code = errno;
                closedir(dir);
                return failure(code, folder);
            }
            break;
        }
        // Copies the name, since the next readdir may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        listing.entries.append({name, kindOf(fd, *entry)});
    }
    closedir(dir);
#else
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path path = FileSystemPath::toPath(folder);
    // Without an inode, the folder's full path with every link resolved stands for its identity.
    const fs::path canonical = fs::canonical(path, code);
    if (code)
        return Error::fromFileSystem(code, folder);
    // The device stays 0 on this branch, so the hash alone carries the identity.
    listing.inode = quint64(qHash(QString::fromStdWString(canonical.wstring())));
    fs::directory_iterator it(path, code);
    for (; !code && it != fs::directory_iterator(); it.increment(code)) {
        const fs::file_status own = it->symlink_status(code);
        if (code)
            break;
        Kind kind = Kind::Other;
        if (fs::is_symlink(own)) {
            // A separate code keeps a broken link from ending the whole listing.
            std::error_code ignored;
            const fs::file_status target = it->status(ignored);
            kind = fs::is_regular_file(target) ? Kind::LinkToFile
                   : fs::is_directory(target)  ? Kind::LinkToFolder
                                               : Kind::Other;
        } else if (fs::is_regular_file(own)) {
            kind = Kind::File;
        } else if (fs::is_directory(own)) {
            kind = Kind::Folder;
        }
        listing.entries.append(
            {QFile::encodeName(QString::fromStdWString(it->path().filename().wstring())), kind});
    }
    // Catches a failure to open the folder, to step to the next entry or to read an entry's
    // status.
    if (code)
        return Error::fromFileSystem(code, folder);
#endif
    return listing;
}

} // namespace quillnest
