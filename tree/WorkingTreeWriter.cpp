#include "tree/WorkingTreeWriter.h"

#include "startup/CatalogSession.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"

#include <QTimer>

namespace quillnest {

WorkingTreeWriter::WorkingTreeWriter(CatalogSession& session)
    : m_session(session)
{
    const CategoryTreeModel* tree = &m_session.tree();
    connect(tree, &QAbstractItemModel::rowsInserted, this, &WorkingTreeWriter::treeChanged);
    connect(tree, &QAbstractItemModel::rowsRemoved, this, &WorkingTreeWriter::treeChanged);
    connect(tree, &QAbstractItemModel::rowsMoved, this, &WorkingTreeWriter::treeChanged);
    connect(tree, &QAbstractItemModel::dataChanged, this, &WorkingTreeWriter::treeChanged);
    connect(tree, &QAbstractItemModel::modelReset, this, &WorkingTreeWriter::treeChanged);
    connect(tree, &QAbstractItemModel::layoutChanged, this, &WorkingTreeWriter::treeChanged);
    connect(&m_session, &CatalogSession::commandsHeldChanged, this, [this](bool held) {
        if (!held && m_pending)
            schedule();
    });
}

void WorkingTreeWriter::treeChanged()
{
    m_pending = true;
    if (!m_session.commandsHeld())
        schedule();
}

void WorkingTreeWriter::schedule()
{
    // One write for all the changes of one command: an add and the rename that follows it, a load's reset.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        (void)writePending();
    });
}

Status WorkingTreeWriter::writePending()
{
    const QString file = m_session.ConnString();
    if (!m_pending || m_session.commandsHeld() || file.isEmpty())
        return {};
    Result<CatalogDatabase> catalog = CatalogDatabase::open(file, CatalogDatabase::Durability::Scratch);
    Status written = catalog ? Status() : Status(catalog.error());
    if (written) {
        CatalogBatch batch(catalog.value());
        written = writeRows(catalog.value(), m_session.tree());
        Status committed = batch.commit();
        if (written)
            written = committed;
    }
    if (!written) {
        if (!m_failing) {
            m_failing = true;
            emit writeFailed(file, written.error());
        }
        return written;
    }
    m_pending = false;
    m_failing = false;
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
