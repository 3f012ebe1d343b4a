#pragma once

#include "platform/Result.h"

#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace quillnest {

// One prepared statement, the program's recordset: bind values, step through rows, read columns.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isPrepared() const { return m_statement != nullptr; }

    // Parameters count from 1, as in SQL.
    Status bind(int index, const QString& value);
    Status bind(int index, qint64 value);
    // Text already in UTF-8, bound without a copy: the bytes must stay until the statement is reset.
    Status bindUtf8(int index, QByteArrayView utf8);

    // Runs to the next row: true when a row is there to read, false when the statement is done.
    Result<bool> step();
    // Runs a statement that returns no rows.
    Status run();
    // Makes the statement ready to run again, its bindings cleared.
    void reset();

    QString text(int column) const;
    // Whether the column holds this text, as a text and byte for byte: a value that is no text, or text
    // that is no UTF-8, reads as a QString that would not write it back.
    bool holdsText(int column, const QString& text) const;
    qint64 integer(int column) const;
    // The column's text as its bytes, valid until the next step or reset.
    QByteArrayView utf8(int column) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace quillnest
