#include "storage/SqliteConnection.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <utility>

namespace quillnest {

SqliteConnection::SqliteConnection(sqlite3* db)
    : m_db(db)
{}

SqliteConnection::~SqliteConnection()
{
    close();
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

void SqliteConnection::close()
{
    if (m_db) {
        // sqlite3_close_v2 defers the close until every statement is finalized, so a statement that
        // outlives its connection object cannot keep the file handle open for ever.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

Error SqliteConnection::errorFor(int resultCode, const QString& message)
{
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN)
        return {Error::NotACatalog, message};
    return {resultCode, message};
}

Error SqliteConnection::lastError(int resultCode) const
{
    const QString message =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    return errorFor(resultCode, message);
}

Result<SqliteConnection> SqliteConnection::open(const QString& path, Mode mode)
{
    // SQLite would create a missing file, which would hide that the catalog is gone.
    if (!QFileInfo(path).isFile())
        return errorFor(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));

    // URIs let an ATTACH name a file read-only ("file:...?mode=ro") whatever SQLite was built with; every
    // path opened here is absolute, so none is taken for one.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_URI;
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    SqliteConnection connection(db);
    if (rc != SQLITE_OK)
        return connection.lastError(rc);
    sqlite3_extended_result_codes(db, 1);
    return connection;
}

Result<SqliteStatement> SqliteConnection::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return lastError(rc);
    }
    return SqliteStatement(m_db, statement);
}

Status SqliteConnection::execute(const char* sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return lastError(rc);
    return {};
}

Result<bool> SqliteConnection::hasTable(const char* name)
{
    Result<SqliteStatement> query =
        prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    if (!query)
        return query.error();
    if (Status bound = query.value().bind(1, QString::fromUtf8(name)); !bound)
        return bound.error();
    return query.value().step();
}

} // namespace quillnest
