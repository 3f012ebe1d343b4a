#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace quillnest {

struct AppContext;
class CatalogSession;

// Files the user chose come into the current category as items: from the open-file dialog, and from the
// clipboard's file list through the import dialog. One batch reads the insert time once, numbers its files
// from the category's highest item number up, and commits them together.
class FileImport
{
public:
    // The open-file dialog's filters, the last one preselected.
    static QStringList dialogFilters();
    static constexpr int kPreselectedFilter = 5;

    // Whether a category is current (status panel 2). When none is, says "Please select a category to
    // import !" and the import does not start.
    static bool checkCategory(const AppContext& ctx, const CatalogSession& session);

    struct Outcome
    {
        // Items inserted; the files before a failure stay inserted.
        int inserted = 0;
        // Paths left out: not absolute, or a text that would not give back the file's name.
        int skipped = 0;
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
    // Panel 3 counts the list's rows when rows were appended. A failure ends the batch; the files before it
    // stay inserted.
    static Result<Outcome> insertFiles(const AppContext& ctx, CatalogSession& session,
                                       const QStringList& paths, const Batch& batch);
    // Inserts the files into the current category, rows appended to the list when it shows that category.
    static Result<Outcome> importFiles(const AppContext& ctx, CatalogSession& session,
                                       const QStringList& paths);

    // The menu command "Dialog box": the category check, the open-file dialog, the import. A cancel, or a
    // failure while inserting, ends it without a word; a skipped name is counted in a message.
    static void importFromDialog(const AppContext& ctx, CatalogSession& session);
};

} // namespace quillnest
