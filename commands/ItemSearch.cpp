#include "commands/ItemSearch.h"

#include "items/ItemListModel.h"
#include "platform/Busy.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "tree/CategoryTreeModel.h"

#include <QScopeGuard>
#include <algorithm>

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

// A scan over this many rows reads enough of the catalog to need the window answering meanwhile; it asks
// whether events are due after every slice.
constexpr int kProgressFrom = 20000;
constexpr int kSliceRows = 1000;

} // namespace

int ItemSearch::findInItems(const ItemListModel& items, const QString& text, int entry, int selectedRow)
{
    return scan(items, text, entry, selectedRow, nullptr).row;
}

ItemSearch::Found ItemSearch::findInList(CatalogSession& session, const QString& text, int entry,
                                         int selectedRow, Busy* busy, const QString& title)
{
    const int from = selectedRow < 0 ? 0 : selectedRow + 1;
    if (busy == nullptr || session.items().rowCount() - from < kProgressFrom)
        return scan(session.items(), text, entry, selectedRow, nullptr);
    // The window's events run while the list is read: nothing may change its rows meanwhile.
    LongCommandHold hold(session);
    busy->start(title, QString(), session.items().rowCount() - from);
    const auto finish = qScopeGuard([busy] { busy->finish(); });
    return scan(session.items(), text, entry, selectedRow, busy);
}

ItemSearch::Found ItemSearch::scan(const ItemListModel& items, const QString& text, int entry,
                                   int selectedRow, Busy* busy)
{
    const int column = entry + 1;
    if (column <= ItemListModel::IconColumn || column >= ItemListModel::kColumnCount)
        return {};
    const QString wanted = text.trimmed();
    const int count = items.rowCount();
    const int from = selectedRow < 0 ? 0 : selectedRow + 1;
    for (int slice = from; slice < count; slice += kSliceRows) {
        if (busy != nullptr && slice > from && busy->eventsDue()) {
            busy->setValue(slice - from);
            busy->processEvents();
            if (busy->wasCanceled())
                return {-1, true};
        }
        const int end = std::min(count, slice + kSliceRows);
        for (int row = slice; row < end; ++row) {
            if (columnText(items.item(row), column).contains(wanted, Qt::CaseInsensitive))
                return {row, false};
        }
    }
    return {};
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
