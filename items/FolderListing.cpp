#include "items/FolderListing.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace quillnest {

namespace {

bool listedBefore(const QString& a, const QString& b)
{
    const int blind = QString::compare(a, b, Qt::CaseInsensitive);
    return blind != 0 ? blind < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

enum class Kind
{
    File,
    Folder,
    Other
};

Kind kindOf(int folderFd, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return Kind::File;
    if (entry.d_type == DT_DIR)
        return Kind::Folder;
    struct stat info = {};
    if (entry.d_type == DT_LNK) {
        // A link counts only when it leads to a regular file; a folder link is never followed.
        if (fstatat(folderFd, entry.d_name, &info, 0) != 0)
            return Kind::Other;
        return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
    }
    if (entry.d_type != DT_UNKNOWN)
        return Kind::Other;
    if (fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Other;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    if (S_ISLNK(info.st_mode) && fstatat(folderFd, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
        return Kind::File;
    return Kind::Other;
}

Error failure(int code)
{
    return Error::fromFileSystem(std::error_code(code, std::generic_category()));
}

} // namespace

Result<FolderListing> FolderListing::read(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = opendir(path.constData());
    if (dir == nullptr)
        return failure(errno);
    FolderListing listing;
    const int fd = dirfd(dir);
    struct stat self = {};
    if (fstat(fd, &self) != 0) {
        const int code = errno;
        closedir(dir);
        return failure(code);
    }
    listing.device = quint64(self.st_dev);
    listing.inode = quint64(self.st_ino);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) {
                const int code = errno;
                closedir(dir);
                return failure(code);
            }
            break;
        }
        if (entry->d_name[0] == '.')
            continue;
        const Kind kind = kindOf(fd, *entry);
        if (kind == Kind::Other)
            continue;
        const QByteArray bytes(entry->d_name);
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) != bytes) {
            ++listing.skipped;
            continue;
        }
        (kind == Kind::File ? listing.files : listing.folders).append(name);
    }
    closedir(dir);
    std::sort(listing.files.begin(), listing.files.end(), listedBefore);
    std::sort(listing.folders.begin(), listing.folders.end(), listedBefore);
    return listing;
}

} // namespace quillnest
