/*
 * Gathers the rowids SQLite's update hook gives for FTable and hands them to the file's change log
 * in one call when the transaction commits or rolls back. install() yields null for an unwatched
 * file. The hooks carry a raw pointer to the report, so uninstall() must run before the report is
 * destroyed if the connection stays open.
 */
#include "storage/CatalogChangeReport.h"

#include "storage/CatalogChangeLog.h"

#include <sqlite3.h>

namespace quillnest {

std::unique_ptr<CatalogChangeReport> CatalogChangeReport::install(sqlite3* db, const QString& path)
{
    std::shared_ptr<CatalogChangeLog> log = CatalogChangeLog::of(path);
    if (!log || db == nullptr)
        return nullptr;
    std::unique_ptr<CatalogChangeReport> report(new CatalogChangeReport(db, std::move(log)));
    CatalogChangeReport* self = report.get();
    sqlite3_update_hook(
        db,
        [](void* to, int, const char*, const char* table, sqlite3_int64 row) {
            // SQLite table names ignore case, and so does this comparison.
            if (sqlite3_stricmp(table, "FTable") == 0)
                static_cast<CatalogChangeReport*>(to)->m_rows.push_back(row);
        },
        self);
    sqlite3_commit_hook(
        db,
        [](void* to) {
            static_cast<CatalogChangeReport*>(to)->flush();
            // Zero lets the commit go on; any other value would turn it into a rollback.
            return 0;
        },
        self);
    sqlite3_rollback_hook(
        db, [](void* to) { static_cast<CatalogChangeReport*>(to)->flush(); }, self);
    return report;
}

CatalogChangeReport::CatalogChangeReport(sqlite3* db, std::shared_ptr<CatalogChangeLog> log)
    : m_db(db)
    , m_log(std::move(log))
{}

CatalogChangeReport::~CatalogChangeReport()
{
    // The connection may be closed by now (a catalog moved over another closes the old one first), so the
    // hooks are left alone: uninstall() takes them off while it is open.
    flush();
}

void CatalogChangeReport::uninstall()
{
    if (m_db != nullptr) {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        sqlite3_rollback_hook(m_db, nullptr, nullptr);
        // A second call then finds no connection and only flushes.
        m_db = nullptr;
    }
    flush();
}

void CatalogChangeReport::cleared()
{
    m_log->addCleared();
}

void CatalogChangeReport::flush()
{
    if (!m_rows.empty()) {
        m_log->add(m_rows);
        m_rows.clear();
    }
}

} // namespace quillnest
