#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace quillnest {

class CatalogSession;

// "Change category": the selected items go to another category. Only their category key in the catalog
// changes; their files stay where they are, and their rows leave the list, also when the target is the
// category the list shows (they come back when it is shown again).
class CategoryChange
{
public:
    // Moves the items of the given list rows (any order; rows out of range are passed over) to the category
    // `targetKey`: one bound update per row, last row first, in one transaction, then the rows leave the
    // list in one pass. DataSaved becomes false once the catalog opened, also for no rows. CurrentItem is
    // emptied when its row left and kept otherwise. A failing update stops the walk and is returned; the
    // rows updated before it stay moved and leave the list all the same. The session's commands are held
    // while it runs.
    static Status moveRows(CatalogSession& session, QList<int> rows, const QString& targetKey);
};

} // namespace quillnest
