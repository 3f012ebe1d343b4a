#include "search/SearchIndex.h"

#include "search/SearchQuery.h"
#include "storage/CatalogChangeLog.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace quillnest {

SearchIndex::SearchIndex(const CategoryTreeModel& tree, QObject* parent)
    : QObject(parent)
    , m_tree(tree)
{
    m_building.setInterval(0);
    connect(&m_building, &QTimer::timeout, this, &SearchIndex::readPart);
    // Any change of names or places may change a category's path; new categories are found by their count.
    const auto forgetPaths = [this] {
        m_categoriesKnown = 0;
    };
    connect(&tree, &QAbstractItemModel::dataChanged, this, forgetPaths);
    connect(&tree, &QAbstractItemModel::rowsMoved, this, forgetPaths);
    connect(&tree, &QAbstractItemModel::rowsRemoved, this, forgetPaths);
    connect(&tree, &QAbstractItemModel::modelReset, this, forgetPaths);
    connect(&tree, &QAbstractItemModel::layoutChanged, this, forgetPaths);
    connect(&tree, &QAbstractItemModel::rowsInserted, this, forgetPaths);
}

SearchIndex::~SearchIndex() = default;

void SearchIndex::watch(const QString& path)
{
    m_building.stop();
    m_resumeBuilding = false;
    m_path = path;
    m_log = path.isEmpty() ? nullptr : CatalogChangeLog::watch(path);
    if (m_log) {
        // A commit anywhere tells the results shown, once the command that made it is over.
        m_log->setNotice([self = QPointer<SearchIndex>(this)] {
            QMetaObject::invokeMethod(
                self,
                [self] {
                    if (self)
                        self->heardOfChanges();
                },
                Qt::QueuedConnection);
        });
    }
    catalogReplaced();
}

void SearchIndex::catalogReplaced()
{
    ++m_catalogGeneration;
    m_last.reset();
    m_buildFailure.reset();
    m_readAll = true;
    m_readFrom = kFromStart;
    m_pending.clear();
    if (m_log)
        (void)m_log->take();
    // The new catalog is read in parts as soon as the command that put it in place is over, so that the
    // first search finds it ready.
    QTimer::singleShot(0, this, [this] {
        if (m_readAll && !isBuilding())
            (void)prepare();
    });
}

void SearchIndex::takeChanges()
{
    if (!m_log)
        return;
    CatalogChangeLog::Changes changes = m_log->take();
    if (changes.everything) {
        // Emptied: what a read of the whole table had passed already is gone too.
        m_readAll = true;
        m_readFrom = kFromStart;
        m_pending.clear();
    }
    m_pending.insert(m_pending.end(), changes.rows.begin(), changes.rows.end());
}

bool SearchIndex::prepare()
{
    if (m_path.isEmpty())
        return true;
    if (isBuilding())
        return false;
    // The read in parts failed: the search reads for itself, and tells why when it fails again.
    if (m_buildFailure)
        return true;
    takeChanges();
    if (!m_readAll && m_pending.size() <= kRowsReadAside)
        return true;
    m_buildFailure.reset();
    if (m_commandsHeld)
        m_resumeBuilding = true;
    else
        m_building.start();
    return false;
}

void SearchIndex::setCommandsHeld(bool held)
{
    m_commandsHeld = held;
    if (held && m_building.isActive()) {
        m_building.stop();
        m_resumeBuilding = true;
    } else if (!held && std::exchange(m_resumeBuilding, false)) {
        m_building.start();
    }
}

void SearchIndex::readPart()
{
    QElapsedTimer clock;
    clock.start();
    const auto inTime = [&clock](qint64) {
        return clock.nsecsElapsed() < kPartNanoseconds;
    };
    takeChanges();
    Status read;
    if (m_readAll) {
        if (m_readFrom == kFromStart)
            m_pending.clear();
        read = readAll(inTime);
    } else if (!m_pending.empty()) {
        read = readRows(std::exchange(m_pending, {}), inTime);
    }
    if (!read) {
        m_building.stop();
        m_buildFailure = read.error();
        emit changed();
        return;
    }
    // Rows changed while the table was read are read in the next parts too.
    if (m_readAll || m_pending.size() > kRowsReadAside)
        return;
    m_building.stop();
    updateCategoryPaths();
    emit changed();
}

void SearchIndex::heardOfChanges()
{
    if (m_log)
        m_log->noticeTaken();
    emit changed();
}

bool SearchIndex::isCurrent() const
{
    return !m_readAll && m_pending.empty() && (!m_log || m_log->isEmpty()) &&
           m_categoriesKnown == m_table.categoryCount();
}

Status SearchIndex::refresh(const std::function<bool(qint64)>& step)
{
    if (m_path.isEmpty())
        return {};
    m_building.stop();
    m_resumeBuilding = false;
    m_buildFailure.reset();
    takeChanges();
    Status read;
    bool changedRows = false;
    if (m_readAll) {
        // Rows changed while a read of the whole table was under way are read again after it.
        if (m_readFrom == kFromStart)
            m_pending.clear();
        read = readAll(step);
        changedRows = true;
    }
    if (read && !m_readAll && !m_pending.empty()) {
        read = readRows(std::exchange(m_pending, {}), step);
        changedRows = true;
    }
    const bool pathsChanged = m_categoriesKnown != m_table.categoryCount();
    updateCategoryPaths();
    if (changedRows || pathsChanged)
        emit changed();
    return read;
}

