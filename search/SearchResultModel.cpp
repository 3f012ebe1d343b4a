#include "search/SearchResultModel.h"

#include "platform/Busy.h"
#include "search/SearchIndex.h"
#include "search/SearchQuery.h"
#include "search/SearchResultOrder.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"

#include <algorithm>
#include <chrono>
#include <future>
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
        // A long command commits in steps, and a long sort reads the index: the results follow once it is
        // over.
        if (m_session.commandsHeld() || m_sorting)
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
    m_cache.forget();
    if (m_sortColumn >= 0 && m_rows.size() > 1) {
        Result<std::vector<quint32>> order = orderOf(nullptr);
        if (order)
            putInOrder(order.value());
        else if (!m_failure)
            m_failure = order.error();
    }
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
    const int column0 = m_sortColumn;
    const Qt::SortOrder order0 = m_sortOrder;
    m_sortColumn = column;
    m_sortOrder = order;
    Result<std::vector<quint32>> sorted = std::vector<quint32>();
    if (m_busy == nullptr || m_rows.size() <= kRowsSortedAsTyped) {
        sorted = orderOf(nullptr);
    } else {
        // Many results: sorted beside the window's thread, which only waits, running its events and
        // showing a progress with Cancel when it lasts. The commands are held meanwhile, and so is the
        // index, whose texts the sort reads.
        const LongCommandHold hold(m_session);
        m_sorting = true;
        std::atomic<bool> cancel = false;
        auto work = std::async(std::launch::async, [this, &cancel] { return orderOf(&cancel); });
        m_busy->start(m_sortTitle, QString(), 0);
        do {
            m_busy->processEvents();
            if (m_busy->wasCanceled())
                cancel = true;
        } while (work.wait_for(std::chrono::milliseconds(kEventsEveryMs)) != std::future_status::ready);
        sorted = work.get();
        m_busy->finish();
        m_sorting = false;
        if (cancel) {
            m_sortColumn = column0;
            m_sortOrder = order0;
            emit searched();
            return;
        }
    }
    if (!sorted) {
        m_failure = sorted.error();
        emit searched();
        return;
    }
    beginResetModel();
    putInOrder(sorted.value());
    endResetModel();
    emit searched();
}

Result<std::vector<quint32>> SearchResultModel::orderOf(const std::atomic<bool>* cancel) const
{
    static constexpr SearchResultOrder::Column kColumns[] = {
        SearchResultOrder::Column::Alias, SearchResultOrder::Column::Category,
        SearchResultOrder::Column::LocalFile, SearchResultOrder::Column::InsertTime};
    SearchResultOrder::Input input;
    input.table = &m_session.search().table();
    input.catalogPath = m_session.ConnString();
    input.column = kColumns[m_sortColumn];
    input.descending = m_sortOrder == Qt::DescendingOrder;
    input.rows = m_rows;
    const std::atomic<bool> never = false;
    return SearchResultOrder::sorted(input, cancel != nullptr ? *cancel : never);
}

void SearchResultModel::putInOrder(const std::vector<quint32>& order)
{
    if (order.size() != m_rows.size())
        return;
    std::vector<qint64> sorted(m_rows.size());
    for (std::size_t n = 0; n < order.size(); ++n)
        sorted[n] = m_rows[order[n]];
    m_rows = std::move(sorted);
    m_cache.forget();
}

} // namespace quillnest
