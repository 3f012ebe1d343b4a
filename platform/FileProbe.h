#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace quillnest {

// Every look the program takes at an item's file: whether it is there, what it is, its size and its times,
// all from the file system's entry. Nothing here opens the file, so a named pipe, a device or a file this
// user may not read answers at once with what its entry says. Being the one place the program looks at its
// items' files, it is also the one place to move those looks off the window's thread.
class FileProbe
{
public:
    FileProbe() = delete;

    enum class Kind
    {
        // The name is missing from a folder that exists.
        Missing,
        // The entry could not be looked at (a folder on the way missing, a denied search, a name too long):
        // the file may well be there, and whoever opens it meets the real failure.
        Unknown,
        File,
        Folder,
        // A device, a socket, a named pipe, a link that leads nowhere.
        Other,
    };

    struct Facts
    {
        Kind kind = Kind::Missing;
        // The bytes of a regular file; 0 for every other kind.
        qint64 size = 0;
        // The owner's write bit, and whether this process may write the file (root may write anything, so
        // the two differ).
        bool ownerWritable = false;
        bool writable = false;
        // In UTC; invalid where the file system keeps no such time.
        QDateTime created;
        QDateTime modified;
        QDateTime accessed;

        // The program's existence test: only a name missing from a folder that exists is absent.
        bool exists() const { return kind != Kind::Missing; }
        // Whether the entry itself was seen: what a request that cannot fail on its own needs, as a file
        // manager asked to show a file that is not there reports success all the same.
        bool seen() const { return kind == Kind::File || kind == Kind::Folder || kind == Kind::Other; }
    };

    // The facts of the file a path names; a link is followed to the file it leads to.
    static Facts look(const QString& path);
    static bool exists(const QString& path) { return look(path).exists(); }
    // The folder a path is in, or the nearest folder above it that exists; empty text when there is none
    // (a relative path whose folders are all gone).
    static QString nearestExistingFolder(const QString& path);
};

} // namespace quillnest
