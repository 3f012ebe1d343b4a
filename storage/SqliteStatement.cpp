/*
 * Wraps one prepared SQLite statement from binding to reading: values are bound, step() moves to a
 * row, the column readers look at that row, and reset() readies the statement for another run. The
 * object owns the statement and finalizes it, while the database handle is only borrowed, so that
 * SqliteConnection::errorOf can word a failure. The column readers need a step() that returned
 * true before them.
 */
#include "storage/SqliteStatement.h"

#include "storage/SqliteConnection.h"

#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace quillnest {

SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* statement)
    : m_db(db)
    , m_statement(statement)
{}

SqliteStatement::~SqliteStatement()
{
    // Finalizing null does nothing, so an empty or moved-from object can be destroyed too.
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_statement(std::exchange(other.m_statement, nullptr))
{}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        // Finalized before it is overwritten, or the old statement would leak and hold back the
        // deferred close of its connection.
        sqlite3_finalize(m_statement);
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

Status SqliteStatement::bind(int index, const QString& value)
{
    // A null QString would bind NULL; the catalog's texts are never NULL, an empty text is "".
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this returns.
    const int rc =
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        return SqliteConnection::errorOf(m_db, rc);
    return {};
}

Status SqliteStatement::bind(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_statement, index, value);
    if (rc != SQLITE_OK)
        return SqliteConnection::errorOf(m_db, rc);
    return {};
}

Status SqliteStatement::bindUtf8(int index, QByteArrayView utf8)
{
    // Never a null pointer: SQLite would bind NULL for it, and the catalog's texts are never NULL.
    const char* bytes = utf8.data() != nullptr ? utf8.data() : "";
    const int rc = sqlite3_bind_text(m_statement, index, bytes, int(utf8.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        return SqliteConnection::errorOf(m_db, rc);
    return {};
}

Result<bool> SqliteStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return SqliteConnection::errorOf(m_db, rc);
}

Status SqliteStatement::run()
{
    Result<bool> stepped = step();
    if (!stepped)
        return stepped.error();
    return {};
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // Resetting keeps the bound values; without this a parameter not bound again would carry over
    // from the last run.
    sqlite3_clear_bindings(m_statement);
}

QString SqliteStatement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // Asked for after the text, as reading a number as text converts it and the length is that of
    // the result.
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? QString::fromUtf8(data, size) : QStringLiteral("");
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return data ? QByteArrayView(data, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

bool SqliteStatement::holdsText(int column, const QString& text) const
{
    // Checked before the text is read, which would convert the number 5 and let it match "5".
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return false;
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const QByteArray utf8 = text.toUtf8();
    return data != nullptr && sqlite3_column_bytes(m_statement, column) == utf8.size() &&
           std::memcmp(data, utf8.constData(), std::size_t(utf8.size())) == 0;
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

} // namespace quillnest
