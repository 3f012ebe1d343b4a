/*
 * Builds one sort key per result and stable-sorts the results' positions by it, leaving the rowids
 * untouched. Folded texts come from the search table, insert times from a pass over the catalog
 * that is merged with the results by rowid. Keys compare byte by byte.
 */
#include "search/SearchResultOrder.h"

#include "search/SearchTable.h"
#include "storage/CatalogDatabase.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace quillnest {

namespace {

// The insert time of each result, read in one pass over the rowids the results span.
Status readInsertTimes(const SearchResultOrder::Input& input, std::vector<QByteArray>& keys,
                       const std::atomic<bool>& cancel)
{
    const std::vector<qint64>& rows = input.rows;
    // Positions ordered by rowid, so that one forward pass can fill the keys: rows 30, 10, 20 give
    // 1, 2, 0. The list must not be empty, as front() and back() are taken below; sorted() returns
    // earlier for fewer than two rows.
    std::vector<quint32> byRow(rows.size());
    std::iota(byRow.begin(), byRow.end(), quint32(0));
    std::sort(byRow.begin(), byRow.end(), [&rows](quint32 a, quint32 b) { return rows[a] < rows[b]; });
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(input.catalogPath, CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    std::size_t next = 0;
    std::size_t read = 0;
    return catalog.value().readInsertTimes(
        rows[byRow.front()], rows[byRow.back()], [&](qint64 row, QByteArrayView time) {
            // Relies on rowids arriving in ascending order. A result the pass steps over without
            // meeting it keeps an empty key.
            while (next < byRow.size() && rows[byRow[next]] < row)
                ++next;
            if (next < byRow.size() && rows[byRow[next]] == row)
                keys[byRow[next++]] = time.toByteArray();
            // False ends the pass: after the last result, or on a cancel, which is looked at once
            // per 4096 rows.
            return next < byRow.size() && (++read % 4096 != 0 || !cancel.load());
        });
}

} // namespace

Result<std::vector<quint32>> SearchResultOrder::sorted(const Input& input, const std::atomic<bool>& cancel)
{
    const std::vector<qint64>& rows = input.rows;
    std::vector<quint32> order(rows.size());
    std::iota(order.begin(), order.end(), quint32(0));
    if (rows.size() < 2)
        return order;
    std::vector<QByteArray> keys(rows.size());
    if (input.column == Column::InsertTime) {
        if (Status read = readInsertTimes(input, keys, cancel); !read)
            return read.error();
    } else {
        for (std::size_t n = 0; n < rows.size() && !(n % 4096 == 0 && cancel.load()); ++n) {
            keys[n] = input.column == Column::Alias      ? input.table->foldedAlias(rows[n])
                      : input.column == Column::Category ? input.table->foldedCategoryPath(rows[n])
                                                         : input.table->foldedPath(rows[n]);
        }
    }
    // The keys may be only partly filled here, so the positions go back unsorted.
    if (cancel)
        return order;
    const bool descending = input.descending;
    // Descending swaps the operands instead of negating the test, so equal keys still compare as
    // "not less" and keep their order.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    return order;
}

} // namespace quillnest
