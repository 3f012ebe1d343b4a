#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace quillnest {

// File operations on the user's files and the program's own, each with one result (the trash is FileTrash's).
// Copies and moves replace an existing target without asking; a rename never does. Folders are copied and
// moved whole.
class FileOperations
{
public:
    enum class Durability
    {
        Normal,
        // Flush the new content to disk before it takes the target's name: for files that hold the
        // user's catalogs.
        Flushed,
        // A file the program makes anew when it is lost and that never waits for the disk (the working
        // catalog): it swaps names with the file it replaces instead of being renamed over it, which would
        // make the file system write it out at once. Others are renamed over the old file, which some file
        // systems then write out first, so that a crash leaves the old or the new content under the name.
        Scratch,
    };

    // Copies a file or a folder tree. Every file is written beside its target under a temporary name and
    // takes its name only once the whole tree is written, so a failed copy leaves the destination as it was.
    // Source and target being the same file is a failure, and so is a pipe, socket or device, alone or in
    // the tree: they have no content to copy.
    static Status copy(const QString& source, const QString& target,
                       Durability durability = Durability::Normal);
    // Moves a file or a folder tree, across file systems too; replaces an existing target file. To another
    // file system the whole entry is copied as copy() does, flushed to disk, and the source removed only
    // then; a failure, a pipe, socket or device in the tree among them, leaves the source whole and the
    // destination as it was. A source its folder would not let go (read-only, immutable) is refused before
    // anything is copied.
    static Status move(const QString& source, const QString& target);
    // Renames within a folder; fails when the target exists.
    static Status rename(const QString& source, const QString& target);
    // Deletes a file. A file that is already missing is no failure.
    static Status removeFile(const QString& path);
    // Creates one folder; its parent must exist. An existing folder is no failure.
    static Status makeFolder(const QString& path);
    // Writes data to a file through a temporary file beside it, checking every write and flushing it to
    // disk before the rename, so the file holds either its old or its new content.
    static Status writeWhole(const QString& path, const QByteArray& data);
    // Replaces a file by one that write() produces, so a failure never leaves half a file in its place:
    // write() gets a new, empty file beside the target, named ".<file>.<random>.partial", and fills it by
    // any means (a copy, VACUUM INTO), returning its failure. Then the file is flushed to disk, takes the old
    // file's permissions and is renamed over the target, and the folder is flushed. Any failure removes the
    // temporary and leaves the target untouched. Durability::Normal leaves the flushes to the system;
    // Durability::Scratch is for a file that does not wait for the disk anyway (the working catalog).
    static Status replaceWith(const QString& target,
                              const std::function<Status(const QString& temporaryPath)>& write,
                              Durability durability = Durability::Flushed);
    // Creates and deletes a uniquely named probe file in the folder; never touches an existing file.
    static Status probeWritable(const QString& folder);
};

} // namespace quillnest
