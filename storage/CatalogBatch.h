#pragma once

#include "platform/Result.h"

namespace quillnest {

class CatalogDatabase;

// Runs the catalog's statements in one transaction for the life of the object: a long batch (a folder
// import, the tree save, a category delete) is then one write to disk instead of one per statement.
//
// The end of the batch commits, also after a failed statement, so what ran before a failure stays in
// effect exactly as without the batch; except after a full disk, an I/O error or a lack of memory, when
// SQLite has rolled back the whole transaction (CatalogDatabase::batchLost) and the commit fails with that
// error: then nothing of the batch is in the file. A batch inside another, or a second one beside it,
// joins the transaction that is open; the last one to end commits. When the transaction cannot begin, the
// statements take effect one by one, as without a batch.
class CatalogBatch
{
public:
    [[nodiscard]] explicit CatalogBatch(CatalogDatabase& catalog);
    ~CatalogBatch();
    CatalogBatch(const CatalogBatch&) = delete;
    CatalogBatch& operator=(const CatalogBatch&) = delete;

    // Ends this batch now. When it is the last one, commits and says whether the statements reached the
    // file, which the destructor cannot; otherwise succeeds at once. Later calls do nothing.
    Status commit();

private:
    CatalogDatabase* m_catalog;
};

} // namespace quillnest
