#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillnest {

struct AppContext;
class CatalogDatabase;
class CatalogSession;
class ItemNumbers;

// "Import...": a CSV as the export writes it comes into a category. Its first column, the category path
// relative to the exported category (names joined by "\", a "\" of a name itself written twice), finds or
// makes the categories below the target one (a sub-category with the same name is taken, a missing one
// added as the last child, with a key as Add Child makes it);
// each row becomes an item of its category with the row's alias, file name, full path, insert time and
// comment, numbered as every import numbers its items. An export read back this way gives the same
// categories and items, with new keys and identifiers.
//
// A line that does not make a row of the export's six fields is passed over and counted. The items go in,
// in steps of kRowsPerCommit, while the session's commands are held; the new categories' rows are written
// by the session's tree writer once the hold ends.
class CsvImport
{
public:
    static constexpr int kRowsPerCommit = 10000;

    struct Outcome
    {
        qint64 items = 0;
        int categories = 0;
        // Lines passed over, and the first of them, counting the header as line 1.
        qint64 malformed = 0;
        qint64 firstMalformedLine = 0;
        bool canceled = false;
        // The file's first line is not the export's header: nothing was read from it.
        bool notAnExport = false;
        // What ended the import early; the items counted above are in the catalog all the same.
        std::optional<Error> failure;
    };

    CsvImport(const AppContext& ctx, CatalogSession& session);

    // Reads the file into the category with the key, which must be in the tree. A file whose first line
    // is not the export's header adds nothing and fails naming the file. DataSaved is false from the first
    // change. A cancel in the progress keeps what went in.
    Outcome importFile(const QString& file, const QString& categoryKey);

    // The menu command: the category shown, the open-file dialog for a CSV, the import, and what the user
    // is told of it. Without a category shown it says so and asks for no file.
    void importFromDialog();
    // The messages of an import's end: its failure, or the lines passed over, else "Operation Finished!".
    void report(const QString& file, const Outcome& outcome) const;

private:
    struct Run;
    // The key of the category the path names below the target, made where missing; empty text for a path
    // with a name no category may have, or a category that could not be added.
    QString categoryOf(Run& run, const QString& path);
    // The names of a path of the CSV's first column.
    static QStringList namesOf(const QString& path);
    Result<qint64> nextNumber(Run& run, const QString& key);

    const AppContext& m_ctx;
    CatalogSession& m_session;
};

} // namespace quillnest
