#pragma once

#include "platform/Result.h"
#include "storage/schema/CatalogSchema.h"

#include <QString>

namespace quillnest {

class SqliteConnection;

// Whether a file is a catalog: sound pages, and the three tables with the template's columns in the
// template's order. The checks of a catalog at start, of a slot before its rows are copied and of the
// working catalog before a save all ask here.
class CatalogShape
{
public:
    // Error::NotACatalog with "The file is not a catalog: " and the reason.
    static Error notACatalog(const QString& why);
    // What SQLite's quick check said: "ok", or the first damage it found.
    static Status soundPages(const QString& verdict);
    // SQLite reads a file only when asked, so the whole of it is walked once here.
    static Status passesQuickCheck(SqliteConnection& connection);
    // Whether the schema ("main", or an attached one) holds a table of that name, blind to case.
    static Result<bool> holdsTable(SqliteConnection& connection, const char* schema, const char* name);
    // The table is there and has the template's columns, in order.
    static Status hasColumns(SqliteConnection& connection, const char* schema,
                             const schema::TableShape& table);
    // Every table of the template is there with its columns.
    static Status hasCatalogTables(SqliteConnection& connection, const char* schema = "main");
};

} // namespace quillnest
