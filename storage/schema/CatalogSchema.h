#pragma once

#include <array>
#include <span>
#include <string>

struct sqlite3;

namespace quillnest::schema {

// The one definition of a catalog's tables. The template catalog is written from it at build time and
// every check that a file is a catalog asks for the same tables and columns.

// Tree columns in their physical order.
inline constexpr std::array<const char*, 4> kTreeColumns{"i", "parent", "key", "text"};

// Item columns in their physical order: rows go into FTable by position.
inline constexpr std::array<const char*, 7> kItemColumns{
    "TreeviewNode", "FileIndex", "DefineName", "Filename", "LocalFile", "InsertTime", "Comment"};

struct TableShape
{
    const char* name;
    std::span<const char* const> columns;
};

inline constexpr std::array<TableShape, 3> kTables{{
    {"TreeviewTable", kTreeColumns},
    {"FTable", kItemColumns},
    {"FBackup", kItemColumns},
}};

// The statements that create an empty catalog, in order.
const char* creationScript();

// Creates the three tables in an empty database. On failure returns false and puts SQLite's message
// in *error.
bool createCatalog(sqlite3* db, std::string* error);

} // namespace quillnest::schema
