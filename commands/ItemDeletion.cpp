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
#include <optional>

namespace quillnest {

namespace {

constexpr int kNoCurrentItemMessage = 20;
constexpr int kDeleteItemsMessage = 17;
constexpr int kDeleteFilesMessage = 18;
constexpr int kNotTrashedMessage = 43;
constexpr int kNotDeletedMessage = 63;
// A delete of this many rows from the catalog alone lasts long enough on a long list to need a progress;
// the window's events run after every so many rows, and a commit ends every few such steps, so the last
// commit is no long wait either.
constexpr qsizetype kCatalogProgressFrom = 2000;
constexpr qsizetype kCatalogEventsEvery = 1000;
constexpr qsizetype kStepsPerCommit = 4;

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
    // A deleted item's texts are no longer in the catalog, so its row is found by what the list keeps of it.
    for (const ItemDeletion::Row& row : deleted)
        rows.append(row.listed ? session.items().rowOfListed(*row.listed, row.hint)
                               : session.items().rowOf(row.fileIndex, row.hint));
    session.items().removeItemRows(std::move(rows));
}

// The texts of the rows taken by what the list keeps of them, read a step at a time with the window's events
// between steps when a `busy` is given, before any write transaction begins: the list reads over a connection
// of its own, which a writer that spilled its cache would lock out. Values go up to the rows' count from
// `base` when `counted`. False when the user cancelled.
bool readTexts(const ItemListModel& items, QList<ItemDeletion::Row>& rows, Busy* busy, bool counted)
{
    for (qsizetype begin = 0; begin < rows.size(); begin += kCatalogEventsEvery) {
        const qsizetype end = std::min(rows.size(), begin + kCatalogEventsEvery);
        QList<int> unread;
        QList<qsizetype> places;
        for (qsizetype n = begin; n < end; ++n) {
            const ItemDeletion::Row& row = rows.at(n);
            if (!row.fileIndex.isEmpty() || !row.listed)
                continue;
            const int at = items.rowOfListed(*row.listed, row.hint);
            if (at < 0)
                continue;
            unread.append(at);
            places.append(n);
        }
        const QList<ItemRecord> records = items.items(unread);
        for (qsizetype n = 0; n < places.size(); ++n) {
            ItemDeletion::Row& row = rows[places.at(n)];
            row.fileIndex = records.at(n).FileIndex;
            row.localFile = records.at(n).LocalFile;
        }
        if (busy != nullptr) {
            if (counted)
                busy->setValue(int(end));
            busy->processEvents();
            if (busy->wasCanceled())
                return false;
        }
    }
    return true;
}

// Nothing but the catalog is touched, so nothing needs each row on disk before the next: a transaction holds
// many rows, and a failed statement keeps the rows deleted before it. A walk over many rows shows its
// progress (the read of the rows' identifiers, then their deletion), lets the window answer, commits every
// few steps and can be cancelled; what it deleted until then stays deleted.
void deleteFromCatalog(const AppContext& ctx, CatalogSession& session, CatalogDatabase& catalog,
                       QList<ItemDeletion::Row> rows, QList<ItemDeletion::Row>& deleted,
                       ItemDeletion::Outcome& outcome)
{
    WaitCursor wait(ctx.platform.busy);
    Busy* busy = rows.size() >= kCatalogProgressFrom ? ctx.platform.busy : nullptr;
    std::optional<LongCommandHold> hold;
    if (busy != nullptr) {
        hold.emplace(session);
        busy->start(ctx.ProductName, QString(), int(2 * rows.size()));
    }
    const auto finish = qScopeGuard([busy] {
        if (busy != nullptr)
            busy->finish();
    });
    if (!readTexts(session.items(), rows, busy, true)) {
        outcome.canceled = true;
        return;
    }
    std::optional<CatalogBatch> batch;
    qsizetype committed = 0;
    // The first failure is the one to tell: a statement that cost the transaction fails its commit too.
    const auto commit = [&] {
        if (!batch)
            return true;
        const Status done = batch->commit();
        batch.reset();
        // The transaction went back whole, so its rows are still in the catalog and stay in the list.
        if (!done) {
            deleted.resize(committed);
            if (!outcome.failure)
                outcome.failure = done.error();
            return false;
        }
        committed = deleted.size();
        return true;
    };
    qsizetype steps = 0;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        if (busy != nullptr && !deleted.isEmpty() && deleted.size() % kCatalogEventsEvery == 0) {
            if (++steps % kStepsPerCommit == 0 && !commit())
                return;
            busy->setValue(int(rows.size() + deleted.size()));
            busy->processEvents();
            if (busy->wasCanceled()) {
                outcome.canceled = true;
                break;
            }
        }
        if (!batch)
            batch.emplace(catalog);
        if (Status gone = catalog.deleteItem(row->fileIndex); !gone) {
            outcome.failure = gone.error();
            break;
        }
        deleted.append(*row);
    }
    (void)commit();
}

// Row by row, the item's deletion committed before its file goes: a file in the trash never has an item
// left behind, and no transaction waits on a trash call, which can be slow on a large folder.
void deleteWithFiles(const AppContext& ctx, CatalogSession& session, CatalogDatabase& catalog,
                     QList<ItemDeletion::Row> rows, QList<ItemDeletion::Row>& deleted,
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
    if (!readTexts(session.items(), rows, rows.size() >= kCatalogProgressFrom ? busy : nullptr, false)) {
        outcome.canceled = true;
        return;
    }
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
    selectedRows.erase(
        std::remove_if(selectedRows.begin(), selectedRows.end(),
                       [&items](int number) { return number < 0 || number >= items.rowCount(); }),
        selectedRows.end());
    QList<Row> rows;
    rows.reserve(selectedRows.size());
    for (const int number : selectedRows) {
        const qint64 listed = items.listedAt(number);
        // A row the catalog has not committed yet is held whole by the list: nothing to read later.
        if (listed < 0) {
            const ItemRecord record = items.item(number);
            rows.append(Row{record.FileIndex, record.LocalFile, number, listed});
        } else {
            rows.append(Row{QString(), QString(), number, listed});
        }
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
        deleteFromCatalog(ctx, session, catalog.value(), rows, deleted, outcome);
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
        // Taken before the first question: the answer's own events must not change what gets deleted. Their
        // texts are read once the command runs, under its progress.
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
