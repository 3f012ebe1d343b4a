#pragma once

#include "items/ItemListModel.h"

#include <QList>

namespace quillnest::test {

// Every row's texts as the list shows them, in the list's order.
inline QList<ItemRecord> listedItems(const ItemListModel& list)
{
    QList<ItemRecord> rows;
    for (int row = 0; row < list.rowCount(); ++row)
        rows.append(list.item(row));
    return rows;
}

} // namespace quillnest::test
