/*
 * Saves a trimmed comment to the catalog first and to the list row second, so a failed open or
 * update returns before the list or the saved flag has changed.
 */
#include "commands/ItemComment.h"

#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"

namespace quillnest {

Result<ItemComment::Outcome> ItemComment::save(CatalogSession& session, const QString& fileIndex,
                                               const QString& text)
{
    const QString comment = text.trimmed();
    if (comment.isEmpty())
        return Outcome::NothingToSave;
    if (fileIndex.isEmpty())
        return Error::objectNotSet();
    {
        // The inner block ends the life of the catalog object before the list is touched.
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
        if (!catalog)
            return catalog.error();
        if (Status updated = catalog.value().setComment(fileIndex, comment); !updated)
            return updated.error();
    }
    ItemListModel& items = session.items();
    // A negative row means the list does not show the item; the catalog already holds the comment,
    // so the result is still Saved.
    if (const int row = items.rowOf(fileIndex); row >= 0) {
        ItemRecord record = items.item(row);
        record.Comment = comment;
        items.setItem(row, record);
    }
    session.setDataSaved(false);
    return Outcome::Saved;
}

} // namespace quillnest
