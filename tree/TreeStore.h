#pragma once

#include "platform/Result.h"

#include <QString>

namespace quillnest {

struct AppContext;
class CatalogSession;

// Moves a whole catalog between a snapshot slot and the screen: LoadData takes a slot file into the working
// catalog and the tree, SaveData writes the tree into the working catalog and that, compacted, into a slot.
// Both show their own messages. Neither ever leaves a slot or the working catalog half written: every
// replacement is a whole new file beside the old one, renamed over it.
class TreeStore
{
public:
    TreeStore(AppContext& context, CatalogSession& session);

    // Loads the slot file of that name in DataPath: its rows, copied by CatalogDatabase::copySlot into a
    // fresh copy of the template, which then takes the working catalog's place, and the tree from them. A
    // slot that copySlot refuses as no catalog shows "DataBase Not Found ! ", any other failure "LoadData
    // Error: "; either way nothing changes, neither the tree, the list, the panels nor the working catalog.
    // A slot never saved is created from the template, and the working catalog is reset to the template as
    // well, so no items linger unseen. DataSaved is left as it was. The failure shown is also returned.
    Status LoadData(const QString& fileName);

    // Saves the tree and the working catalog into the slot file of that name in DataPath, after the user's
    // confirmation: the tree's rows through the session's writer, then the catalog without its free space in
    // one write beside the slot, flushed and renamed over it. True only when the slot file was written whole
    // and flushed; a cancel, or a failure (reported; a failed write of the slot as "CompactJetDatabase
    // Error", naming the file), gives false, keeps the old slot file and leaves DataSaved as it was.
    bool SaveData(const QString& fileName);

    // Brings the working catalog's tree rows in step with the tree through the session's writer: what
    // changed since they were last written, all rows anew only when the writer is not in step.
    Status SaveTreeNodes();

private:
    QString slotPath(const QString& fileName) const;
    Status loadNeverSaved(const QString& slot);
    void clearScreen();
    void showLoadFailure(const Error& error) const;
    Status writeTree();
    // The category index back in the working catalog where it is missing.
    Status restoreCategoryIndex();
    void reportSaveFailure(const QString& what, const Error& error) const;

    AppContext& m_context;
    CatalogSession& m_session;
};

} // namespace quillnest
