#include "items/FolderImport.h"

#include "fileinfo/FolderTools.h"
#include "fileinfo/PathText.h"
#include "items/FolderListing.h"
#include "items/ItemRecords.h"
#include "localisation/LanguageFiles.h"
#include "localisation/Messages.h"
#include "platform/Busy.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace quillnest {

namespace {

constexpr int kMessageFinished = 13;
constexpr int kMessageNamesSkipped = 44;

const char kAddDirectoryError[] = "AddDirectory_Error";
const char kSubfolderError[] = "SSplitNode_Error";

// A folder's name as its category's: the last part of its path; the root has none and is called "/".
QString categoryNameOf(const QString& folderWithSeparator)
{
    const QString name = PathText::GetFileNameFromPath(folderWithSeparator.chopped(1));
    return name.isEmpty() ? QString(PathText::separator()) : name;
}

} // namespace

FolderImport::FolderImport(const AppContext& ctx, CatalogSession& session)
    : m_ctx(ctx)
    , m_session(session)
{}

FolderImport::~FolderImport() = default;

FolderImport::Outcome FolderImport::AddDirectory(const QModelIndex& selected)
{
    const QString keptText = m_session.panels().text(StatusPanels::CategoryPath);
    const auto restore = qScopeGuard([&] {
        m_session.setDataSaved(false);
        m_session.panels().setText(StatusPanels::CategoryPath, keptText);
    });
    WaitCursor wait(m_ctx.platform.busy);
    if (m_ctx.platform.folderChooser == nullptr)
        return {};
    const QString folder = FolderTools::BrowseForFolder(*m_ctx.platform.folderChooser);
    // A choice that is no path of this file system adds nothing, as a cancel does.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) ||
        QFile::decodeName(QFile::encodeName(folder)) != folder)
        return {};
    return importFolder(folder, selected);
}

FolderImport::Outcome FolderImport::importFolder(const QString& chosen, const QModelIndex& selected)
{
    m_outcome = {};
    m_stopped = false;
    m_visited.clear();
    bool walked = false;
    {
        // Window events run between the folders: nothing may change the tree or the list meanwhile.
        LongCommandHold hold(m_session);
        walked = walk(chosen, selected);
    }
    // The progress is gone before its answer shows.
    if (walked)
        finishMessage();
    return m_outcome;
}

bool FolderImport::walk(const QString& chosen, const QModelIndex& selected)
{
    const QString folder = PathText::withTrailingSeparator(chosen);
    Result<FolderListing> listing = FolderListing::read(folder);
    if (!listing) {
        report(kAddDirectoryError, listing.error());
        return false;
    }
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog) {
        report(kAddDirectoryError, catalog.error());
        return false;
    }
    m_catalog.emplace(std::move(catalog).value());
    const auto closeCatalog = qScopeGuard([this] {
        m_batch.reset();
        m_numbers.reset();
        m_catalog.reset();
    });
    Result<ItemNumbers> numbers = ItemNumbers::read(*m_catalog);
    if (!numbers) {
        report(kAddDirectoryError, numbers.error());
        return false;
    }
    m_numbers.emplace(std::move(numbers).value());

    CategoryTreeModel& tree = m_session.tree();
    const QString key = m_session.keys().GetNextKey(m_ctx, tree);
    if (key.isEmpty()) {
        report(kAddDirectoryError, Error::invalidArgument());
        return false;
    }
    const bool asChild =
        !tree.isEmpty() && !m_session.panels().currentCategory().isEmpty() && selected.isValid();
    if (!tree.insertNode(asChild ? selected : QModelIndex(), -1, key, categoryNameOf(folder)).isValid()) {
        report(kAddDirectoryError, Error::invalidArgument());
        return false;
    }
    // A close asked for from here on asks about the categories added.
    m_session.setDataSaved(false);
    m_outcome.key = key;
    m_outcome.categories = 1;
    m_outcome.skipped = listing->skipped;
    m_visited.insert({listing->device, listing->inode});

    Busy* busy = m_ctx.platform.busy;
    m_branches = int(listing->folders.size());
    if (busy != nullptr)
        busy->start(m_ctx.ProductName, folder, m_branches);
    const auto finishProgress = qScopeGuard([busy] {
        if (busy != nullptr)
            busy->finish();
    });

    m_batch.emplace(*m_catalog);
    m_rowsInBatch = 0;
    if (!insertFiles(folder, listing->files, key, 0, ItemRecords::InsertTime(m_ctx), kAddDirectoryError))
        return false;

    std::vector<Run> pending{Run{folder, key, listing->folders, 0}};
    while (!pending.empty() && !m_stopped) {
        const Run run = std::move(pending.back());
        pending.pop_back();
        std::vector<Run> children = importSubfolders(run);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(std::move(*child));
    }
    if (Status committed = m_batch->commit(); !committed && !m_stopped) {
        report(kSubfolderError, committed.error());
        m_stopped = true;
    }
    if (busy != nullptr && !m_outcome.canceled)
        busy->setValue(m_branches);
    return !m_stopped;
}

