#include "storage/SqliteConnection.h"

#include "platform/FileOperations.h"

#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace quillnest {

namespace {

// The cause behind SQLite's "unable to open database file" or "disk I/O error". SQLite keeps the errno
// of the moment it noticed, which later calls may have changed (a journal the folder refused leaves "no
// such file"); a missing file is therefore checked by a file of our own beside the catalog, the one SQLite
// would have made.
std::optional<Error> systemCause(sqlite3* db, int resultCode, const QString& path)
{
    const int primary = resultCode & 0xff;
    if (db == nullptr || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR))
        return std::nullopt;
    const int cause = sqlite3_system_errno(db);
    if (cause != 0 && cause != ENOENT) {
        Error system = Error::fromFileSystem(std::error_code(cause, std::generic_category()), path);
        // A cause the program has no words of its own for is better said by SQLite.
        if (system.number() != Error::FileAccess)
            return system;
    }
    if (primary != SQLITE_CANTOPEN || path.isEmpty())
        return std::nullopt;
    const QFileInfo file(path);
    if (Status writable = FileOperations::probeWritable(file.absolutePath()); !writable)
        return Error(writable.error().number(), writable.error().cause()).withPath(path);
    return std::nullopt;
}

// Failures of the file itself, as against a statement the catalog refused (a constraint, a type): only
// these are about the file, and only their messages name it.
bool concernsTheFile(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOLFS:
        return true;
    default:
        return false;
    }
}

} // namespace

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

Error SqliteConnection::errorOf(sqlite3* db, int resultCode, QString path)
{
    if (path.isEmpty() && db != nullptr) {
        // Empty for a database in memory, which no message needs to name.
        const char* name = sqlite3_db_filename(db, "main");
        if (name != nullptr)
            path = QString::fromUtf8(name);
    }
    if (std::optional<Error> system = systemCause(db, resultCode, path))
        return *system;
    const QString message =
        db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    const Error error = errorFor(resultCode, message);
    return concernsTheFile(resultCode) ? error.withPath(path) : error;
}

Error SqliteConnection::lastError(int resultCode) const
{
    return errorOf(m_db, resultCode);
}

Result<SqliteConnection> SqliteConnection::open(const QString& path, Mode mode)
{
    // SQLite would create a missing file, which would hide that the catalog is gone.
    if (!QFileInfo(path).isFile())
        return errorFor(SQLITE_CANTOPEN, QStringLiteral("unable to open database file")).withPath(path);

    // URIs let an ATTACH name a file read-only ("file:...?mode=ro") whatever SQLite was built with; every
    // path opened here is absolute, so none is taken for one.
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_URI;
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    SqliteConnection connection(db);
    if (rc != SQLITE_OK)
        return errorOf(db, rc, path);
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
