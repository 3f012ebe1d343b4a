/*
 * Runs the quick check on a private connection in a thread that starts with the object and ends no
 * later than it. The mutex guards the connection pointer and the cancel flag, which cancel()
 * shares with run(); the verdict needs no lock, as it is read after the join.
 */
#include "storage/SlotPageCheck.h"

#include "storage/SqliteConnection.h"

#include <sqlite3.h>

namespace quillnest {

SlotPageCheck::SlotPageCheck(QString path, QByteArray uri)
    : m_path(std::move(path))
    , m_uri(std::move(uri))
{
    // Started in the body, once every member is initialised, because run() uses them at once.
    m_thread = std::thread([this] { run(); });
}

SlotPageCheck::~SlotPageCheck()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void SlotPageCheck::cancel()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelled = true;
    if (m_db != nullptr)
        sqlite3_interrupt(m_db);
}

Result<QString> SlotPageCheck::verdict()
{
    if (m_thread.joinable())
        m_thread.join();
    // A second call finds the thread already joined and returns the same verdict.
    return m_verdict;
}

void SlotPageCheck::run()
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        m_uri.constData(), &db,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_db = db;
        if (m_cancelled && db != nullptr)
            sqlite3_interrupt(db);
    }
    sqlite3_stmt* check = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            m_verdict = QString::fromUtf8(text, sqlite3_column_bytes(check, 0));
        } else if (rc == SQLITE_DONE) {
            m_verdict = QString();
        } else {
            m_verdict = SqliteConnection::errorOf(db, rc, m_path);
        }
    } else {
        m_verdict = SqliteConnection::errorOf(db, rc, m_path);
    }
    sqlite3_finalize(check);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared under the lock before the close, so cancel() cannot interrupt a connection that
        // is gone.
        m_db = nullptr;
    }
    // A failed open can still leave a handle to close, and closing null does nothing.
    sqlite3_close(db);
}

} // namespace quillnest
