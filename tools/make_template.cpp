// Writes an empty catalog (the three tables, no rows) to the path given as the only argument.
#include "storage/schema/CatalogSchema.h"

#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const std::filesystem::path target = argv[1];
    // The catalog is built beside the target and renamed at the end, so a run that fails halfway
    // leaves an existing target as it was.
    const std::filesystem::path partial = target.string() + ".partial";
    std::error_code ec;
    // A partial file left by an earlier run would otherwise be opened with its old content, since
    // SQLITE_OPEN_CREATE creates only what is missing.
    std::filesystem::remove(partial, ec);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(partial.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", partial.string().c_str(), sqlite3_errmsg(db));
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        sqlite3_close(db);
        return 1;
    }
    std::string error;
    const bool created = quillnest::schema::createCatalog(db, &error);
    // Closing comes first in the condition so that it also happens when createCatalog failed.
    if (sqlite3_close(db) != SQLITE_OK || !created) {
        std::fprintf(stderr, "cannot write the catalog schema: %s\n", error.c_str());
        std::filesystem::remove(partial, ec);
        return 1;
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::fprintf(stderr, "cannot rename to %s: %s\n", target.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
