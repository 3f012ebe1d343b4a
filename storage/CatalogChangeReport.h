#pragma once

#include <QString>
#include <memory>
#include <vector>

struct sqlite3;

namespace quillnest {

class CatalogChangeLog;

// What one connection tells the change log of the file it has open: SQLite's hooks on the connection
// gather the rowids of the FTable rows it inserts, updates or deletes, and hand them to the log as each
// transaction ends, so a long batch costs no lock per row. A row of a transaction rolled back is only read
// again for nothing.
class CatalogChangeReport
{
public:
    // The report of a connection to the file at `path`, installed on `db`; null when no log watches it.
    static std::unique_ptr<CatalogChangeReport> install(sqlite3* db, const QString& path);

    ~CatalogChangeReport();
    CatalogChangeReport(const CatalogChangeReport&) = delete;
    CatalogChangeReport& operator=(const CatalogChangeReport&) = delete;

    // The table was emptied at once, which tells no rows.
    void cleared();
    // Takes the hooks off the connection, which must still be open, and hands on what is left.
    void uninstall();

private:
    CatalogChangeReport(sqlite3* db, std::shared_ptr<CatalogChangeLog> log);
    void flush();

    sqlite3* m_db;
    std::shared_ptr<CatalogChangeLog> m_log;
    std::vector<qint64> m_rows;
};

} // namespace quillnest
