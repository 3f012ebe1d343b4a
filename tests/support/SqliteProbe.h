#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace quillnest::test {

// Runs SQL on a database file directly, past the program's own statements (creating the file when asked);
// false when SQLite refuses it.
inline bool runSql(const QString& path, const QByteArray& sql, bool create = false)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    bool done = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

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

// Makes SQLite refuse, with `message`, every `operation` ("UPDATE" or "DELETE") on FTable of the catalog
// file, or only those of the item `fileIndex`: a catalog failing in the middle of a command, as a full disk
// or a damaged file would. True when the refusal is in place.
inline bool refuseInCatalog(const QString& path, const char* operation, const char* message,
                            const QString& fileIndex = {})
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    char* sql =
        fileIndex.isEmpty()
            ? sqlite3_mprintf("CREATE TRIGGER refuse BEFORE %s ON FTable BEGIN SELECT RAISE(ABORT, %Q); END",
                              operation, message)
            : sqlite3_mprintf("CREATE TRIGGER refuse BEFORE %s ON FTable WHEN OLD.FileIndex = %Q "
                              "BEGIN SELECT RAISE(ABORT, %Q); END",
                              operation, fileIndex.toUtf8().constData(), message);
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_free(sql);
    sqlite3_close(db);
    return result == SQLITE_OK;
}

// Makes SQLite refuse every insert into FTable of a file whose path is LIKE `pattern`; the transaction the
// insert runs in stays open. True when the refusal is in place.
inline bool refuseInsertInCatalog(const QString& path, const char* pattern)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    char* sql =
        sqlite3_mprintf("CREATE TRIGGER refuseInsert BEFORE INSERT ON FTable WHEN NEW.LocalFile LIKE %Q "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                        pattern);
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_free(sql);
    sqlite3_close(db);
    return result == SQLITE_OK;
}

} // namespace quillnest::test
