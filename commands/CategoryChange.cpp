#include "commands/CategoryChange.h"

#include "items/ItemMoves.h"
#include "platform/Busy.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogDatabase.h"

#include <QScopeGuard>
#include <QStringList>
#include <algorithm>

namespace quillnest {

namespace {

// As a delete: this many rows last long enough on a long list to need a progress. The identifiers are read
// a step at a time before anything is written (the list reads over a connection of its own, which a write
// transaction that spilled its cache would lock out), and the window's events run after each step.
constexpr qsizetype kProgressFrom = 2000;
constexpr qsizetype kStepRows = ItemMoves::kStepRows;

} // namespace

Status CategoryChange::moveRows(CatalogSession& session, QList<int> rows, const QString& targetKey,
                                Busy* busy, const QString& title)
{
    LongCommandHold hold(session);
    ItemListModel& items = session.items();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&items](int row) { return row < 0 || row >= items.rowCount(); }),
               rows.end());

    Result<CatalogDatabase> opened =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!opened)
        return opened.error();
    CatalogDatabase& catalog = opened.value();
    session.setDataSaved(false);

    if (rows.size() < kProgressFrom)
        busy = nullptr;
    // The read and the moves each make half of the progress.
    if (busy != nullptr)
        busy->start(title, QString(), int(2 * rows.size()));
    const auto finish = qScopeGuard([busy] {
        if (busy != nullptr)
            busy->finish();
    });
    const auto answer = [busy](qsizetype done) {
        if (busy == nullptr)
            return true;
        busy->setValue(int(done));
        busy->processEvents();
        return !busy->wasCanceled();
    };

    QStringList fileIndexes;
    fileIndexes.reserve(rows.size());
    for (qsizetype begin = 0; begin < rows.size(); begin += kStepRows) {
        for (const ItemRecord& record : items.items(rows.mid(begin, kStepRows)))
            fileIndexes.append(record.FileIndex);
        if (!answer(fileIndexes.size()))
            return {};
    }

    // Last row first, as the list has always given them up.
    std::reverse(rows.begin(), rows.end());
    std::reverse(fileIndexes.begin(), fileIndexes.end());
    const ItemMoves::Outcome outcome =
        ItemMoves::toCategory(catalog, fileIndexes, targetKey, busy, rows.size());
    const QList<int> moved = rows.first(outcome.moved);
    const QString current = session.CurrentItem();
    const bool currentLeft = !current.isEmpty() && fileIndexes.first(outcome.moved).contains(current);

    items.removeItemRows(moved);
    if (currentLeft)
        session.setCurrentItem(QString());
    session.panels().setText(StatusPanels::ObjectCount, session.panels().objectCountText(items.rowCount()));
    return outcome.failure;
}

} // namespace quillnest
