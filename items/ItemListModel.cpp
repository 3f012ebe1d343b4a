#include "items/ItemListModel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillnest {

ItemListModel::ItemListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    m_captions[AliasColumn] = QStringLiteral("Alias");
    m_captions[FileNameColumn] = QStringLiteral("File name");
    m_captions[LocalFileColumn] = QStringLiteral("Local File");
    m_captions[InsertTimeColumn] = QStringLiteral("Insert time");
    m_captions[CommentColumn] = QStringLiteral("Comment");
}

int ItemListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const ItemRecord& record = m_items.at(index.row());
    if (role == FileIndexRole)
        return record.FileIndex;
    if (role == ImageRole)
        return index.column() == IconColumn ? QVariant(kItemImage) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (index.column() < AliasColumn || index.column() > CommentColumn)
        return {};
    return columnText(record, index.column());
}

const QString& ItemListModel::columnText(const ItemRecord& item, int column)
{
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

void ItemListModel::setItems(QList<ItemRecord> items, const QString& categoryKey)
{
    beginResetModel();
    m_items = std::move(items);
    m_listedCategory = categoryKey;
    endResetModel();
}

void ItemListModel::appendItem(const ItemRecord& item)
{
    const int row = int(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(item);
    endInsertRows();
}

int ItemListModel::rowOf(const QString& fileIndex, int hint) const
{
    if (hint >= 0 && hint < m_items.size() && m_items.at(hint).FileIndex == fileIndex)
        return hint;
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).FileIndex == fileIndex)
            return row;
    }
    return -1;
}

void ItemListModel::setItem(int row, const ItemRecord& item)
{
    if (row < 0 || row >= m_items.size())
        return;
    ItemRecord& kept = m_items[row];
    const QString fileIndex = kept.FileIndex;
    kept = item;
    kept.FileIndex = fileIndex;
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void ItemListModel::removeItemRows(QList<int> rows)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int row) { return row < 0 || row >= m_items.size(); }),
               rows.end());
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
            m_items.remove(run->first, run->second - run->first + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    QList<ItemRecord> kept;
    kept.reserve(m_items.size() - rows.size());
    auto next = rows.cbegin();
    for (int row = 0; row < m_items.size(); ++row) {
        if (next != rows.cend() && *next == row) {
            ++next;
            continue;
        }
        kept.append(std::move(m_items[row]));
    }
    m_items = std::move(kept);
    endResetModel();
}

void ItemListModel::sortRows(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount || m_items.size() < 2)
        return;
    // The texts are sorted as views with their rows, not the records: moving a view is a fraction of moving
    // seven strings, and the records then move once each.
    struct Key
    {
        QStringView text;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(m_items.size()));
    for (int row = 0; row < m_items.size(); ++row)
        keys.push_back({columnText(m_items.at(row), column), row});
    if (order == Qt::AscendingOrder)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return compareTexts(a.text, b.text) < 0; });
    else
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return compareTexts(b.text, a.text) < 0; });
    bool moved = false;
    for (std::size_t i = 0; i < keys.size() && !moved; ++i)
        moved = keys[i].row != int(i);
    if (!moved)
        return;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(keys.size());
    QList<ItemRecord> sorted;
    sorted.reserve(m_items.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        newRowOf[std::size_t(keys[i].row)] = int(i);
        sorted.append(std::move(m_items[keys[i].row]));
    }
    m_items = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf[std::size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ItemListModel::clear()
{
    setItems({});
}

} // namespace quillnest
