/*
 * Serves a table view with the rows of one category, keeping one number per row in m_rows: from 0
 * up it leads through m_cache to the catalog, below 0 to a record in m_held. showCategory reads
 * the first rowids, then a timer calls readListing until m_listing is empty. While m_listing is
 * set, m_rows is shorter than rowCount says, so methods that work on m_rows call finishListing
 * first, or stopListing when they replace the rows. Texts reach the view through data and
 * recordAt. Removing and sorting rows make m_cache forget its records, as it is asked by row
 * number.
 */
#include "items/ItemListModel.h"

#include "items/ItemRowOrder.h"
#include "platform/Busy.h"
#include "platform/FreedMemory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace quillnest {

ItemListModel::ItemListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // The icon column gets no caption here, so its header text stays an empty string.
    m_captions[AliasColumn] = QStringLiteral("Alias");
    m_captions[FileNameColumn] = QStringLiteral("File name");
    m_captions[LocalFileColumn] = QStringLiteral("Local File");
    m_captions[InsertTimeColumn] = QStringLiteral("Insert time");
    m_captions[CommentColumn] = QStringLiteral("Comment");
    // Each shot reads one part and starts the timer again only while m_listing is still set, so
    // the event loop runs between parts and the chain ends by itself.
    m_listingTimer.setSingleShot(true);
    m_listingTimer.setInterval(0);
    connect(&m_listingTimer, &QTimer::timeout, this, [this] {
        if (!m_listing)
            return;
        // A catalog busy with a command's commit is read a little later.
        if (!readListing(kRowsPerRead))
            m_listingTimer.start(kEventsEveryMs);
        else if (m_listing)
            m_listingTimer.start(0);
    });
}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex& parent) const
{
    // The view asks for an index of every row when it lays the list out: no virtual calls for the checks.
    if (parent.isValid() || row < 0 || column < 0 || column >= kColumnCount || row >= rowCount())
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return Qt::NoItemFlags;
    // ItemNeverHasChildren spares the view from asking each row whether it has any.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // During a listing this is the counted length, not the length of m_rows, so the view lays out
    // its full height at once and may ask for rows whose rowids are still to be read.
    return int(m_listing ? m_listing->count : qsizetype(m_rows.size()));
}

// Appends the next part to m_rows. The caller makes sure that m_listing is set; it may be empty on
// return, so it has to be tested again before it is used.
bool ItemListModel::readListing(qint64 limit) const
{
    const qsizetype read = qsizetype(m_rows.size());
    // Asks for no more than is left of the count: with 100000 rows counted and 1024 read at first,
    // the timer's parts are 65536 rows and then 33440.
    const qint64 wanted = std::min<qint64>(limit, m_listing->count - read);
    // Rowids come in rising order during a listing, so the next part starts one above the last one
    // read. With nothing read yet it starts at the lowest possible number.
    const qint64 first = m_rows.empty() ? std::numeric_limits<qint64>::min() : m_rows.back() + 1;
    CatalogDatabase* catalog = m_cache.catalog();
    if (catalog == nullptr ||
        !catalog->itemRowsOfCategory(m_listedCategory, first, m_listing->last, wanted, m_rows))
        return false;
    const qsizetype got = qsizetype(m_rows.size()) - read;
    if (got < wanted) {
        // Rows gone from the catalog since the count: the list keeps its length and they read as nothing.
        m_rows.resize(std::size_t(m_listing->count), kGoneRow);
    }
    // From here rowCount answers from m_rows, which has just reached the counted length, so the
    // view sees no change and needs no signal.
    if (qsizetype(m_rows.size()) >= m_listing->count)
        m_listing.reset();
    return true;
}

// Asks for the whole count, which readListing cuts down to what is left. Whether or not the
// catalog answers, m_rows ends as long as rowCount said, so a row number checked against rowCount
// is then a valid place in m_rows.
void ItemListModel::finishListing() const
{
    if (!m_listing)
        return;
    if (!readListing(m_listing->count) && m_listing) {
        // The catalog cannot be read now: the rows not read stay in the list and read as nothing.
        m_rows.resize(std::size_t(m_listing->count), kGoneRow);
        m_listing.reset();
    }
}

// Comes before m_rows is replaced: m_listing describes the old rows, and a later part would
// otherwise be appended to the new ones.
void ItemListModel::stopListing()
{
    m_listingTimer.stop();
    m_listing.reset();
}

int ItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

// Gives null for a row out of range or one the cache cannot give. The record stays owned by m_held
// or the cache, so callers copy what they need before the list changes or other rows are read.
const ItemRecord* ItemListModel::recordAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (std::size_t(row) >= m_rows.size())
        finishListing();
    const qint64 entry = m_rows[std::size_t(row)];
    if (entry < 0)
        return &m_held.at(placeOfHeld(entry));
    return m_cache.find(row, m_rows);
}

ItemRecord ItemListModel::item(int row) const
{
    const ItemRecord* record = recordAt(row);
    return record ? *record : ItemRecord{};
}

// The result has one record for each requested row, empty until filled, and the catalog is asked
// once for all its rows together. For rows 5, -1 and 2 from the catalog, places holds 0 and 2, and
// the record at position 1 stays empty.
QList<ItemRecord> ItemListModel::items(const QList<int>& rows) const
{
    finishListing();
    QList<ItemRecord> result(rows.size());
    std::vector<qint64> wanted;
    std::vector<qsizetype> places;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const int row = rows.at(n);
        if (row < 0 || std::size_t(row) >= m_rows.size())
            continue;
        const qint64 entry = m_rows[std::size_t(row)];
        if (entry < 0) {
            result[n] = m_held.at(placeOfHeld(entry));
        } else {
            wanted.push_back(entry);
            places.push_back(n);
        }
    }
    if (wanted.empty() || m_cache.catalog() == nullptr)
        return result;
    Result<QList<ItemRecord>> read = m_cache.catalog()->itemsAtRows(wanted);
    if (read) {
        // The records are matched by position: the n-th one read belongs to the n-th rowid in
        // wanted.
        for (std::size_t n = 0; n < places.size(); ++n)
            result[places[n]] = std::move(read.value()[qsizetype(n)]);
    }
    return result;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The picture is the same for every row, so it is answered before recordAt could cause a read
    // from the catalog. The role and column checks below come first for the same reason.
    if (role == ImageRole)
        return index.column() == IconColumn ? QVariant(kItemImage) : QVariant();
    if (role != FileIndexRole && role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (role != FileIndexRole && (index.column() < AliasColumn || index.column() > CommentColumn))
        return {};
    const ItemRecord* record = recordAt(index.row());
    if (record == nullptr)
        return {};
    if (role == FileIndexRole)
        return record->FileIndex;
    return columnText(*record, index.column());
}

const QString& ItemListModel::columnText(const ItemRecord& item, int column)
{
    // Returned by reference, so it has to outlive the call.
    static const QString none;
    switch (column) {
    case AliasColumn:
        return item.DefineName;
    case FileNameColumn:
        return item.Filename;
    case LocalFileColumn:
        return item.LocalFile;
    case InsertTimeColumn:
        return item.InsertTime;
    case CommentColumn:
        return item.Comment;
    default:
        return none;
    }
}

int ItemListModel::compareTexts(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_captions[section];
    return {};
}

