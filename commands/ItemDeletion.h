#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <optional>

namespace quillnest {

struct AppContext;
class CatalogSession;
class ItemListModel;

// The list menu's Delete: the selected items leave the catalog and the list, and on request their files go
// to the desktop's trash.
class ItemDeletion
{
public:
    // A selected row as the command takes it before it starts; it finds the row again by its place in the
    // list, which stays the item's however the catalog changed, else by its identifier.
    struct Row
    {
        QString fileIndex;
        QString localFile;
        int hint = -1;
        std::optional<qint64> listed;
    };
    struct Outcome
    {
        int deleted = 0;
        // Files that stayed where they were; their items are deleted all the same.
        int notTrashed = 0;
        bool canceled = false;
        // What stopped the walk at a row: its statement, or a commit that took the rows before it back too.
        std::optional<Error> failure;
    };

    // The command over the list's selected rows (row numbers in any order). Says whether the user answered
    // Yes to the first question, after which nothing is selected any more: the window then clears its
    // selection, as CurrentItem is already empty.
    static bool Delete(const AppContext& ctx, CatalogSession& session, const QList<int>& selectedRows);
    // Deletes the items of the rows, walking from the last to the first, and removes their rows from the
    // list; with deleteFiles their files go to the trash too, each after its item's deletion is committed.
    // Without files the deletions are committed every few thousand rows, and a failed commit takes back only
    // the rows since the one before. A failed statement stops the walk; the failure, naming the catalog,
    // with how many items were deleted and how many not, and the files that stayed are reported at the end.
    static Outcome DeleteItems(const AppContext& ctx, CatalogSession& session, const QList<Row>& rows,
                               bool deleteFiles);
    // The rows behind the selected row numbers, in list order; numbers outside the list are passed over.
    // Rows the catalog holds are taken by what the list keeps of them alone, without their texts, which
    // DeleteItems reads a step at a time.
    static QList<Row> takeRows(const ItemListModel& items, QList<int> selectedRows);
};

} // namespace quillnest
