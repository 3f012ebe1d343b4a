#pragma once

#include <QList>
#include <QString>

namespace quillnest {

struct AppContext;
class CatalogSession;
class ItemListModel;

// "Send to ..." and "Move to folder...": the files behind the selected rows copied or moved into a folder
// the user picks, one file at a time. Copy leaves the catalog as it is; move rewrites each moved item's
// stored location right after its file moved, so catalog and files never drift apart by more than the file
// being worked on.
class ItemTransfer
{
public:
    // A selected row as the window saw it when the command started: the item it lists and where.
    struct SelectedRow
    {
        QString fileIndex;
        int row = -1;
    };

    // What one run did with the rows it was given.
    struct Outcome
    {
        int transferred = 0;
        // Rows whose file was not copied or moved: missing, on a machine that does not answer, refused.
        int failed = 0;
        bool canceled = false;
    };

    ItemTransfer(const AppContext& ctx, CatalogSession& session);

    // The rows of the list at those row numbers, in list order, each with its item's identifier.
    static QList<SelectedRow> selectedRows(const ItemListModel& items, QList<int> rowNumbers);

    // Copies the rows' files into the chosen folder, replacing files that were there before, and says
    // "Operation Finished!" only when every row's file arrived; otherwise how many did not. Does nothing at
    // all while no row was pressed (CurrentItem empty).
    Outcome copyTo(const QList<SelectedRow>& rows);
    // Moves the rows' files into the chosen folder and points their items there; a row changes only once
    // its file moved and its item was updated. Says nothing when every file moved, else how many did not.
    Outcome moveTo(const QList<SelectedRow>& rows);

    enum class Kind
    {
        Copy,
        Move
    };

private:
    Outcome run(Kind kind, const QList<SelectedRow>& rows);
    QString chooseDestination();
    void showCategoryAgain();

    const AppContext& m_ctx;
    CatalogSession& m_session;
};

} // namespace quillnest