bool ItemListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_captions[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Result<qsizetype> ItemListModel::showCategory(const QString& catalogPath, const QString& categoryKey)
{
    // Everything that can fail works on this local reader and a local list. The model is touched
    // only after the last of these reads, which is what leaves the old list whole on an error.
    ItemRowCache reader;
    if (Status opened = reader.open(catalogPath); !opened)
        return opened.error();
    Result<CatalogDatabase::CategoryRows> counted = reader.catalog()->categoryRows(categoryKey);
    if (!counted)
        return counted.error();
    std::vector<qint64> rows;
    rows.reserve(std::size_t(counted.value().count));
    if (Status read = reader.catalog()->itemRowsOfCategory(categoryKey, std::numeric_limits<qint64>::min(),
                                                           counted.value().last, kRowsFirstRead, rows);
        !read)
        return read.error();
    beginResetModel();
    stopListing();
    m_rows = std::move(rows);
    m_held.clear();
    m_cache = std::move(reader);
    m_catalogPath = catalogPath;
    m_listedCategory = categoryKey;
    // The rows read are the first of the ones counted: the rest, up to the highest rowid counted, follow.
    // Rows the category gains meanwhile have higher rowids, and come to the list as its commands add them.
    if (qsizetype(m_rows.size()) < counted.value().count) {
        // Set before endResetModel, so that views asking for the row count during the reset
        // already get the full length.
        m_listing = Listing{qsizetype(counted.value().count), counted.value().last};
        m_listingTimer.start(0);
    }
    endResetModel();
    return qsizetype(counted.value().count);
}

void ItemListModel::setItems(QList<ItemRecord> items, const QString& categoryKey)
{
    beginResetModel();
    stopListing();
    m_held = std::move(items);
    m_rows.resize(std::size_t(m_held.size()));
    // Three records give the entries -1, -2 and -3, which placeOfHeld turns back into places 0, 1
    // and 2.
    for (qsizetype n = 0; n < m_held.size(); ++n)
        m_rows[std::size_t(n)] = heldRow(n);
    m_cache.close();
    m_catalogPath.clear();
    m_listedCategory = categoryKey;
    endResetModel();
}

void ItemListModel::appendItem(const ItemRecord& item)
{
    // The new row has to follow the last counted one, and its number is taken from the length of
    // m_rows, which is right only once the listing is complete.
    finishListing();
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_held.append(item);
    // The entry depends on the place in m_held, not on the row: after five rows of which two are
    // held, the new row is 5 and its entry -3.
    m_rows.push_back(heldRow(m_held.size() - 1));
    endInsertRows();
}

int ItemListModel::rowOf(const QString& fileIndex, int hint) const
{
    finishListing();
    if (hint >= 0 && std::size_t(hint) < m_rows.size()) {
        const ItemRecord* record = recordAt(hint);
        if (record != nullptr && record->FileIndex == fileIndex)
            return hint;
    }
    // The catalog finds the item's rowid by its unique index; the list then looks for a number, not a text.
    std::optional<qint64> wanted;
    // Held items come first, as the catalog may not know them yet. A removed row's record stays in
    // m_held, so a match here still needs the search of m_rows below, which then gives -1.
    for (qsizetype place = 0; place < m_held.size() && !wanted; ++place) {
        if (m_held.at(place).FileIndex == fileIndex)
            wanted = heldRow(place);
    }
    if (!wanted && m_cache.catalog() != nullptr) {
        Result<qint64> found = m_cache.catalog()->rowOfItem(fileIndex);
        if (found && found.value() >= 0)
            wanted = found.value();
    }
    if (!wanted)
        return -1;
    const auto at = std::find(m_rows.cbegin(), m_rows.cend(), *wanted);
    return at == m_rows.cend() ? -1 : int(at - m_rows.cbegin());
}

qint64 ItemListModel::listedAt(int row) const
{
    finishListing();
    // A row out of range gives the entry after the last held one, which no row carries at that
    // moment: with two records held it is -3.
    return row >= 0 && std::size_t(row) < m_rows.size() ? m_rows[std::size_t(row)] : heldRow(m_held.size());
}

int ItemListModel::rowOfListed(qint64 listed, int hint) const
{
    finishListing();
    if (hint >= 0 && std::size_t(hint) < m_rows.size() && m_rows[std::size_t(hint)] == listed)
        return hint;
    const auto at = std::find(m_rows.cbegin(), m_rows.cend(), listed);
    return at == m_rows.cend() ? -1 : int(at - m_rows.cbegin());
}

void ItemListModel::setItem(int row, const ItemRecord& item)
{
    finishListing();
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    const qint64 entry = m_rows[std::size_t(row)];
    // A null pointer means that the cache holds no record of this row, so there is nothing to
    // bring up to date. The view is told in either case.
    ItemRecord* kept = entry < 0 ? &m_held[placeOfHeld(entry)] : m_cache.kept(row);
    if (kept != nullptr) {
        // Copied before the assignment overwrites it, then put back, so a different identifier in
        // the new record has no effect.
        const QString fileIndex = kept->FileIndex;
        *kept = item;
        kept->FileIndex = fileIndex;
    }
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void ItemListModel::removeItemRows(QList<int> rows)
{
    finishListing();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int row) { return row < 0 || std::size_t(row) >= m_rows.size(); }),
               rows.end());
    // Sorting and dropping duplicates lets neighbours join into runs. Rows 7, 3, 4, 3 and -1
    // become 3, 4 and 7, which are the runs 3 to 4 and 7 to 7; 7 leaves first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    // Contiguous runs, last first, so each removal leaves the rows still to go where they were.
    QList<std::pair<int, int>> runs;
    for (int row : std::as_const(rows)) {
        if (!runs.isEmpty() && runs.last().second + 1 == row)
            runs.last().second = row;
        else
            runs.append({row, row});
    }
    if (runs.size() <= kRunsRemovedOneByOne) {
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            beginRemoveRows({}, run->first, run->second);
            // Only the entry goes; the record in m_held stays, since erasing it would shift the
            // places that other negative entries stand for.
            m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
            // Views read rows while they hear of the removal: what they read before it is forgotten after.
            m_cache.forget();
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    std::size_t kept = 0;
    auto next = rows.cbegin();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (next != rows.cend() && std::size_t(*next) == row) {
            ++next;
            continue;
        }
        // Closes the gaps in place. kept is never ahead of row, so no entry is overwritten before
        // it has been read.
        m_rows[kept++] = m_rows[row];
    }
    m_rows.resize(kept);
    m_cache.forget();
    endResetModel();
}

