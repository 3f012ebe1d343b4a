#include "items/FolderListing.h"

#include "platform/DirectoryEntries.h"

#include <QFile>
#include <algorithm>

namespace quillnest {

namespace {

bool listedBefore(const QString& a, const QString& b)
{
    const int blind = QString::compare(a, b, Qt::CaseInsensitive);
    return blind != 0 ? blind < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

Result<FolderListing> FolderListing::read(const QString& folder)
{
    Result<DirectoryEntries> contents = DirectoryEntries::read(folder);
    if (!contents)
        return contents.error();
    FolderListing listing;
    listing.device = contents->device;
    listing.inode = contents->inode;
    for (const DirectoryEntries::Entry& entry : std::as_const(contents->entries)) {
        if (entry.name.startsWith('.'))
            continue;
        using Kind = DirectoryEntries::Kind;
        // A link counts only when it leads to a regular file; a folder link is never followed.
        const bool file = entry.kind == Kind::File || entry.kind == Kind::LinkToFile;
        if (!file && entry.kind != Kind::Folder)
            continue;
        const QString name = QFile::decodeName(entry.name);
        if (QFile::encodeName(name) != entry.name) {
            ++listing.skipped;
            continue;
        }
        (file ? listing.files : listing.folders).append(name);
    }
    std::sort(listing.files.begin(), listing.files.end(), listedBefore);
    std::sort(listing.folders.begin(), listing.folders.end(), listedBefore);
    return listing;
}

} // namespace quillnest
