#pragma once

#include "items/FileImport.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace quillnest {

struct AppContext;
class CatalogSession;

// What a drop does with files and with the list's own rows: files dropped on the list become items of the
// current category, files dropped on a category items of that category, rows dropped on a category move
// their items there. A failure ends the drop: a file drop says what could not be written and how many files
// went in (FileImport::reportOutcome), a move says "Error Description: " and the list shows again what the
// catalog holds.
class ItemDrops
{
public:
    // Files from another program dropped on the list: the category check, then items of the current
    // category with rows at the end of the list; folders and names that begin with their only dot are left
    // out.
    static void dropOnList(const AppContext& ctx, CatalogSession& session, const QStringList& paths);
    // Files from another program dropped on a category: items of that category, without list rows; folders
    // are left out, a name that begins with its only dot comes in with an empty alias.
    static void dropOnCategory(const AppContext& ctx, CatalogSession& session, const QStringList& paths,
                               const QString& categoryKey);
    // The list's rows dropped on a category: their items move there, keeping their identifiers, and the list
    // shows the category it showed before, without them. A failure on the way names the catalog and says how
    // many moved; the list then shows what the catalog holds.
    static void moveToCategory(const AppContext& ctx, CatalogSession& session, const QStringList& fileIndexes,
                               const QString& categoryKey);

    static QString failureText(const Error& error);
};

} // namespace quillnest
