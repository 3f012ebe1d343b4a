#include "cli/SlotSnapshot.h"

namespace quillnest {

SlotSnapshot::SlotSnapshot(QString path, CatalogDatabase catalog, QList<TreeRow> tree)
    : m_path(std::move(path))
    , m_catalog(std::move(catalog))
    , m_tree(std::move(tree))
    , m_categories(m_tree)
{}

Result<SlotSnapshot> SlotSnapshot::open(const QString& path)
{
    Result<CatalogDatabase> catalog = CatalogDatabase::openSnapshot(path);
    if (!catalog)
        return catalog.error().withPath(path);
    // The check reads inside the snapshot's transaction, so the file it passes is the file that is read.
    Result<QList<TreeRow>> tree = catalog.value().checkAsSlot();
    if (!tree)
        return tree.error().withPath(path);
    return SlotSnapshot(path, std::move(catalog).value(), std::move(tree).value());
}

Status SlotSnapshot::forEachItem(const std::function<bool(const ItemRecord& item)>& take)
{
    if (Status read = m_catalog.forEachItem(take); !read)
        return read.error().withPath(m_path);
    return {};
}

} // namespace quillnest
