#pragma once

#include "items/ItemNumbers.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QByteArray>
#include <QList>
#include <QModelIndex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace quillnest {

struct AppContext;
class CatalogSession;
class Error;

// "Add Directory": a folder of the file system becomes a category (a child of the selected one, or a
// top-level one when none is current), each of its sub-folders a child category, down to the deepest level,
// and every file an item of its folder's category. The chosen folder's files are numbered from 0, those of
// every folder below it from 1; the items go into the working catalog at once, the new
// categories once the import has ended (the session's WorkingTreeWriter).
//
// Below the chosen folder the walk creates all child categories of a folder, with their items, before it goes
// down into the first of them. Folder links are not followed and no folder is walked twice.
//
// Whatever fails, each category the import leaves in the tree holds all of its folder's files in the
// catalog, or belongs to a folder without files or one that could not be read: a folder whose items did not
// all reach the file loses its category, and with it the categories below.
class FolderImport
{
public:
    struct Outcome
    {
        // The chosen folder's category; empty when nothing was added.
        QString key;
        // Categories added, the chosen folder's included, and items inserted, as the tree and the catalog
        // hold them at the end.
        int categories = 0;
        qint64 items = 0;
        // Names left out because their text would not give back their bytes.
        int skipped = 0;
        // Files whose items the catalog refused or gave back, and the folders left out for them: a folder
        // whose items failed, and what its ended run did not reach (its later siblings, and the sub-folders
        // of the ones it added), each with all its files below it.
        qint64 notInserted = 0;
        QStringList leftOut;
        // Sub-folders that could not be read: their categories are empty.
        QStringList unread;
        bool canceled = false;
    };

    // Rows are committed at the end of a folder once this many are open: few commits, since each one
    // writes every index page the rows since the last one touched, and random category keys spread a
    // folder's rows over all of them.
    static constexpr int kRowsPerCommit = 250000;
    // The import's page cache: FTable's index of identifiers for a million items stays in memory while it
    // grows (into an empty FTable the category index is built after the rows). Freed when the import ends.
    static constexpr int kPageCacheKiB = 64 * 1024;
    // How often, in SQLite's steps, the index build asks whether the window's events are due.
    static constexpr int kIndexStepsPerCall = 10000;
    // The paths a message names; the count says how many there are in all.
    static constexpr int kPathsNamed = 5;

    FolderImport(const AppContext& ctx, CatalogSession& session);
    ~FolderImport();

    // The menu command: shows the wait cursor, asks for the folder and imports it. Panel 1 shows the folder
    // being added and its old text afterwards; DataSaved ends false, also after a cancelled choice.
    Outcome AddDirectory(const QModelIndex& selected);
    // The import of a chosen folder, as the command runs it. The session's commands are held while the
    // folders are walked, and DataSaved is false from the first category added. A failure before the walk
    // shows "AddDirectory_Error" and ends it. Within the walk, a folder whose items cannot be written ends
    // its parent's run (no further sibling, nothing below them) and the walk goes on with the next folders;
    // a sub-folder that cannot be read gets an empty category. Both are said once, after the hold and the
    // progress are over, naming the first few paths and the count; then "Operation Finished!", or how many
    // names were skipped, unless the chosen folder's own items failed. A cancel in the progress dialog
    // keeps what was done and tells only the failures.
    Outcome importFolder(const QString& folder, const QModelIndex& selected);

private:
    // The walk of importFolder; true when the chosen folder's category stands.
    bool walk(const QString& folder, const QModelIndex& selected);

    struct Run
    {
        QString folder;
        QString key;
        QStringList subfolders;
        // Which of the chosen folder's sub-folders the run lies under, for the progress.
        int branch = 0;
    };
    // One folder's items as the walk makes them; kept while they are in the open transaction, so that a
    // transaction SQLite gave back can be written again.
    struct FolderItems
    {
        QString key;
        // Ends in a separator.
        QString folder;
        QList<QByteArray> files;
        qint64 first = 0;
        QString insertTime;
        // The numbers taken for the files, in their order: a second write gives the same identifiers.
        QList<qint64> numbers;
        bool again = false;
    };

    // Adds the categories and items of the run's sub-folders and gives their own runs, in listing order.
    std::vector<Run> importSubfolders(const Run& run);
    // Inserts a folder's items into its category and commits when the transaction holds enough; false,
    // with the folder's category gone, when the catalog refused one or did not keep them.
    bool insertFiles(FolderItems items);
    // Commits the open transaction and opens the next one.
    void commit();
    // A refused item: the folder's category goes; when SQLite gave back the transaction with it, the other
    // folders it held are written again.
    void writeFailed(const Error& error, FolderItems& items, qint64 rows);
    // The folders of a transaction SQLite gave back, each written again and committed on its own; a folder
    // that fails a second time goes.
    void writeAgain(std::vector<FolderItems> lost);
    void removeCategory(const QString& key, const QString& folder);
    // A folder an ended run does not reach: named as left out, and its files, all the way down, counted
    // as not inserted.
    void leaveOut(const QString& folder);
    void countLeftOut(const QString& folder);
    void report(const char* title, const Error& error);
    void finishMessage(bool walked);

    const AppContext& m_ctx;
    CatalogSession& m_session;
    std::optional<CatalogDatabase> m_catalog;
    std::optional<CatalogBatch> m_batch;
    std::optional<ItemNumbers> m_numbers;
    QSet<std::pair<quint64, quint64>> m_visited;
    std::vector<FolderItems> m_uncommitted;
    qint64 m_rowsInBatch = 0;
    // After a lost transaction every folder is committed on its own, so a full disk costs one folder.
    bool m_commitEachFolder = false;
    std::optional<Error> m_writeFailure;
    // The category index, built after the rows of an empty catalog, that could not be written.
    std::optional<Error> m_indexFailure;
    std::optional<Error> m_readFailure;
    int m_branches = 0;
    bool m_stopped = false;
    bool m_progressShown = false;
    Outcome m_outcome;
};

} // namespace quillnest
