#pragma once

#include "items/ItemNumbers.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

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
// every folder below it from 1; the new categories reach TreeviewTable when the tree is saved, the items go
// into the working catalog at once.
//
// Below the chosen folder the walk creates all child categories of a folder, with their items, before it goes
// down into the first of them. Folder links are not followed and no folder is walked twice.
class FolderImport
{
public:
    struct Outcome
    {
        // The chosen folder's category; empty when nothing was added.
        QString key;
        // Categories added, the chosen folder's included, and items inserted.
        int categories = 0;
        qint64 items = 0;
        // Names left out because their text would not give back their bytes.
        int skipped = 0;
        bool canceled = false;
    };

    // Whoever shows the progress: rows are committed at the latest after this many.
    static constexpr int kRowsPerCommit = 20000;

    FolderImport(const AppContext& ctx, CatalogSession& session);
    ~FolderImport();

    // The menu command: shows the wait cursor, asks for the folder and imports it. Panel 1 shows the folder
    // being added and its old text afterwards; DataSaved ends false, also after a cancelled choice.
    Outcome AddDirectory(const QModelIndex& selected);
    // The import of a chosen folder, as the command runs it. The session's commands are held while the
    // folders are walked, and DataSaved is false from the first category added. Ends with "Operation
    // Finished!", or with how many names were skipped, once the hold and the progress are over; a failure
    // before the walk shows "AddDirectory_Error", a failure within it "SSplitNode_Error" for that folder,
    // and the walk goes on. A cancel in the progress dialog keeps what was done and shows nothing.
    Outcome importFolder(const QString& folder, const QModelIndex& selected);

private:
    // The walk of importFolder; true when it reached its end without a failure or a cancel.
    bool walk(const QString& folder, const QModelIndex& selected);

    struct Run
    {
        QString folder;
        QString key;
        QStringList subfolders;
        // Which of the chosen folder's sub-folders the run lies under, for the progress.
        int branch = 0;
    };

    // Adds the categories and items of the run's sub-folders and gives their own runs, in listing order.
    std::vector<Run> importSubfolders(const Run& run);
    // Inserts a folder's files into its new category; false when the catalog refused one (reported).
    bool insertFiles(const QString& folder, const QStringList& files, const QString& key, qint64 first,
                     const QString& insertTime, const char* errorTitle);
    void report(const char* title, const Error& error);
    void finishMessage();

    const AppContext& m_ctx;
    CatalogSession& m_session;
    std::optional<CatalogDatabase> m_catalog;
    std::optional<CatalogBatch> m_batch;
    std::optional<ItemNumbers> m_numbers;
    QSet<std::pair<quint64, quint64>> m_visited;
    int m_rowsInBatch = 0;
    int m_branches = 0;
    bool m_stopped = false;
    Outcome m_outcome;
};

} // namespace quillnest
