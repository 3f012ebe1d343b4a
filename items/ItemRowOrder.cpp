#include "items/ItemRowOrder.h"

#include "items/ItemListModel.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace quillnest {

namespace {

struct Key
{
    // The row's text, in the blocks of Texts; null until it is read.
    const char16_t* text = nullptr;
    quint32 length = 0;
    // The row's position in the list.
    quint32 position = 0;
};

// The rows' texts side by side in blocks that never move, in the order they were read, so that a key points
// into them, keys next to each other mostly point next to each other, and a growing buffer is never copied
// (which would need its old and its new size at once).
class Texts
{
public:
    explicit Texts(std::size_t rows)
        : m_has(rows, false)
    {
        m_keys.reserve(rows);
    }
    void put(std::size_t position, const QString& text)
    {
        static const char16_t kEmpty = 0;
        m_has[position] = true;
        Key key{&kEmpty, quint32(text.size()), quint32(position)};
        const std::size_t size = std::size_t(text.size());
        if (size > 0) {
            if (m_free < size) {
                const std::size_t capacity = std::max(kBlockSize, size);
                m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(capacity));
                m_next = m_blocks.back().get();
                m_free = capacity;
            }
            std::copy_n(text.utf16(), size, m_next);
            key.text = m_next;
            m_next += size;
            m_free -= size;
        }
        m_keys.push_back(key);
    }
    bool has(std::size_t position) const { return m_has[position]; }
    static QStringView view(const Key& key) { return QStringView(key.text, qsizetype(key.length)); }
    std::vector<Key>& keys() { return m_keys; }

private:
    static constexpr std::size_t kBlockSize = std::size_t(1) << 19;
    std::vector<Key> m_keys;
    std::vector<bool> m_has;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t* m_next = nullptr;
    std::size_t m_free = 0;
};

// Where each rowid of the list stands in it, for the catalog's rows as they come, in rowid order. The rowids
// of one category mostly lie close together; where they do not, the positions are sorted by rowid instead.
class Positions
{
public:
    static constexpr quint32 kNone = std::numeric_limits<quint32>::max();

    explicit Positions(const std::vector<qint64>& rows)
        : m_rows(rows)
    {
        qint64 lowest = std::numeric_limits<qint64>::max();
        qint64 highest = -1;
        std::size_t count = 0;
        for (const qint64 row : rows) {
            if (row < 0)
                continue;
            lowest = std::min(lowest, row);
            highest = std::max(highest, row);
            ++count;
        }
        if (count == 0)
            return;
        m_lowest = lowest;
        if (quint64(highest - lowest) < kSpread * quint64(count) + kSpread) {
            m_dense.assign(std::size_t(highest - lowest + 1), kNone);
            for (std::size_t n = 0; n < rows.size(); ++n) {
                if (rows[n] >= 0)
                    m_dense[std::size_t(rows[n] - lowest)] = quint32(n);
            }
            return;
        }
        m_sparse.reserve(count);
        for (std::size_t n = 0; n < rows.size(); ++n) {
            if (rows[n] >= 0)
                m_sparse.push_back(quint32(n));
        }
        std::sort(m_sparse.begin(), m_sparse.end(),
                  [&rows](quint32 a, quint32 b) { return rows[a] < rows[b]; });
    }
    // The position of the rowid, for rowids asked for in ascending order; kNone when the list has none.
    quint32 next(qint64 rowid)
    {
        if (!m_dense.empty()) {
            const qint64 at = rowid - m_lowest;
            return at >= 0 && at < qint64(m_dense.size()) ? m_dense[std::size_t(at)] : kNone;
        }
        while (m_next < m_sparse.size() && m_rows[m_sparse[m_next]] < rowid)
            ++m_next;
        return m_next < m_sparse.size() && m_rows[m_sparse[m_next]] == rowid ? m_sparse[m_next++] : kNone;
    }

private:
    // A map from every rowid in the range costs 4 bytes a rowid; up to this many per listed row is worth it.
    static constexpr quint64 kSpread = 4;
    const std::vector<qint64>& m_rows;
    qint64 m_lowest = 0;
    std::vector<quint32> m_dense;
    std::vector<quint32> m_sparse;
    std::size_t m_next = 0;
};

// The column of the record that the text names.
const QString& textOf(const ItemRecord& record, CatalogDatabase::ItemText text)
{
    return ItemListModel::columnText(record, ItemListModel::AliasColumn + int(text));
}

} // namespace

Result<std::vector<quint32>> ItemRowOrder::sorted(const Input& input, const std::atomic<bool>& cancel)
{
    const std::vector<qint64>& rows = input.rows;
    Texts texts(rows.size());
    bool fromCatalog = false;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        if (rows[n] < 0)
            texts.put(n, input.heldTexts.value(qsizetype(-1 - rows[n])));
        else
            fromCatalog = true;
    }
    if (fromCatalog) {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(input.catalogPath, CatalogDatabase::Durability::Scratch);
        if (!catalog)
            return catalog.error();
        {
            Positions positions(rows);
            Status read = catalog.value().readItemTexts(
                input.categoryKey, input.text, [&](qint64 rowid, const QString& text) {
                    if (const quint32 position = positions.next(rowid); position != Positions::kNone)
                        texts.put(position, text);
                    return !cancel.load(std::memory_order_relaxed);
                });
            if (!read)
                return read.error();
        }
        // A listed row that is no longer in the category (moved by a command the list has not heard of)
        // is read by its rowid; one that is gone sorts as an empty text.
        std::vector<qint64> strays;
        std::vector<quint32> strayPositions;
        for (std::size_t n = 0; n < rows.size() && !cancel.load(); ++n) {
            if (!texts.has(n)) {
                strays.push_back(rows[n]);
                strayPositions.push_back(quint32(n));
            }
        }
        if (!strays.empty()) {
            Result<QList<ItemRecord>> records = catalog.value().itemsAtRows(strays);
            if (!records)
                return records.error();
            for (std::size_t n = 0; n < strays.size(); ++n)
                texts.put(strayPositions[n], textOf(records.value().at(qsizetype(n)), input.text));
        }
    }

    // Rows of equal text keep the order they had by their positions. Keys stay in the order their texts were
    // read, next to their texts; a merge sort then needs fewer comparisons than a quick sort among many ties.
    // A cancel makes every comparison say "not before", which ends the sort in a fraction of its time.
    std::vector<Key>& keys = texts.keys();
    const bool descending = input.descending;
    std::stable_sort(keys.begin(), keys.end(), [&cancel, descending](const Key& a, const Key& b) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        const int order = ItemListModel::compareTexts(Texts::view(a), Texts::view(b));
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return a.position < b.position;
    });
    std::vector<quint32> order(keys.size());
    for (std::size_t n = 0; n < keys.size(); ++n)
        order[n] = keys[n].position;
    return order;
}

} // namespace quillnest
