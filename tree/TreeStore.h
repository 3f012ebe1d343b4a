#pragma once

#include "platform/Result.h"

#include <QModelIndex>
#include <QString>

namespace quillnest {

struct AppContext;
class CatalogDatabase;
class CatalogSession;

// Moves a whole catalog between a snapshot slot and the screen: LoadData takes a slot file into the working
// catalog and the tree, SaveData writes the tree into the working catalog and copies that into a slot.
// Both show their own messages. Neither ever leaves a slot or the working catalog half written: every
// replacement is a whole new file beside the old one, renamed over it.
class TreeStore
{
public:
    TreeStore(AppContext& context, CatalogSession& session);

    // Loads the slot file of that name in DataPath. A slot that fails CatalogDatabase::checkSlot shows
    // "DataBase Not Found ! " and a failed copy "LoadData Error: "; either way nothing changes, neither the
    // tree, the list, the panels nor the working catalog. A slot never saved is created from the template,
    // and the working catalog is reset to the template as well, so no items linger unseen. DataSaved is
    // left as it was. The failure shown is also returned.
    Status LoadData(const QString& fileName);

    // Saves the tree and the working catalog into the slot file of that name in DataPath, after the user's
    // confirmation. True only when the slot file was written whole and flushed; a cancel, or a failure
    // (reported), gives false, keeps the old slot file and leaves DataSaved as it was.
    bool SaveData(const QString& fileName);

    // Writes every node into the emptied TreeviewTable, depth first in display order, so each parent comes
    // before its children. The caller holds the batch.
    Status SaveTreeNodes(CatalogDatabase& catalog);
    // Writes the children of the node and, depth first, their descendants.
    Status SaveChildNodes(CatalogDatabase& catalog, const QModelIndex& node);
    // Sets RootIndex to the position (from 1) in the node collection of the first node without a parent;
    // without nodes it keeps its value.
    void FindFirstRoot();
    int RootIndex() const { return m_rootIndex; }

private:
    QString slotPath(const QString& fileName) const;
    Status loadNeverSaved(const QString& slot);
    void clearScreen();
    Status writeTree();
    void reportSaveFailure(const QString& what, const Error& error) const;

    AppContext& m_context;
    CatalogSession& m_session;
    int m_rootIndex = 0;
};

} // namespace quillnest