Status SearchIndex::readAll(const std::function<bool(qint64)>& step)
{
    Result<CatalogDatabase> catalog = CatalogDatabase::open(m_path, CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    if (m_readFrom == kFromStart) {
        m_table.clear();
        m_categoriesKnown = 0;
    }
    qint64 read = 0;
    qint64 last = m_readFrom;
    bool stopped = false;
    const Status done = catalog.value().readSearchTexts(
        m_readFrom, std::numeric_limits<qint64>::max(),
        [&](qint64 row, const std::array<QByteArrayView, 5>& texts) {
            m_table.put(row, {texts[0], texts[1], texts[2], texts[3], texts[4]});
            last = row;
            if (++read % kStepRows == 0 && step && !step(read)) {
                stopped = true;
                return false;
            }
            return true;
        });
    if (!done) {
        m_table.clear();
        m_readFrom = kFromStart;
        return done;
    }
    if (stopped) {
        // What is read stays; the next refresh goes on after it.
        m_readFrom = last + 1;
        return {};
    }
    m_readAll = false;
    m_readFrom = kFromStart;
    return {};
}

Status SearchIndex::readRows(std::vector<qint64> rows, const std::function<bool(qint64)>& step)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    Result<CatalogDatabase> catalog = CatalogDatabase::open(m_path, CatalogDatabase::Durability::Scratch);
    if (!catalog) {
        m_pending = std::move(rows);
        return catalog.error();
    }
    qint64 read = 0;
    std::size_t next = 0;
    while (next < rows.size()) {
        // One range for rows close together: an import's rows are read in one pass.
        std::size_t end = next + 1;
        while (end < rows.size() && rows[end] - rows[end - 1] <= kRunGap)
            ++end;
        const qint64 first = rows[next];
        const qint64 last = rows[end - 1];
        std::vector<qint64> seen;
        bool stopped = false;
        const Status done = catalog.value().readSearchTexts(
            first, last, [&](qint64 row, const std::array<QByteArrayView, 5>& texts) {
                m_table.put(row, {texts[0], texts[1], texts[2], texts[3], texts[4]});
                seen.push_back(row);
                if (++read % kStepRows == 0 && step && !step(read)) {
                    stopped = true;
                    return false;
                }
                return true;
            });
        if (!done) {
            m_pending.assign(rows.begin() + std::ptrdiff_t(next), rows.end());
            return done;
        }
        // A changed row the range no longer holds was deleted; a stopped read knows that only of the rows
        // up to the last one it read.
        const qint64 through = stopped ? seen.back() : last;
        std::size_t s = 0;
        for (std::size_t n = next; n < end && rows[n] <= through; ++n) {
            while (s < seen.size() && seen[s] < rows[n])
                ++s;
            if (s >= seen.size() || seen[s] != rows[n])
                m_table.remove(rows[n]);
        }
        if (stopped) {
            m_pending.assign(std::upper_bound(rows.begin() + std::ptrdiff_t(next), rows.end(), through),
                             rows.end());
            return {};
        }
        next = end;
        if (step && next < rows.size() && !step(read)) {
            m_pending.assign(rows.begin() + std::ptrdiff_t(next), rows.end());
            return {};
        }
    }
    return {};
}

void SearchIndex::updateCategoryPaths()
{
    for (qsizetype id = m_categoriesKnown; id < m_table.categoryCount(); ++id) {
        const QModelIndex node = m_tree.indexOfKey(QString::fromUtf8(m_table.categoryKey(id)));
        m_table.setCategoryPath(id, node.isValid() ? SearchQuery::fold(m_tree.pathOf(node)) : QByteArray());
    }
    m_categoriesKnown = m_table.categoryCount();
}

Result<std::vector<qint64>> SearchIndex::find(const SearchQuery& query)
{
    if (Status current = refresh(); !current)
        return current.error();
    // As the user types on, each query narrows the one before: only what that one found is tried.
    const bool narrows =
        m_last.has_value() && m_last->version == m_table.version() &&
        std::all_of(m_last->query.words().cbegin(), m_last->query.words().cend(),
                    [&](const QByteArray& before) {
                        return std::any_of(query.words().cbegin(), query.words().cend(),
                                           [&](const QByteArray& now) { return now.contains(before); });
                    });
    std::vector<std::uint32_t> places;
    std::vector<qint64> found = m_table.find(query, narrows ? &m_last->places : nullptr, &places);
    m_last = LastFind{query, m_table.version(), std::move(places)};
    return found;
}

QString SearchIndex::categoryPathOf(const QString& categoryKey) const
{
    const QModelIndex node = m_tree.indexOfKey(categoryKey);
    return node.isValid() ? m_tree.pathOf(node) : QString();
}

} // namespace quillnest
