/*
 * Collects changed rowids per file until a watcher takes them, with a process-wide registry that
 * leads connections to the log by path. One mutex guards the registry, another each log's changes
 * and notice. The notice fires once, then stays silent until noticeTaken() or setNotice() arms it
 * again; take() does not arm it.
 */
#include "storage/CatalogChangeLog.h"

#include <QHash>
#include <utility>

namespace quillnest {

namespace {

struct Registry
{
    std::mutex mutex;
    // Weak pointers, so being registered does not keep a log alive; of() gives null once its
    // owners are gone.
    QHash<QString, std::weak_ptr<CatalogChangeLog>> logs;
};

Registry& registry()
{
    static Registry watched;
    return watched;
}

} // namespace

CatalogChangeLog::CatalogChangeLog(QString path)
    : m_path(std::move(path))
{}

CatalogChangeLog::~CatalogChangeLog()
{
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    const auto found = all.logs.constFind(m_path);
    // The entry may already belong to a newer watch of the same path; while that log lives it is
    // not expired and stays.
    if (found != all.logs.cend() && found->expired())
        all.logs.erase(found);
}

std::shared_ptr<CatalogChangeLog> CatalogChangeLog::watch(const QString& path)
{
    auto log = std::make_shared<CatalogChangeLog>(path);
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    all.logs.insert(path, log);
    return log;
}

std::shared_ptr<CatalogChangeLog> CatalogChangeLog::of(const QString& path)
{
    Registry& all = registry();
    const std::lock_guard lock(all.mutex);
    if (all.logs.isEmpty())
        return nullptr;
    return all.logs.value(path).lock();
}

void CatalogChangeLog::add(const std::vector<qint64>& rows)
{
    std::unique_lock lock(m_mutex);
    // Once everything is set, single rows add nothing, so the list stays empty until take().
    if (!m_changes.everything)
        m_changes.rows.insert(m_changes.rows.end(), rows.begin(), rows.end());
    notify(lock);
}

void CatalogChangeLog::addCleared()
{
    std::unique_lock lock(m_mutex);
    m_changes.everything = true;
    m_changes.rows = {};
    notify(lock);
}

void CatalogChangeLog::setNotice(std::function<void()> notice)
{
    const std::lock_guard lock(m_mutex);
    m_notice = std::move(notice);
    m_noticeGiven = false;
}

void CatalogChangeLog::noticeTaken()
{
    const std::lock_guard lock(m_mutex);
    m_noticeGiven = false;
}

void CatalogChangeLog::notify(std::unique_lock<std::mutex>& lock)
{
    if (m_noticeGiven || !m_notice)
        return;
    m_noticeGiven = true;
    // Copied and called unlocked: the notice may call take() or noticeTaken(), which lock this
    // same mutex.
    const std::function<void()> notice = m_notice;
    lock.unlock();
    notice();
}

bool CatalogChangeLog::isEmpty()
{
    const std::lock_guard lock(m_mutex);
    return m_changes.isEmpty();
}

CatalogChangeLog::Changes CatalogChangeLog::take()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_changes, Changes{});
}

} // namespace quillnest
