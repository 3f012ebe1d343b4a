#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quillnest {

struct AppContext;
class CatalogSession;

// Files the user chose come into the current category as items: from the open-file dialog, and from the
// clipboard's file list through the import dialog. One batch reads the insert time once, numbers its files
// from the category's highest item number up, and commits them in steps of kRowsPerCommit, so a full disk
// costs at most the step it happened in.
class FileImport
{
public:
    // The open-file dialog's filters, the last one preselected.
    static QStringList dialogFilters();
    static constexpr int kPreselectedFilter = 5;

    // Whether a category is current (status panel 2). When none is, says "Please select a category to
    // import !" and the import does not start.
    static bool checkCategory(const AppContext& ctx, const CatalogSession& session);

    static constexpr int kRowsPerCommit = 1000;

    struct Outcome
    {
        // Items inserted and in the catalog.
        int inserted = 0;
        // Paths left out: not absolute, or a text that would not give back the file's name.
        int skipped = 0;
        // The failure that ended the batch early, and the files it kept out: those from the failure on and
        // those the catalog gave back with it. The first `done` paths were dealt with (inserted, skipped
        // or left out); none after them went in.
        std::optional<Error> failure;
        int notInserted = 0;
        int done = 0;
    };
    // How one batch of files comes in.
    struct Batch
    {
        QString categoryKey;
        // Rows go into the list too (only ever when it shows that category).
        bool appendRows = true;
        // Dropped files: folders are left out, and so, on the list, are names that begin with their only dot.
        bool skipFolders = false;
        bool skipEmptyAlias = false;
    };
    // Inserts the files in the order given, the session's commands held meanwhile; DataSaved ends false.
    // Panel 3 counts the list's rows when rows were appended. A failure ends the batch: the steps committed
    // before it stay, and so do the rows of its own step unless the catalog rolled them back, in which case
    // their list rows go too. The list shows only rows the catalog holds.
    static Outcome insertFiles(const AppContext& ctx, CatalogSession& session, const QStringList& paths,
                               const Batch& batch);
    // Inserts the files into the current category, rows appended to the list when it shows that category.
    static Outcome importFiles(const AppContext& ctx, CatalogSession& session, const QStringList& paths);

    // What the user is told once a batch has ended: its failure, naming the catalog file and how many files
    // went in and how many did not, else how many names were skipped, else nothing.
    static void reportOutcome(const AppContext& ctx, const CatalogSession& session, const Outcome& outcome);

    // The menu command "Dialog box": the category check, the open-file dialog, the import. A cancel ends it
    // without a word; a failure or a skipped name is told (reportOutcome).
    static void importFromDialog(const AppContext& ctx, CatalogSession& session);
};

} // namespace quillnest
