#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillnest {

// The FTable rows this process changed in one catalog file, whichever connection changed them: what keeps
// a view of the items held in memory (the search's index) in step without reading the whole table again.
// Every CatalogDatabase opened on a watched file reports the rowid of each row it inserts, updates or
// deletes, and that it emptied the table; the watcher takes them when it next needs to be current and reads
// those rows again. A change that was rolled back only costs a row read again for nothing.
class CatalogChangeLog
{
public:
    // The log of the file at `path`, made and registered now; the file is watched while the log lives.
    // Another watch of the same path replaces this one.
    static std::shared_ptr<CatalogChangeLog> watch(const QString& path);
    // The log of a watched file, or null: what a connection opened on `path` reports to.
    static std::shared_ptr<CatalogChangeLog> of(const QString& path);

    explicit CatalogChangeLog(QString path);
    ~CatalogChangeLog();
    CatalogChangeLog(const CatalogChangeLog&) = delete;
    CatalogChangeLog& operator=(const CatalogChangeLog&) = delete;

    const QString& path() const { return m_path; }

    // For the connections: rows changed, in the order they changed; and the table emptied.
    void add(const std::vector<qint64>& rows);
    void addCleared();

    struct Changes
    {
        std::vector<qint64> rows;
        // Every row may have changed: read the whole table.
        bool everything = false;
        bool isEmpty() const { return rows.empty() && !everything; }
    };
    bool isEmpty();
    // Called, on whichever thread changed the rows, the first time rows change after noticeTaken().
    void setNotice(std::function<void()> notice);
    void noticeTaken();
    // What changed since the last take, and an empty log from now on.
    Changes take();

private:
    const QString m_path;
    std::mutex m_mutex;
    Changes m_changes;
    std::function<void()> m_notice;
    bool m_noticeGiven = false;
    void notify(std::unique_lock<std::mutex>& lock);
};

} // namespace quillnest
