#pragma once

#include "storage/CatalogDatabase.h"

namespace quillnest::test {

// The catalog's own connection, for tests that look past the program's statements.
struct CatalogDatabaseTestAccess
{
    static SqliteConnection& connection(CatalogDatabase& catalog) { return catalog.m_connection; }
};

} // namespace quillnest::test
