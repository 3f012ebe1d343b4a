/*
 * Enters the catalog's batch on construction and leaves it once, through commit() or the
 * destructor.
 */
#include "storage/CatalogBatch.h"

#include "storage/CatalogDatabase.h"

namespace quillnest {

CatalogBatch::CatalogBatch(CatalogDatabase& catalog)
    : m_catalog(&catalog)
{
    m_catalog->enterBatch();
}

CatalogBatch::~CatalogBatch()
{
    (void)commit();
}

Status CatalogBatch::commit()
{
    if (!m_catalog)
        return {};
    // Cleared before leaving, so a later call finds null and does nothing.
    CatalogDatabase* catalog = std::exchange(m_catalog, nullptr);
    return catalog->leaveBatch();
}

} // namespace quillnest
