#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quillnest {

// The entries of one folder as the folder import takes them. Names are sorted without regard to case (ties
// by case) so the categories come out in the same order on every system; names starting with "." are hidden
// and left out; only regular files and links to regular files are files; folder links are never folders, so
// a link back up the tree cannot make the walk endless. A name whose text would not give back the same bytes
// cannot be stored and found again: it is counted and left out.
struct FolderListing
{
    // The files' names as the file system stores them, which are their UTF-8 texts: an import writes them
    // as they are, without making a text of each.
    QList<QByteArray> files;
    QStringList folders;
    int skipped = 0;
    // The folder's identity on its file system, so that no folder is walked twice.
    quint64 device = 0;
    quint64 inode = 0;

    // Error when the folder cannot be opened or read to its end.
    static Result<FolderListing> read(const QString& folder);
};

} // namespace quillnest
