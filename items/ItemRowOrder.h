#pragma once

#include "platform/Result.h"
#include "storage/CatalogDatabase.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

namespace quillnest {

// The order of a list's rows by one of their texts, worked out apart from the list, so that it can run
// beside the window's thread: the texts read from the catalog through a connection of its own, packed into
// one buffer (never a string per row), and sorted stably as positions into the list.
class ItemRowOrder
{
public:
    struct Input
    {
        // The catalog to read, and the category whose rows the list shows.
        QString catalogPath;
        QString categoryKey;
        CatalogDatabase::ItemText text = CatalogDatabase::ItemText::Alias;
        bool descending = false;
        // The list's rows: rowids at or above 0; below 0, -1 - the place of the row's text in heldTexts.
        std::vector<qint64> rows;
        QStringList heldTexts;
    };

    // The list's positions in their new order. A `cancel` that turns true ends the work soon; what it gave
    // is then of no use.
    static Result<std::vector<quint32>> sorted(const Input& input, const std::atomic<bool>& cancel);
};

} // namespace quillnest
