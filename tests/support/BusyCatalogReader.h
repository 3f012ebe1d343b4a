#pragma once

#include <QString>
#include <sqlite3.h>

namespace quillnest::test {

// Another connection half-way through reading the catalog's items, for the life of the object: a commit
// meanwhile finds the file busy and fails, while the statements before it ran as usual. SQLite leaves that
// transaction open, and the program has to give it back itself.
class BusyCatalogReader
{
public:
    explicit BusyCatalogReader(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        // A statement that has given a row and not ended holds the file's shared lock.
        if (sqlite3_prepare_v2(m_db, "SELECT FileIndex FROM FTable", -1, &m_reading, nullptr) == SQLITE_OK)
            m_holding = sqlite3_step(m_reading) == SQLITE_ROW;
    }
    ~BusyCatalogReader()
    {
        sqlite3_finalize(m_reading);
        sqlite3_close(m_db);
    }
    BusyCatalogReader(const BusyCatalogReader&) = delete;
    BusyCatalogReader& operator=(const BusyCatalogReader&) = delete;

    // False when the catalog has no item to stop at.
    bool isHolding() const { return m_holding; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_reading = nullptr;
    bool m_holding = false;
};

} // namespace quillnest::test
