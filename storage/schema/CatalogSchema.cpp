#include "storage/schema/CatalogSchema.h"

#include <sqlite3.h>

namespace quillnest::schema {

const char* creationScript()
{
    // AUTOINCREMENT keeps "i" rising after the table is emptied, so a tree written after a delete still
    // reads back parents first. Identifiers are quoted because "key" and "text" are words of SQL.
    return R"sql(
CREATE TABLE "TreeviewTable" (
    "i"      INTEGER PRIMARY KEY AUTOINCREMENT,
    "parent" TEXT,
    "key"    TEXT UNIQUE,
    "text"   TEXT
);
CREATE TABLE "FTable" (
    "TreeviewNode" TEXT,
    "FileIndex"    TEXT UNIQUE,
    "DefineName"   TEXT,
    "Filename"     TEXT,
    "LocalFile"    TEXT,
    "InsertTime"   TEXT,
    "Comment"      TEXT
);
CREATE INDEX "FTable_TreeviewNode" ON "FTable" ("TreeviewNode");
CREATE TABLE "FBackup" (
    "TreeviewNode" TEXT,
    "FileIndex"    TEXT,
    "DefineName"   TEXT,
    "Filename"     TEXT,
    "LocalFile"    TEXT,
    "InsertTime"   TEXT,
    "Comment"      TEXT
);
)sql";
}

bool createCatalog(sqlite3* db, std::string* error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, creationScript(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error)
            *error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

} // namespace quillnest::schema
