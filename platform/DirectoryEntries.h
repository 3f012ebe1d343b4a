#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace quillnest {

// One folder's entries as the file system has them, in its own order: each name's bytes as stored, what
// the entry is, and the folder's identity on its file system. What to make of them is the caller's.
struct DirectoryEntries
{
    enum class Kind
    {
        File,
        Folder,
        LinkToFile,
        LinkToFolder,
        // Anything else: a device, a socket, a link that leads nowhere.
        Other,
    };

    struct Entry
    {
        QByteArray name;
        Kind kind = Kind::Other;
    };

    QList<Entry> entries;
    // Two reads of the same folder give the same pair, however the folder was reached.
    quint64 device = 0;
    quint64 inode = 0;

    // Every entry but "." and ".."; an error when the folder cannot be opened or read to its end.
    static Result<DirectoryEntries> read(const QString& folder);
};

} // namespace quillnest
