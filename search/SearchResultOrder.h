#pragma once

#include "platform/Result.h"

#include <QString>
#include <atomic>
#include <vector>

namespace quillnest {

class SearchTable;

// The order of search results by one of their columns, worked out apart from the results, so that a long
// one can run beside the window's thread: alias, full path and category path as the index keeps them,
// folded, and the insert time read from the catalog through a connection of its own, in one pass over the
// rowids the results span. Rows of equal text keep their order.
//
// The index must not change meanwhile: the caller holds the session's commands, which holds its reads.
class SearchResultOrder
{
public:
    enum class Column
    {
        Alias,
        Category,
        LocalFile,
        InsertTime
    };
    struct Input
    {
        const SearchTable* table = nullptr;
        QString catalogPath;
        Column column = Column::Alias;
        bool descending = false;
        // The results' rowids, in the order they are shown.
        std::vector<qint64> rows;
    };

    // The results' positions in their new order. A `cancel` that turns true ends the work soon; what it
    // gave is then of no use.
    static Result<std::vector<quint32>> sorted(const Input& input, const std::atomic<bool>& cancel);
};

} // namespace quillnest
