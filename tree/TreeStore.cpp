#include "tree/TreeStore.h"

#include "localisation/Messages.h"
#include "platform/FileOperations.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/ExistFile.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "storage/DatabaseMaintenance.h"
#include "tree/CategoryTreeModel.h"

namespace quillnest {

namespace {

constexpr int kConfirmSaveMessage = 1;

void showBox(const AppContext& context, const QString& text, int style, const QString& title)
{
    if (context.platform.messageBox != nullptr)
        context.platform.messageBox->show(text, style, title);
}

} // namespace

TreeStore::TreeStore(AppContext& context, CatalogSession& session)
    : m_context(context)
    , m_session(session)
{}

QString TreeStore::slotPath(const QString& fileName) const
{
    return m_context.DataPath + fileName;
}

void TreeStore::clearScreen()
{
    m_session.tree().clear();
    m_session.showNoCategory();
    // The row it named has gone from the list; a command must not act on an item of the old catalog.
    m_session.setCurrentItem(QString());
}

Status TreeStore::LoadData(const QString& fileName)
{
    const QString slot = slotPath(fileName);
    if (!ExistFile(slot))
        return loadNeverSaved(slot);

    // The rows are taken from the slot before it replaces anything, so a slot that cannot give the whole
    // tree leaves the working catalog and the screen as they were.
    Result<QList<TreeRow>> rows = CatalogDatabase::checkSlot(slot);
    if (!rows) {
        if (rows.error().number() == Error::NotACatalog) {
            showBox(m_context, QStringLiteral("DataBase Not Found ! "),
                    MessageBox::OkOnly + MessageBox::Exclamation, QStringLiteral("Error"));
        } else {
            showBox(m_context, QStringLiteral("LoadData Error: ") + rows.error().description(),
                    MessageBox::OkOnly + MessageBox::Exclamation, QStringLiteral("LoadData_Error"));
        }
        return rows.error();
    }
    if (Status copied = FileOperations::copy(slot, m_session.ConnString()); !copied) {
        showBox(m_context, QStringLiteral("LoadData Error: ") + copied.error().description(),
                MessageBox::OkOnly + MessageBox::Exclamation, QStringLiteral("LoadData_Error"));
        return copied;
    }
    clearScreen();
    // The check has seen every parent before its child and every key once, so the whole tree comes in.
    m_session.tree().loadRows(rows.value());
    return {};
}

Status TreeStore::loadNeverSaved(const QString& slot)
{
    const QString emptyCatalog = DataFiles::templateCopy(m_context.DataPath);
    Status done = FileOperations::copy(emptyCatalog, slot, FileOperations::Durability::Flushed);
    if (done)
        done = FileOperations::copy(emptyCatalog, m_session.ConnString());
    if (!done) {
        showBox(m_context, QStringLiteral("LoadData Error: ") + done.error().description(),
                MessageBox::OkOnly + MessageBox::Exclamation, QStringLiteral("LoadData_Error"));
        return done;
    }
    clearScreen();
    return {};
}

bool TreeStore::SaveData(const QString& fileName)
{
    const int answer =
        Messages::show(m_context, kConfirmSaveMessage,
                       QStringLiteral("All records in your Database will be Replaced, Are you sure?"),
                       MessageBox::OkCancel + MessageBox::Question);
    if (answer != MessageBox::Ok)
        return false;

    if (Status written = writeTree(); !written) {
        reportSaveFailure(QStringLiteral("The categories could not be written into the working catalog."),
                          written.error());
        return false;
    }
    // A failed compaction is told, and the uncompacted catalog is saved all the same.
    if (Status compacted = DatabaseMaintenance::CompactJetDatabase(m_session.ConnString()); !compacted) {
        const Error& error = compacted.error();
        showBox(m_context,
                QStringLiteral("Err.Number:") + QString::number(error.number()) + QStringLiteral("  ") +
                    error.description(),
                MessageBox::OkOnly + MessageBox::Information, QStringLiteral("CompactJetDatabase Error"));
    }
    if (Status copied = FileOperations::copy(m_session.ConnString(), slotPath(fileName),
                                             FileOperations::Durability::Flushed);
        !copied) {
        reportSaveFailure(
            QStringLiteral("The catalog could not be written into %1; the slot keeps its last save.")
                .arg(fileName),
            copied.error());
        return false;
    }
    m_session.setDataSaved(true);
    return true;
}

Status TreeStore::writeTree()
{
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    CatalogBatch batch(catalog.value());
    Status done;
    if (m_session.tree().isEmpty()) {
        done = catalog.value().clearBackup();
        if (done)
            done = catalog.value().clearTree();
        if (done)
            done = catalog.value().clearItems();
    } else {
        StatusPanels& panels = m_session.panels();
        const QString shown = panels.text(StatusPanels::CategoryPath);
        panels.setText(StatusPanels::CategoryPath, QStringLiteral("Saving ....  "));
        done = SaveTreeNodes(catalog.value());
        panels.setText(StatusPanels::CategoryPath, shown);
    }
    Status committed = batch.commit();
    return done ? committed : done;
}

Status TreeStore::SaveTreeNodes(CatalogDatabase& catalog)
{
    if (Status cleared = catalog.clearTree(); !cleared)
        return cleared;
    const CategoryTreeModel& tree = m_session.tree();
    if (tree.isEmpty())
        return {};
    FindFirstRoot();
    // The first top-level node is the first sibling of the node at RootIndex; the top level is walked from
    // there in display order.
    const QModelIndex root = tree.nodesInCollectionOrder().at(m_rootIndex - 1);
    const QModelIndex top = tree.parent(root);
    for (int row = 0; row < tree.rowCount(top); ++row) {
        const QModelIndex node = tree.index(row, 0, top);
        if (Status added = catalog.appendTreeRow(CategoryTreeModel::topLevelParent(), tree.keyOf(node),
                                                 tree.textOf(node));
            !added)
            return added;
        if (tree.rowCount(node) > 0) {
            if (Status below = SaveChildNodes(catalog, node); !below)
                return below;
        }
    }
    return {};
}

Status TreeStore::SaveChildNodes(CatalogDatabase& catalog, const QModelIndex& node)
{
    const CategoryTreeModel& tree = m_session.tree();
    const QString parentKey = tree.keyOf(node);
    const int children = tree.rowCount(node);
    for (int row = 0; row < children; ++row) {
        const QModelIndex child = tree.index(row, 0, node);
        if (Status added = catalog.appendTreeRow(parentKey, tree.keyOf(child), tree.textOf(child)); !added)
            return added;
        if (tree.rowCount(child) > 0) {
            if (Status below = SaveChildNodes(catalog, child); !below)
                return below;
        }
    }
    return {};
}

void TreeStore::FindFirstRoot()
{
    const QList<QModelIndex> nodes = m_session.tree().nodesInCollectionOrder();
    for (qsizetype position = 0; position < nodes.size(); ++position) {
        if (!nodes.at(position).parent().isValid()) {
            m_rootIndex = int(position + 1);
            return;
        }
    }
}

void TreeStore::reportSaveFailure(const QString& what, const Error& error) const
{
    showBox(m_context,
            what + QStringLiteral("\n\n") +
                QStringLiteral("Error %1: %2").arg(error.number()).arg(error.description()),
            MessageBox::OkOnly + MessageBox::Exclamation, m_context.ProductName);
}

} // namespace quillnest
