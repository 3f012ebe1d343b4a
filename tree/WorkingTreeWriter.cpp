#include "tree/WorkingTreeWriter.h"

#include "startup/CatalogSession.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"

#include <QTimer>
#include <utility>
#include <vector>

namespace quillnest {

WorkingTreeWriter::WorkingTreeWriter(CatalogSession& session)
    : m_session(session)
{
    const CategoryTreeModel* tree = &m_session.tree();
    connect(tree, &QAbstractItemModel::rowsInserted, this, &WorkingTreeWriter::inserted);
    connect(tree, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                changed(Step::Remove, keysBelow(parent, first, last));
            });
    connect(tree, &QAbstractItemModel::rowsAboutToBeMoved, this, &WorkingTreeWriter::aboutToMove);
    connect(tree, &QAbstractItemModel::rowsMoved, this, &WorkingTreeWriter::moved);
    connect(tree, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                QStringList keys;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    keys << m_session.tree().keyOf(topLeft.siblingAtRow(row));
                changed(Step::Rename, keys);
            });
    connect(tree, &QAbstractItemModel::modelReset, this, &WorkingTreeWriter::changedWhole);
    connect(tree, &QAbstractItemModel::layoutChanged, this, &WorkingTreeWriter::changedWhole);
    connect(&m_session, &CatalogSession::commandsHeldChanged, this, [this](bool held) {
        if (!held && isPending())
            schedule();
    });
}

QStringList WorkingTreeWriter::keysBelow(const QModelIndex& parent, int first, int last) const
{
    // Depth first without recursion, parents before children: a folder import can nest deeply.
    const CategoryTreeModel& tree = m_session.tree();
    QStringList keys;
    std::vector<QModelIndex> pending;
    for (int row = last; row >= first; --row)
        pending.push_back(tree.index(row, 0, parent));
    while (!pending.empty()) {
        const QModelIndex node = pending.back();
        pending.pop_back();
        keys << tree.keyOf(node);
        for (int row = tree.rowCount(node) - 1; row >= 0; --row)
            pending.push_back(tree.index(row, 0, node));
    }
    return keys;
}

void WorkingTreeWriter::changed(Step step, const QStringList& keys)
{
    if (!m_whole) {
        for (const QString& key : keys)
            m_changes.append({step, key});
    }
    if (!m_session.commandsHeld())
        schedule();
}

void WorkingTreeWriter::changedWhole()
{
    m_whole = true;
    m_changes.clear();
    if (!m_session.commandsHeld())
        schedule();
}

void WorkingTreeWriter::inserted(const QModelIndex& parent, int first, int last)
{
    // Rows appended after all others come last among their siblings at a load. A category placed before
    // siblings is appended too, and the siblings after it, with what lies below them, are taken out and
    // appended again behind it.
    const int siblings = m_session.tree().rowCount(parent);
    const QStringList following =
        last < siblings - 1 ? keysBelow(parent, last + 1, siblings - 1) : QStringList();
    changed(Step::Append, keysBelow(parent, first, last));
    changed(Step::Remove, following);
    changed(Step::Append, following);
}

void WorkingTreeWriter::aboutToMove(const QModelIndex& parent, int first, int last)
{
    m_moving = keysBelow(parent, first, last);
    m_movingCount = last - first + 1;
}

void WorkingTreeWriter::moved()
{
    const CategoryTreeModel& tree = m_session.tree();
    const QStringList keys = std::exchange(m_moving, {});
    // The moved rows can be appended again only when they are now the last children of their new parent.
    const QModelIndex firstMoved = keys.isEmpty() ? QModelIndex() : tree.indexOfKey(keys.first());
    if (!firstMoved.isValid() || firstMoved.row() != tree.rowCount(tree.parent(firstMoved)) - m_movingCount) {
        changedWhole();
        return;
    }
    changed(Step::Remove, keys);
    changed(Step::Append, keys);
}

void WorkingTreeWriter::schedule()
{
    // One write for all the changes of one command: an add and the rename that follows it, a load's reset.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (Status written = writePending(); !written && !std::exchange(m_failing, true))
            emit writeFailed(m_session.ConnString(), written.error());
    });
}

Status WorkingTreeWriter::writePending()
{
    const QString file = m_session.ConnString();
    if (!isPending() || m_session.commandsHeld() || file.isEmpty())
        return {};
    Result<CatalogDatabase> catalog = CatalogDatabase::open(file, CatalogDatabase::Durability::Scratch);
    Status written = catalog ? Status() : Status(catalog.error());
    if (written) {
        CatalogBatch batch(catalog.value());
        // More changes than categories (a large branch deleted, a category added before a large one) cost
        // more row by row than all rows anew.
        const bool whole = m_whole || m_changes.size() > m_session.tree().nodeCount();
        written = whole ? writeRows(catalog.value(), m_session.tree()) : writeChanges(catalog.value());
        // A row the table refuses one by one (a key it holds already) leaves the transaction open, and the
        // whole tree is written in it instead. Any other failure may have ended the transaction: nothing
        // more is written without one.
        if (!whole && !written && CatalogDatabase::isConstraintFailure(written.error()))
            written = writeRows(catalog.value(), m_session.tree());
        Status committed = batch.commit();
        if (written)
            written = committed;
    }
    if (!written) {
        // The next attempt, at the next change or save, writes everything: what this one left is unknown.
        // None is scheduled now, or a catalog that cannot be written would be tried at every turn of the
        // event loop.
        m_whole = true;
        m_changes.clear();
        return written;
    }
    markInStep();
    return {};
}

void WorkingTreeWriter::markInStep()
{
    m_whole = false;
    m_changes.clear();
    m_failing = false;
}

Status WorkingTreeWriter::writeChanges(CatalogDatabase& catalog) const
{
    const CategoryTreeModel& tree = m_session.tree();
    for (const Change& change : m_changes) {
        // A category's row is written as the tree holds it now; one that has gone since has nothing to write.
        const QModelIndex node = tree.indexOfKey(change.key);
        Status done;
        switch (change.step) {
        case Step::Append:
            if (node.isValid()) {
                const QModelIndex parent = tree.parent(node);
                done = catalog.appendTreeRow(parent.isValid() ? tree.keyOf(parent)
                                                              : CategoryTreeModel::topLevelParent(),
                                             change.key, tree.textOf(node));
            }
            break;
        case Step::Rename:
            if (node.isValid())
                done = catalog.setTreeText(change.key, tree.textOf(node));
            break;
        case Step::Remove:
            done = catalog.deleteTreeRow(change.key);
            break;
        }
        if (!done)
            return done;
    }
    return {};
}

Status WorkingTreeWriter::writeRows(CatalogDatabase& catalog, const CategoryTreeModel& tree)
{
    if (Status cleared = catalog.clearTree(); !cleared)
        return cleared;
    const QList<TreeRow> rows = tree.rowsDepthFirst();
    for (const TreeRow& row : rows) {
        if (Status added = catalog.appendTreeRow(row.parent, row.key, row.text); !added)
            return added;
    }
    return {};
}

} // namespace quillnest
