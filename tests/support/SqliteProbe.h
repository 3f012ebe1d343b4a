#pragma once

#include <QString>
#include <sqlite3.h>

namespace quillnest::test {

// One number a statement gives from a database file, read past the program's own classes (a page count,
// a row count); -1 when there is none.
inline qint64 numberFrom(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const qint64 number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return number;
}

} // namespace quillnest::test
