#pragma once

#include "platform/Result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace quillnest {

class CatalogDatabase;
class CatalogSession;
class CategoryTreeModel;

// Keeps the working catalog's TreeviewTable in step with the live tree, so that the catalog on disk is whole
// after every completed command and a run that dies can be brought back at the next start. Changes of the
// tree are written, all in one transaction, on the next turn of the event loop or, while a long command holds
// the session, once the hold ends: such a command has its own connection open and is still adding to the
// tree, and a half-built tree is not worth a write.
//
// A load rebuilds the tree from the rows in ascending "i", each row the last child of its parent so far, so
// any order with parents before children and siblings in their order gives the same tree. Most changes are
// therefore written row by row: a category added as the last of its siblings or moved to be the last child
// of another (rows appended after all others), one added before siblings (appended, and the siblings after
// it appended again), a rename (its row's text), a delete (its rows). A re-ordering rewrites the whole
// table, depth first; so do more changes than the tree has categories, a change written row by row that
// the table refuses, and any tree reset that does not say the rows already match (a slot load does, with
// markInStep: the rows nobody changes then keep their stored bytes).
class WorkingTreeWriter : public QObject
{
    Q_OBJECT
public:
    explicit WorkingTreeWriter(CatalogSession& session);

    // Whether the tree changed since its rows were last written.
    bool isPending() const { return m_whole || !m_changes.isEmpty(); }
    // Rewrites the rows now when they are stale, no command holds the session and there is a working
    // catalog. A failure keeps them stale, so the next change tries again. Failures of a write the writer
    // starts itself are told by writeFailed; this call's are the caller's to tell.
    Status writePending();
    // The working catalog's rows are the tree as it stands, key for key: a load has just built both from
    // the same rows. Nothing is pending, so rows that nobody changes keep their stored bytes.
    void markInStep();

    // Empties TreeviewTable and writes the tree into it depth first in display order, every parent before
    // its children: the order a load rebuilds the tree in. The caller holds the batch.
    static Status writeRows(CatalogDatabase& catalog, const CategoryTreeModel& tree);

signals:
    // The first failed write after one that succeeded; further failures are not told until a write
    // succeeds again, so a catalog that cannot be written does not ask for attention at every change.
    void writeFailed(const QString& file, const Error& error);

private:
    enum class Step
    {
        Append,
        Rename,
        Remove
    };
    struct Change
    {
        Step step;
        QString key;
    };

    void changed(Step step, const QStringList& keys);
    void changedWhole();
    void inserted(const QModelIndex& parent, int first, int last);
    void aboutToMove(const QModelIndex& parent, int first, int last);
    void moved();
    void schedule();
    Status writeChanges(CatalogDatabase& catalog) const;
    QStringList keysBelow(const QModelIndex& parent, int first, int last) const;

    CatalogSession& m_session;
    // What changed since the last write, in order; or the whole tree, when the rows cannot follow it one by
    // one.
    QList<Change> m_changes;
    bool m_whole = false;
    // The categories a move takes, with everything below them, read before it.
    QStringList m_moving;
    int m_movingCount = 0;
    bool m_scheduled = false;
    bool m_failing = false;
};

} // namespace quillnest