Result<bool> ItemListModel::sortRows(int column, Qt::SortOrder order, Busy* busy, const QString& title,
                                     std::vector<int>* newRows)
{
    if (newRows != nullptr)
        newRows->clear();
    finishListing();
    if (column < AliasColumn || column > CommentColumn || m_rows.size() < 2)
        return true;
    ItemRowOrder::Input input;
    input.catalogPath = m_catalogPath;
    input.categoryKey = m_listedCategory;
    // Alias becomes 0 and Comment 4, so the order of the text columns here has to match that of
    // CatalogDatabase::ItemText.
    input.text = CatalogDatabase::ItemText(column - AliasColumn);
    input.descending = order == Qt::DescendingOrder;
    input.rows = m_rows;
    // Texts are added for every held record, also those whose rows were removed, so that a text's
    // position equals the place its negative entry stands for.
    for (const ItemRecord& held : std::as_const(m_held))
        input.heldTexts.append(columnText(held, column));

    // Atomic because the window's thread sets it while the sorting thread reads it. The task holds
    // references to it and to input, so both must live until work.get() has returned.
    std::atomic<bool> cancel = false;
    Result<std::vector<quint32>> sorted = std::vector<quint32>();
    if (busy == nullptr) {
        sorted = ItemRowOrder::sorted(input, cancel);
    } else {
        // The window's thread only waits here, running its events between short waits. The progress shows
        // only when the sort lasts.
        auto work =
            std::async(std::launch::async, [&input, &cancel] { return ItemRowOrder::sorted(input, cancel); });
        busy->start(title, QString(), 0);
        do {
            busy->processEvents();
            if (busy->wasCanceled())
                cancel = true;
        } while (work.wait_for(std::chrono::milliseconds(kEventsEveryMs)) != std::future_status::ready);
        sorted = work.get();
        busy->finish();
    }
    // Tested before the result, so a cancelled sort changes nothing, even if it had finished or
    // failed by then.
    if (cancel)
        return false;
    if (!sorted)
        return sorted.error();
    applyOrder(sorted.value(), newRows);
    return true;
}

// order gives, for each new row, the old row that moves there; newRowOf is its inverse. With order
// 2, 0, 1 the entries 10, 20, 30 become 30, 10, 20, and newRowOf is 1, 2, 0. An order of another
// length than the list is not applied.
void ItemListModel::applyOrder(const std::vector<quint32>& order, std::vector<int>* newRows)
{
    bool moved = false;
    for (std::size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != quint32(i);
    if (!moved || order.size() != m_rows.size())
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    std::vector<qint64> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newRowOf[order[i]] = int(i);
        sorted[i] = m_rows[order[i]];
    }
    m_rows = std::move(sorted);
    m_cache.forget();
    // Taken after layoutAboutToBeChanged, since views may store further persistent indexes while
    // they handle that signal. They must be moved before layoutChanged, when views use them again.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf[std::size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
    // Moved out only now, as the loop above still needs it.
    if (newRows != nullptr)
        *newRows = std::move(newRowOf);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The sort's texts and keys, the old order, and what views kept of every row until they lay the list
    // out again on the next turn of the event loop, are freed in many pieces that the allocator would
    // otherwise keep: a million rows' worth the list no longer holds.
    QTimer::singleShot(0, this, [] { FreedMemory::returnToSystem(); });
}

void ItemListModel::clear()
{
    // The default key is empty, so this also unsets the listed category, closes the cache and
    // stops a listing under way.
    setItems({});
}

} // namespace quillnest
