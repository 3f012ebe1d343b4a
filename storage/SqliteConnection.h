#pragma once

#include "platform/Result.h"
#include "storage/SqliteStatement.h"

#include <QString>

struct sqlite3;

namespace quillnest {

// An open SQLite database file. The connection closes when the object goes, so no command can leave its
// connection open behind it.
class SqliteConnection
{
public:
    enum class Mode
    {
        ReadOnly,
        ReadWrite
    };

    // Opens an existing file; a missing file is a failure, never a new empty database.
    static Result<SqliteConnection> open(const QString& path, Mode mode = Mode::ReadWrite);

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    Result<SqliteStatement> prepare(const char* sql);
    // Runs statements that take no values.
    Status execute(const char* sql);
    // Whether a table of that name exists, without regard to case.
    Result<bool> hasTable(const char* name);

    // SQLite's failure as the program reports it: a file that is not a database becomes the engine's
    // "cannot open" number; anything else keeps SQLite's result code.
    static Error errorFor(int resultCode, const QString& message);
    // The failure of a call on db, naming its file (path, else the file db has open). A file SQLite could
    // not open or write because of the system (a folder that takes no new file, a full disk) is told by
    // that cause, as a failure of any other file is; SQLite's own words for it say only that it failed.
    static Error errorOf(sqlite3* db, int resultCode, QString path = {});
    Error lastError(int resultCode) const;

    sqlite3* handle() const { return m_db; }

private:
    explicit SqliteConnection(sqlite3* db);
    void close();

    sqlite3* m_db = nullptr;
};

} // namespace quillnest
