#include "commands/ItemSearch.h"

#include "items/ItemListModel.h"
#include "tree/CategoryTreeModel.h"

namespace quillnest {

namespace {

// The texts the list shows in its columns, read without going through QVariant for every row.
const QString& columnText(const ItemRecord& item, int column)
{
    switch (column) {
    case ItemListModel::AliasColumn:
        return item.DefineName;
    case ItemListModel::FileNameColumn:
        return item.Filename;
    case ItemListModel::LocalFileColumn:
        return item.LocalFile;
    case ItemListModel::InsertTimeColumn:
        return item.InsertTime;
    default: // the comment column; findInItems has checked the range
        return item.Comment;
    }
}

} // namespace

int ItemSearch::findInItems(const ItemListModel& items, const QString& text, int entry, int selectedRow)
{
    const int column = entry + 1;
    if (column <= ItemListModel::IconColumn || column >= ItemListModel::kColumnCount)
        return -1;
    const QString wanted = text.trimmed();
    const int count = items.rowCount();
    for (int row = selectedRow < 0 ? 0 : selectedRow + 1; row < count; ++row) {
        if (columnText(items.item(row), column).contains(wanted, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

QModelIndex ItemSearch::findInCategories(const CategoryTreeModel& tree, const QString& text,
                                         const QModelIndex& selectedNode)
{
    const QList<QModelIndex> nodes = tree.nodesInCollectionOrder();
    const qsizetype start = selectedNode.isValid() ? nodes.indexOf(selectedNode) + 1 : 0;
    for (qsizetype i = start; i < nodes.size(); ++i) {
        if (tree.textOf(nodes.at(i)).contains(text, Qt::CaseInsensitive))
            return nodes.at(i);
    }
    return {};
}

} // namespace quillnest
