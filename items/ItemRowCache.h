#pragma once

#include "platform/Result.h"
#include "storage/CatalogDatabase.h"
#include "storage/ItemRecord.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace quillnest {

// The few pages of list rows whose texts were read last, and the catalog connection they are read through.
// A view paints a screen of rows many times over and a command walks its rows in order, so a page of rows
// around the one asked for is read at once, in one read transaction that ends before the call returns, and
// a handful of pages is all that is kept.
class ItemRowCache
{
public:
    static constexpr qsizetype kPageRows = 128;
    static constexpr int kPages = 8;

    // Reads from this catalog file from now on, through a connection of its own; nothing kept stays.
    Status open(const QString& path);
    void close();
    bool isOpen() const { return m_catalog.has_value(); }
    CatalogDatabase* catalog() { return m_catalog ? &*m_catalog : nullptr; }

    // The record at `position` of the list whose rowids are `rows`, read with its page when it is not kept;
    // null when the catalog cannot be read now. A position whose row is no rowid reads as an empty record.
    const ItemRecord* find(qsizetype position, const std::vector<qint64>& rows);
    // The kept record at `position`, or null: what a row's new texts replace.
    ItemRecord* kept(qsizetype position);
    // Nothing kept stays, as after the rows moved.
    void forget() { m_pages.clear(); }

private:
    struct Page
    {
        qsizetype first = 0;
        QList<ItemRecord> records;
        quint64 used = 0;
    };
    Page* pageOf(qsizetype position);

    std::optional<CatalogDatabase> m_catalog;
    std::vector<Page> m_pages;
    quint64 m_uses = 0;
};

} // namespace quillnest
