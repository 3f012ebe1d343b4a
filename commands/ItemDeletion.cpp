#include "commands/ItemDeletion.h"

#include "items/ItemListModel.h"
#include "localisation/Messages.h"
#include "platform/Busy.h"
#include "platform/FileTrash.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QScopeGuard>
#include <algorithm>

namespace quillnest {

namespace {

constexpr int kNoCurrentItemMessage = 20;
constexpr int kDeleteItemsMessage = 17;
constexpr int kDeleteFilesMessage = 18;
constexpr int kNotTrashedMessage = 43;
constexpr int kNotDeletedMessage = 63;

// Said once the walk is over, when the counts are known.
void reportFailure(const AppContext& ctx, const CatalogSession& session, const Error& error,
                   qsizetype deleted, qsizetype notDeleted)
{
    (void)Messages::showWith(
        ctx, kNotDeletedMessage,
        QStringLiteral(
            "The items could not be deleted from %1: %2 (%3). %4 item(s) were deleted, %5 were not."),
        MessageBox::OkOnly | MessageBox::Exclamation, QDir::toNativeSeparators(session.ConnString()),
        error.descriptionBeside(session.ConnString()), QString::number(error.number()),
        QString::number(deleted), QString::number(notDeleted));
}

// The list rows of the deleted items, found again by identifier, removed in one pass.
void removeRows(CatalogSession& session, const QList<ItemDeletion::Row>& deleted)
{
    QList<int> rows;
    rows.reserve(deleted.size());
    for (const ItemDeletion::Row& row : deleted)
        rows.append(session.items().rowOf(row.fileIndex, row.hint));
    session.items().removeItemRows(std::move(rows));
}

// One transaction for the whole walk: nothing but the catalog is touched, so nothing needs each row on disk
// before the next. The commit keeps the rows deleted before a failed statement.
void deleteFromCatalog(const AppContext& ctx, CatalogDatabase& catalog, const QList<ItemDeletion::Row>& rows,
                       QList<ItemDeletion::Row>& deleted, ItemDeletion::Outcome& outcome)
{
    WaitCursor wait(ctx.platform.busy);
    CatalogBatch batch(catalog);
    Status failure;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        failure = catalog.deleteItem(row->fileIndex);
        if (!failure)
            break;
        deleted.append(*row);
    }
    const Status committed = batch.commit();
    // The transaction went back whole, so every row is still in the catalog and stays in the list.
    if (!committed)
        deleted.clear();
    // A statement that cost the transaction fails the commit too: the first failure is the one to tell.
    if (!failure || !committed)
        outcome.failure = !failure ? failure.error() : committed.error();
}

// Row by row, the item's deletion committed before its file goes: a file in the trash never has an item
// left behind, and no transaction waits on a trash call, which can be slow on a large folder.
void deleteWithFiles(const AppContext& ctx, CatalogSession& session, CatalogDatabase& catalog,
                     const QList<ItemDeletion::Row>& rows, QList<ItemDeletion::Row>& deleted,
                     ItemDeletion::Outcome& outcome)
{
    // Window events run between the files; nothing may change the rows meanwhile.
    LongCommandHold hold(session);
    Busy* busy = ctx.platform.busy;
    WaitCursor wait(busy);
    if (busy != nullptr)
        busy->start(ctx.ProductName, QString(), int(rows.size()));
    const auto finish = qScopeGuard([busy] {
        if (busy != nullptr)
            busy->finish();
    });
    int done = 0;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        if (busy != nullptr)
            busy->setLabelText(row->localFile);
        if (Status gone = catalog.deleteItem(row->fileIndex); !gone) {
            outcome.failure = gone.error();
            break;
        }
        deleted.append(*row);
        if (!FileTrash::moveToTrash(row->localFile))
            ++outcome.notTrashed;
        if (busy != nullptr) {
            busy->setValue(++done);
            busy->processEvents();
            if (busy->wasCanceled()) {
                outcome.canceled = true;
                break;
            }
        }
    }
}

} // namespace

QList<ItemDeletion::Row> ItemDeletion::takeRows(const ItemListModel& items, QList<int> selectedRows)
{
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    QList<Row> rows;
    rows.reserve(selectedRows.size());
    for (int number : std::as_const(selectedRows)) {
        if (number < 0 || number >= items.rowCount())
            continue;
        const ItemRecord& item = items.item(number);
        rows.append(Row{item.FileIndex, item.LocalFile, number});
    }
    return rows;
}

ItemDeletion::Outcome ItemDeletion::DeleteItems(const AppContext& ctx, CatalogSession& session,
                                                const QList<Row>& rows, bool deleteFiles)
{
    Outcome outcome;
    if (rows.isEmpty())
        return outcome;
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog) {
        outcome.failure = catalog.error();
        reportFailure(ctx, session, catalog.error(), 0, rows.size());
        return outcome;
    }
    QList<Row> deleted;
    deleted.reserve(rows.size());
    if (deleteFiles)
        deleteWithFiles(ctx, session, catalog.value(), rows, deleted, outcome);
    else
        deleteFromCatalog(ctx, catalog.value(), rows, deleted, outcome);
    removeRows(session, deleted);
    outcome.deleted = int(deleted.size());
    if (outcome.failure)
        reportFailure(ctx, session, *outcome.failure, deleted.size(), rows.size() - deleted.size());
    if (outcome.notTrashed > 0)
        (void)Messages::showCount(ctx, kNotTrashedMessage,
                                  QStringLiteral("%1 file(s) could not be sent to the trash."),
                                  outcome.notTrashed, MessageBox::OkOnly | MessageBox::Exclamation);
    return outcome;
}

bool ItemDeletion::Delete(const AppContext& ctx, CatalogSession& session, const QList<int>& selectedRows)
{
    if (session.CurrentItem().isEmpty()) {
        (void)Messages::show(
            ctx, kNoCurrentItemMessage,
            QStringLiteral("No files selected. You need to select files for this operation."),
            MessageBox::OkOnly | MessageBox::Information);
        return false;
    }
    bool confirmed = false;
    if (session.items().rowCount() > 0) {
        // Taken before the first question: the answer's own events must not change what gets deleted.
        const QList<Row> rows = takeRows(session.items(), selectedRows);
        const int question = MessageBox::YesNo | MessageBox::Question;
        if (Messages::show(ctx, kDeleteItemsMessage, QStringLiteral("Delete selected item(s) in list? "),
                           question) == MessageBox::Yes) {
            confirmed = true;
            const bool deleteFiles =
                Messages::show(ctx, kDeleteFilesMessage,
                               QStringLiteral("delete the original of the file at the same time? "),
                               question) == MessageBox::Yes;
            (void)DeleteItems(ctx, session, rows, deleteFiles);
            session.setCurrentItem(QString());
        }
        session.setDataSaved(false);
    }
    session.panels().setText(StatusPanels::ObjectCount,
                             session.panels().objectCountText(session.items().rowCount()));
    return confirmed;
}

} // namespace quillnest
