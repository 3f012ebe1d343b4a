#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace quillnest {

class Busy;
class CatalogSession;

// "Change category": the selected items go to another category. Only their category key in the catalog
// changes; their files stay where they are, and their rows leave the list, also when the target is the
// category the list shows (they come back when it is shown again).
class CategoryChange
{
public:
    // Moves the items of the given list rows (any order; rows out of range are passed over) to the category
    // `targetKey`: one bound update per row, last row first, committed in steps, then the rows leave the
    // list in one pass. DataSaved becomes false once the catalog opened, also for no rows. CurrentItem is
    // emptied when its row left and kept otherwise. A failing update stops the walk and is returned; the
    // rows updated before it stay moved and leave the list all the same, and a failed commit keeps only
    // the steps committed before it. The session's commands are held while it runs. With a `busy`, many
    // rows show a progress titled `title` and let the window answer between steps; a cancel stops the walk
    // and keeps what moved until then.
    static Status moveRows(CatalogSession& session, QList<int> rows, const QString& targetKey,
                           Busy* busy = nullptr, const QString& title = {});
};

} // namespace quillnest
