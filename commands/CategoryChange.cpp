#include "commands/CategoryChange.h"

#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <algorithm>

namespace quillnest {

namespace {

struct TakenRow
{
    QString fileIndex;
    int hint = -1;
};

} // namespace

Status CategoryChange::moveRows(CatalogSession& session, QList<int> rows, const QString& targetKey)
{
    LongCommandHold hold(session);
    ItemListModel& items = session.items();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<TakenRow> taken;
    taken.reserve(rows.size());
    for (int row : std::as_const(rows)) {
        if (row >= 0 && row < items.rowCount())
            taken.append({items.item(row).FileIndex, row});
    }

    Result<CatalogDatabase> opened =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!opened)
        return opened.error();
    CatalogDatabase& catalog = opened.value();
    session.setDataSaved(false);

    QList<int> moved;
    moved.reserve(taken.size());
    Status failure;
    {
        CatalogBatch batch(catalog);
        for (auto it = taken.crbegin(); it != taken.crend(); ++it) {
            const Status updated = catalog.moveItem(it->fileIndex, targetKey);
            if (!updated) {
                failure = updated;
                break;
            }
            moved.append(it->hint);
        }
        const Status committed = batch.commit();
        // Without the commit nothing reached the catalog, so the rows stay listed where they belong.
        if (!committed)
            return committed;
    }

    const QString current = session.CurrentItem();
    const bool currentLeaves = !current.isEmpty() && std::any_of(moved.cbegin(), moved.cend(), [&](int row) {
        return items.item(row).FileIndex == current;
    });
    items.removeItemRows(moved);
    if (currentLeaves)
        session.setCurrentItem(QString());
    session.panels().setText(StatusPanels::ObjectCount, session.panels().objectCountText(items.rowCount()));
    return failure;
}

} // namespace quillnest
