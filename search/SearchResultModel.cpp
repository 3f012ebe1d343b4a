#include "search/SearchResultModel.h"

#include "search/SearchIndex.h"
#include "search/SearchQuery.h"
#include "startup/CatalogSession.h"

#include <algorithm>
#include <numeric>

namespace quillnest {

SearchResultModel::SearchResultModel(CatalogSession& session, QObject* parent)
    : QAbstractTableModel(parent)
    , m_session(session)
    , m_captions{QStringLiteral("Alias"), QStringLiteral("Category"), QStringLiteral("Full path"),
                 QStringLiteral("Insert time")}
{
    // A change of the catalog, or the index ready at last: the same search again. Not while this model's
    // own search brings the index up to date.
    connect(&session.search(), &SearchIndex::changed, this, [this] {
        if (m_running || m_typed.trimmed().isEmpty())
            return;
        // A long command commits in steps: the results follow once it is over.
        if (m_session.commandsHeld())
            m_stale = true;
        else
            run();
    });
    connect(&session, &CatalogSession::commandsHeldChanged, this, [this](bool held) {
        if (!held && std::exchange(m_stale, false) && !m_typed.trimmed().isEmpty())
            run();
    });
}

void SearchResultModel::search(const QString& typed)
{
    m_typed = typed;
    run();
}

void SearchResultModel::run()
{
    const SearchQuery query(m_typed);
    SearchIndex& index = m_session.search();
    m_failure.reset();
    std::vector<qint64> found;
    if (query.isEmpty()) {
        m_waiting = false;
    } else if (!index.prepare()) {
        // Nothing of a catalog that may be gone stays shown meanwhile.
        m_waiting = true;
        beginResetModel();
        m_rows.clear();
        m_cache.close();
        endResetModel();
        emit searched();
        return;
    } else {
        m_waiting = false;
        m_running = true;
        Result<std::vector<qint64>> matches = index.find(query);
        m_running = false;
        if (matches)
            found = std::move(matches).value();
        else
            m_failure = matches.error();
    }
    beginResetModel();
    m_rows = std::move(found);
    // The file may have been put in place anew since the last search (a load): then it is opened again.
    if (!m_rows.empty() && (!m_cache.isOpen() || m_catalogOpened != index.catalogGeneration())) {
        m_cache.close();
        if (Status opened = m_cache.open(m_session.ConnString()); opened)
            m_catalogOpened = index.catalogGeneration();
        else if (!m_failure)
            m_failure = opened.error();
    }
    // A sort of many results lasts longer than a keystroke may: they come in the catalog's order then,
    // until a header is clicked again.
    if (m_rows.size() > kRowsSortedAsTyped)
        m_sortColumn = -1;
    applySort();
    endResetModel();
    emit searched();
}

void SearchResultModel::setCaptions(const QStringList& captions)
{
    for (int c = 0; c < kColumnCount && c < captions.size(); ++c)
        m_captions[c] = captions.at(c);
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int SearchResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != FileIndexRole &&
        role != CategoryKeyRole)
        return {};
    const ItemRecord* record = m_cache.find(index.row(), m_rows);
    if (record == nullptr)
        return {};
    switch (role) {
    case FileIndexRole:
        return record->FileIndex;
    case CategoryKeyRole:
        return record->TreeviewNode;
    default:
        break;
    }
    switch (index.column()) {
    case AliasColumn:
        return record->DefineName;
    case CategoryColumn:
        return m_session.search().categoryPathOf(record->TreeviewNode);
    case LocalFileColumn:
        return record->LocalFile;
    case InsertTimeColumn:
        return record->InsertTime;
    default:
        return {};
    }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SearchResultModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    m_failure.reset();
    m_sortColumn = column;
    m_sortOrder = order;
    beginResetModel();
    applySort();
    endResetModel();
    emit searched();
}

void SearchResultModel::applySort()
{
    m_cache.forget();
    if (m_sortColumn < 0 || m_rows.size() < 2)
        return;
    // The index keeps the folded texts of three columns; the insert time is read from the catalog.
    std::vector<QByteArray> keys(m_rows.size());
    const SearchTable& table = m_session.search().table();
    if (m_sortColumn == InsertTimeColumn) {
        // One read over the rowids the results span, joined with the results in rowid order: far less
        // than a read of each result by itself.
        std::vector<std::size_t> byRow(m_rows.size());
        std::iota(byRow.begin(), byRow.end(), std::size_t(0));
        std::sort(byRow.begin(), byRow.end(),
                  [this](std::size_t a, std::size_t b) { return m_rows[a] < m_rows[b]; });
        std::size_t next = 0;
        CatalogDatabase* catalog = m_cache.catalog();
        const Status read =
            catalog == nullptr
                ? Status(Error::objectNotSet())
                : catalog->readInsertTimes(m_rows[byRow.front()], m_rows[byRow.back()],
                                           [&](qint64 row, QByteArrayView time) {
                                               while (next < byRow.size() && m_rows[byRow[next]] < row)
                                                   ++next;
                                               if (next < byRow.size() && m_rows[byRow[next]] == row)
                                                   keys[byRow[next++]] = time.toByteArray();
                                               return next < byRow.size();
                                           });
        if (!read)
            m_failure = read.error();
    } else {
        for (std::size_t n = 0; n < m_rows.size(); ++n) {
            const qint64 row = m_rows[n];
            keys[n] = m_sortColumn == AliasColumn      ? table.foldedAlias(row)
                      : m_sortColumn == CategoryColumn ? table.foldedCategoryPath(row)
                                                       : table.foldedPath(row);
        }
    }
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    std::vector<qint64> sorted(m_rows.size());
    for (std::size_t n = 0; n < order.size(); ++n)
        sorted[n] = m_rows[order[n]];
    m_rows = std::move(sorted);
}

} // namespace quillnest
