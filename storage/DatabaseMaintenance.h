#pragma once

#include "platform/Result.h"

#include <QString>

namespace quillnest {

// Writing a catalog into a snapshot slot as small as it can be: every save writes the working catalog there
// without its free space, in one write.
class DatabaseMaintenance
{
public:
    DatabaseMaintenance() = delete;

    // Writes the catalog at databasePath without its free space into target: one VACUUM INTO a new file
    // beside target, flushed to disk, renamed over it, and the folder flushed. The catalog is only read, and
    // must hold the three tables. Any failure leaves target as it was and is returned for the caller to show,
    // naming the file it concerns. The catalog may be the target itself, which then is compacted in place.
    static Status CompactJetDatabase(const QString& databasePath, const QString& target);

    // The user's temporary folder, ending with the path separator; empty when the platform cannot tell it.
    // Compaction does not use it: a rename from there is no atomic replacement when it lies on another file
    // system, and a fixed name there may belong to another user.
    static QString GetTempFolder();
};

} // namespace quillnest