std::vector<FolderImport::Run> FolderImport::importSubfolders(const Run& run)
{
    std::vector<Run> children;
    if (run.subfolders.isEmpty())
        return children;
    const QString folder = PathText::withTrailingSeparator(run.folder);
    const QString insertTime = ItemRecords::InsertTime(m_ctx);
    Busy* busy = m_ctx.platform.busy;
    for (qsizetype idx = 0; idx < run.subfolders.size(); ++idx) {
        const QString& sub = run.subfolders.at(idx);
        const QString subPath = folder + sub;
        const int branch = run.branch == 0 ? int(idx) + 1 : run.branch;
        Result<FolderListing> listing = FolderListing::read(subPath);
        if (!listing) {
            // A folder that cannot be read is that folder's failure; its siblings are walked on.
            report(kSubfolderError, listing.error());
            continue;
        }
        if (m_visited.contains({listing->device, listing->inode}))
            continue;
        m_visited.insert({listing->device, listing->inode});
        m_outcome.skipped += listing->skipped;

        const QString key = m_session.keys().GetNextKey(m_ctx, m_session.tree());
        if (key.isEmpty() || !m_session.tree().appendNode(run.key, key, sub).isValid()) {
            report(kSubfolderError, Error::invalidArgument());
            return children;
        }
        ++m_outcome.categories;
        if (!insertFiles(PathText::withTrailingSeparator(subPath), listing->files, key, 1, insertTime,
                         kSubfolderError)) {
            m_stopped = true;
            return children;
        }
        m_session.panels().setText(StatusPanels::CategoryPath, QStringLiteral("Add Node -> ") + subPath);
        children.push_back(Run{subPath, key, std::move(listing.value().folders), branch});
        if (busy != nullptr) {
            busy->setValue(branch - 1);
            busy->processEvents();
            if (busy->wasCanceled()) {
                m_outcome.canceled = true;
                m_stopped = true;
                return children;
            }
        }
    }
    return children;
}

bool FolderImport::insertFiles(const QString& folder, const QStringList& files, const QString& key,
                               qint64 first, const QString& insertTime, const char* errorTitle)
{
    qint64 next = first;
    for (const QString& file : files) {
        Result<qint64> number = m_numbers->take(key, next);
        if (!number) {
            report(errorTitle, number.error());
            return false;
        }
        next = ItemRecords::numberAfter(number.value());
        const ItemRecord record = ItemRecords::MakeItemRecord(key, number.value(), folder + file, insertTime);
        if (Status inserted = ItemRecords::InsertItem(*m_catalog, record); !inserted) {
            report(errorTitle, inserted.error());
            return false;
        }
        ++m_outcome.items;
        if (++m_rowsInBatch >= kRowsPerCommit) {
            // Commit as the rows come, so that what was done stays even when the program is killed.
            if (Status committed = m_batch->commit(); !committed) {
                report(errorTitle, committed.error());
                return false;
            }
            m_batch.reset();
            m_batch.emplace(*m_catalog);
            m_rowsInBatch = 0;
        }
    }
    return true;
}

void FolderImport::report(const char* title, const Error& error)
{
    if (m_ctx.platform.messageBox == nullptr)
        return;
    m_ctx.platform.messageBox->show(error.description() + QStringLiteral("----") +
                                        QString::number(error.number()),
                                    MessageBox::OkOnly | MessageBox::Information, QString::fromLatin1(title));
}

void FolderImport::finishMessage()
{
    if (m_outcome.canceled)
        return;
    if (m_outcome.skipped == 0) {
        Messages::show(m_ctx, kMessageFinished, QStringLiteral("Operation Finished!"),
                       MessageBox::OkOnly | MessageBox::Information);
        return;
    }
    (void)Messages::showCount(m_ctx, kMessageNamesSkipped,
                              QStringLiteral("%1 file(s) were skipped: their names cannot be stored."),
                              m_outcome.skipped, MessageBox::OkOnly | MessageBox::Exclamation);
}

} // namespace quillnest
