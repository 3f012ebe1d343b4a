/*
 * Walks the identifiers in order, moving one row for each, inside a batch that is opened when the
 * next move needs it and committed every 4000 moves. The count the caller gets rises only when a
 * commit succeeds, so it never includes rows of a lost batch. A cancel or a failed move leaves the
 * loop for one last commit, which keeps the moves made since the previous one.
 */
#include "items/ItemMoves.h"

#include "platform/Busy.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <optional>

namespace quillnest {

ItemMoves::Outcome ItemMoves::toCategory(CatalogDatabase& catalog, const QStringList& fileIndexes,
                                         const QString& targetKey, Busy* busy, qsizetype progressFrom)
{
    Outcome outcome;
    qsizetype moved = 0;
    std::optional<CatalogBatch> batch;
    const auto commit = [&]() -> Status {
        if (!batch)
            return {};
        const Status done = batch->commit();
        batch.reset();
        // Without the commit nothing of its steps reached the catalog.
        if (done)
            outcome.moved = moved;
        return done;
    };

    for (const QString& fileIndex : fileIndexes) {
        // With 4500 identifiers this holds at 1000, 2000, 3000 and 4000 moved; only 4000 commits,
        // and the commit after the loop takes the last 500.
        if (moved > 0 && moved % kStepRows == 0) {
            if ((moved / kStepRows) % kStepsPerCommit == 0) {
                if (outcome.failure = commit(); !outcome.failure)
                    return outcome;
            }
            if (busy != nullptr) {
                busy->setValue(int(progressFrom + moved));
                busy->processEvents();
                if (busy->wasCanceled())
                    break;
            }
        }
        // Opened here, not after a commit, so a cancel at a commit point or an empty list leaves
        // no batch open.
        if (!batch)
            batch.emplace(catalog);
        outcome.failure = catalog.moveItem(fileIndex, targetKey);
        if (!outcome.failure)
            break;
        ++moved;
    }
    // A statement that cost the transaction fails the commit too: the first failure is the one to tell.
    if (Status done = commit(); !done && outcome.failure)
        outcome.failure = done;
    return outcome;
}

} // namespace quillnest
