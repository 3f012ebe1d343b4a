#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace quillnest {

class Busy;
class CatalogDatabase;

// Items moved to another category in the catalog, by identifier, as "Change category" and a drop of list
// rows on a category both do. Only their category key changes.
class ItemMoves
{
public:
    // Rows moved in one step; the window's events run between steps, and a commit ends every few of them,
    // so the last commit is no long wait either.
    static constexpr qsizetype kStepRows = 1000;
    static constexpr qsizetype kStepsPerCommit = 4;

    struct Outcome
    {
        // The first `moved` identifiers, in the order given, are in the target in the file.
        qsizetype moved = 0;
        // The first update or commit that failed; the walk stopped there.
        Status failure;
    };

    // One bound update per identifier, in order, within transactions committed every few steps. With a
    // `busy` (already started), its value is `progressFrom` plus the identifiers moved, the window answers
    // between steps, and a cancel stops the walk there, keeping what moved. A failed commit keeps only the
    // steps committed before it; after a full disk or an I/O error SQLite has undone the open ones.
    static Outcome toCategory(CatalogDatabase& catalog, const QStringList& fileIndexes,
                              const QString& targetKey, Busy* busy = nullptr, qsizetype progressFrom = 0);
};

} // namespace quillnest
