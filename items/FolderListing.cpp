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

bool isAscii(QByteArrayView name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
}

char foldedAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The order of listedBefore for plain ASCII names, nearly all of them: folding A to Z is all the case-blind
// comparison does to them, so they are compared as they are.
bool asciiListedBefore(const QByteArray& a, const QByteArray& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype n = 0; n < common; ++n) {
        const char x = foldedAscii(a.at(n));
        const char y = foldedAscii(b.at(n));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// The order of listedBefore for names as bytes.
bool bytesListedBefore(const QByteArray& a, const QByteArray& b)
{
    if (!isAscii(a) || !isAscii(b))
        return listedBefore(QFile::decodeName(a), QFile::decodeName(b));
    return asciiListedBefore(a, b);
}

} // namespace

Result<FolderListing> FolderListing::read(const QString& folder)
{
    Result<DirectoryEntries> contents = DirectoryEntries::read(folder);
    if (!contents)
        return contents.error();
    DirectoryEntries read = std::move(contents).value();
    FolderListing listing;
    listing.device = read.device;
    listing.inode = read.inode;
    listing.files.reserve(read.entries.size());
    // Whether a name needs its text to be sorted is asked once per name here, not at every comparison.
    bool allAscii = true;
    for (DirectoryEntries::Entry& entry : read.entries) {
        if (entry.name.startsWith('.'))
            continue;
        using Kind = DirectoryEntries::Kind;
        // A link counts only when it leads to a regular file; a folder link is never followed.
        const bool file = entry.kind == Kind::File || entry.kind == Kind::LinkToFile;
        if (!file && entry.kind != Kind::Folder)
            continue;
        const bool ascii = isAscii(entry.name);
        if (!ascii && QFile::encodeName(QFile::decodeName(entry.name)) != entry.name) {
            ++listing.skipped;
            continue;
        }
        if (file) {
            allAscii = allAscii && ascii;
            listing.files.append(std::move(entry.name));
        } else {
            listing.folders.append(QFile::decodeName(entry.name));
        }
    }
    std::sort(listing.files.begin(), listing.files.end(), allAscii ? asciiListedBefore : bytesListedBefore);
    std::sort(listing.folders.begin(), listing.folders.end(), listedBefore);
    return listing;
}

} // namespace quillnest
