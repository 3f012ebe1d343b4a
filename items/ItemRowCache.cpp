/*
 * Serves list rows from up to eight pages of 128 records, reading a whole page through its own
 * catalog connection when a row is not kept. A use counter stamps each page on every hit or read,
 * and the page with the lowest stamp gives way when all are taken. Pages are known by list
 * position, not by rowid, so they must be forgotten whenever the rows change places.
 */
#include "items/ItemRowCache.h"

#include <algorithm>

namespace quillnest {

Status ItemRowCache::open(const QString& path)
{
    // Closed first, so a failed open leaves no connection and no rows of the former file.
    close();
    Result<CatalogDatabase> opened = CatalogDatabase::open(path, CatalogDatabase::Durability::Scratch);
    if (!opened)
        return opened.error();
    m_catalog.emplace(std::move(opened).value());
    return {};
}

void ItemRowCache::close()
{
    m_pages.clear();
    m_catalog.reset();
}

ItemRowCache::Page* ItemRowCache::pageOf(qsizetype position)
{
    const qsizetype first = position - position % kPageRows;
    for (Page& page : m_pages) {
        // Position 300 lies in the page starting at 256, at offset 44. A page read while the list
        // was shorter may end before that offset, and then counts as a miss.
        if (page.first == first && position - first < page.records.size()) {
            page.used = ++m_uses;
            return &page;
        }
    }
    return nullptr;
}

const ItemRecord* ItemRowCache::find(qsizetype position, const std::vector<qint64>& rows)
{
    if (position < 0 || std::size_t(position) >= rows.size())
        return nullptr;
    if (Page* page = pageOf(position))
        return &page->records.at(position - page->first);
    if (!m_catalog)
        return nullptr;
    const qsizetype first = position - position % kPageRows;
    const qsizetype end = std::min(first + kPageRows, qsizetype(rows.size()));
    const std::vector<qint64> wanted(rows.begin() + first, rows.begin() + end);
    Result<QList<ItemRecord>> records = m_catalog->itemsAtRows(wanted);
    // A file busy with a command's commit is read again at the next look.
    if (!records)
        return nullptr;
    // A page is chosen only after the read succeeded, so a failed read pushes nothing out.
    Page* page = nullptr;
    if (int(m_pages.size()) < kPages) {
        page = &m_pages.emplace_back();
    } else {
        page = &*std::min_element(m_pages.begin(), m_pages.end(),
                                  [](const Page& a, const Page& b) { return a.used < b.used; });
    }
    page->first = first;
    page->records = std::move(records).value();
    page->used = ++m_uses;
    // Points into the page, so it must not be held across another find, which may reuse or
    // relocate that page.
    return &page->records.at(position - first);
}

ItemRecord* ItemRowCache::kept(qsizetype position)
{
    Page* page = pageOf(position);
    return page ? &page->records[position - page->first] : nullptr;
}

} // namespace quillnest
