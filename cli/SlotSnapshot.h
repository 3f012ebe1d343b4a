#pragma once

#include "cli/CategoryLookup.h"
#include "platform/Result.h"
#include "storage/CatalogDatabase.h"
#include "storage/ItemRecord.h"
#include "storage/TreeRow.h"

#include <QList>
#include <QString>
#include <functional>

namespace quillnest {

// A snapshot slot as a command run from the command line reads it: opened only to read, checked by the
// slot check, and read whole in one read transaction. A save of the running window writes a new file and
// renames it over the slot; what is read here is then the file as it was when it was opened, never part of
// the one and part of the other. Every error names the slot.
class SlotSnapshot
{
public:
    static Result<SlotSnapshot> open(const QString& path);

    const QString& path() const { return m_path; }
    // The tree rows, in ascending "i", as the slot check gives them.
    const QList<TreeRow>& tree() const { return m_tree; }
    const CategoryLookup& categories() const { return m_categories; }
    // For the readers that take a catalog; its reads belong to the snapshot's transaction.
    CatalogDatabase& catalog() { return m_catalog; }

    // Every item, in the catalog's order, stepped row by row; `take` returns false to stop.
    Status forEachItem(const std::function<bool(const ItemRecord& item)>& take);

private:
    SlotSnapshot(QString path, CatalogDatabase catalog, QList<TreeRow> tree);

    QString m_path;
    CatalogDatabase m_catalog;
    QList<TreeRow> m_tree;
    CategoryLookup m_categories;
};

} // namespace quillnest
