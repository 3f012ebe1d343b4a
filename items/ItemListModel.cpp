#include "items/ItemListModel.h"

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
    switch (index.column()) {
    case AliasColumn:
        return record.DefineName;
    case FileNameColumn:
        return record.Filename;
    case LocalFileColumn:
        return record.LocalFile;
    case InsertTimeColumn:
        return record.InsertTime;
    case CommentColumn:
        return record.Comment;
    default:
        return {};
    }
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

void ItemListModel::clear()
{
    setItems({});
}

} // namespace quillnest
