#pragma once

#include "platform/Result.h"

#include <QString>

namespace quillnest {

// Keeping the working catalog small: every save compacts it before it is copied into a slot.
class DatabaseMaintenance
{
public:
    DatabaseMaintenance() = delete;

    // Compacts a catalog file in its own place. A path that names no file is no failure. Any other failure
    // leaves the file as it was and is returned for the caller to show; the save that calls this goes on
    // with the uncompacted catalog.
    static Status CompactJetDatabase(const QString& databasePath);

    // The user's temporary folder, ending with the path separator; empty when the platform cannot tell it.
    // Compaction does not use it: a rename from there is no atomic replacement when it lies on another file
    // system, and a fixed name there may belong to another user.
    static QString GetTempFolder();
};

} // namespace quillnest
