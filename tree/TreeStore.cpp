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

    // The slot's rows go into a fresh copy of the template beside the working catalog, which that copy
    // replaces only once every row is in and the tree rows make a whole tree: a slot refused on the way
    // leaves the working catalog and the screen as they were, and nothing but rows ever comes from it.
    const QString emptyCatalog = DataFiles::templateCopy(m_context.DataPath);
    QList<TreeRow> rows;
    // The working catalog never waits for the disk (a kill loses nothing the system holds), so neither
    // does its replacement: flushing 100,000 items took longer than copying them.
    const Status replaced = FileOperations::replaceWith(
        m_session.ConnString(),
        [&](const QString& temporary) -> Status {
            if (Status fresh = FileOperations::copy(emptyCatalog, temporary); !fresh)
                return fresh;
            Result<QList<TreeRow>> copied = CatalogDatabase::copySlot(slot, temporary);
            if (!copied)
                return copied.error();
            rows = std::move(copied).value();
            return {};
        },
        FileOperations::Durability::Scratch);
    if (!replaced) {
        showLoadFailure(replaced.error());
        return replaced;
    }
    m_session.search().catalogReplaced();
    clearScreen();
    // copySlot applied the rule loadRows applies, so the whole tree comes in. Were the rows ever refused
    // here, the cleared tree stays, and the writer, not in step, makes the catalog's tree rows match it:
    // never a tree in part.
    if (Status loaded = m_session.tree().loadRows(rows); !loaded) {
        showLoadFailure(loaded.error());
        return loaded;
    }
    m_session.treeWriter().markInStep();
    return {};
}

void TreeStore::showLoadFailure(const Error& error) const
{
    if (error.number() == Error::NotACatalog) {
        showBox(m_context, QStringLiteral("DataBase Not Found ! "),
                MessageBox::OkOnly + MessageBox::Exclamation, QStringLiteral("Error"));
    } else {
        showBox(m_context, QStringLiteral("LoadData Error: ") + error.description(),
                MessageBox::OkOnly + MessageBox::Exclamation, QStringLiteral("LoadData_Error"));
    }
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
    m_session.search().catalogReplaced();
    clearScreen();
    m_session.treeWriter().markInStep();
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
    // An import into an empty catalog builds the category index after its rows; a run that died half-way
    // left the catalog without it, and a slot must have the template's shape.
    if (Status indexed = restoreCategoryIndex(); !indexed) {
        reportSaveFailure(QStringLiteral("The categories could not be written into the working catalog."),
                          indexed.error());
        return false;
    }
    // The catalog goes into the slot in one write, without its free space; the working catalog itself is
    // only read. A failed write keeps the slot's last save.
    if (Status written = DatabaseMaintenance::CompactJetDatabase(m_session.ConnString(), slotPath(fileName));
        !written) {
        const Error& error = written.error();
        showBox(m_context,
                QStringLiteral("Err.Number:") + QString::number(error.number()) + QStringLiteral("  ") +
                    error.description(),
                MessageBox::OkOnly + MessageBox::Information, QStringLiteral("CompactJetDatabase Error"));
        return false;
    }
    m_session.setDataSaved(true);
    return true;
}

Status TreeStore::restoreCategoryIndex()
{
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    return catalog.value().buildCategoryIndex();
}

Status TreeStore::writeTree()
{
    if (!m_session.tree().isEmpty())
        return SaveTreeNodes();
    // A save of no categories empties the catalog: items without a category could never be shown.
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    CatalogBatch batch(catalog.value());
    Status done = catalog.value().clearBackup();
    if (done)
        done = catalog.value().clearTree();
    if (done)
        done = catalog.value().clearItems();
    Status committed = batch.commit();
    if (!done)
        return done;
    if (committed)
        m_session.treeWriter().markInStep();
    return committed;
}

Status TreeStore::SaveTreeNodes()
{
    // The session's writer knows what changed since the rows were last written, and writes only that; all
    // rows anew only when it is not in step. Rows nobody changed keep their bytes into the slot.
    StatusPanels& panels = m_session.panels();
    const QString shown = panels.text(StatusPanels::CategoryPath);
    panels.setText(StatusPanels::CategoryPath, QStringLiteral("Saving ....  "));
    Status written = m_session.treeWriter().writePending();
    panels.setText(StatusPanels::CategoryPath, shown);
    return written;
}

void TreeStore::reportSaveFailure(const QString& what, const Error& error) const
{
    showBox(m_context,
            what + QStringLiteral("\n\n") +
                QStringLiteral("Error %1: %2").arg(error.number()).arg(error.description()),
            MessageBox::OkOnly + MessageBox::Exclamation, m_context.ProductName);
}

} // namespace quillnest
