#pragma once

#include "platform/Result.h"

#include <QObject>
#include <QString>

namespace quillnest {

class CatalogDatabase;
class CatalogSession;
class CategoryTreeModel;

// Keeps the working catalog's TreeviewTable in step with the live tree, so that the catalog on disk is whole
// after every completed command and a run that dies can be brought back at the next start. A change of the
// tree marks the rows stale; they are rewritten, all in one transaction, on the next turn of the event loop
// or, while a long command holds the session, once the hold ends: such a command has its own connection
// open and is still adding to the tree, and a half-built tree is not worth a write.
class WorkingTreeWriter : public QObject
{
    Q_OBJECT
public:
    explicit WorkingTreeWriter(CatalogSession& session);

    // Whether the tree changed since its rows were last written.
    bool isPending() const { return m_pending; }
    // Rewrites the rows now when they are stale, no command holds the session and there is a working
    // catalog. A failure keeps them stale, so the next change tries again.
    Status writePending();

    // Empties TreeviewTable and writes the tree into it depth first in display order, every parent before
    // its children: the order a load rebuilds the tree in. The caller holds the batch.
    static Status writeRows(CatalogDatabase& catalog, const CategoryTreeModel& tree);

signals:
    // The first failed write after one that succeeded; further failures are not told until a write
    // succeeds again, so a catalog that cannot be written does not ask for attention at every change.
    void writeFailed(const QString& file, const Error& error);

private:
    void treeChanged();
    void schedule();

    CatalogSession& m_session;
    bool m_pending = false;
    bool m_scheduled = false;
    bool m_failing = false;
};

} // namespace quillnest
