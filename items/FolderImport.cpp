#include "items/FolderImport.h"

#include "fileinfo/FolderTools.h"
#include "fileinfo/PathText.h"
#include "items/FolderListing.h"
#include "items/ItemRecords.h"
#include "localisation/LanguageFiles.h"
#include "localisation/Messages.h"
#include "platform/Busy.h"
#include "platform/FreedMemory.h"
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
constexpr int kMessageNotWritten = 61;
constexpr int kMessageNotRead = 62;
constexpr int kMessageNotIndexed = 66;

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
    m_uncommitted.clear();
    m_rowsInBatch = 0;
    m_commitEachFolder = false;
    m_writeFailure.reset();
    m_readFailure.reset();
    m_indexFailure.reset();
    m_progressShown = false;
    bool walked = false;
    {
        // Window events run between the folders: nothing may change the tree or the list meanwhile.
        LongCommandHold hold(m_session);
        walked = walk(chosen, selected);
    }
    // The new categories' rows are written while the progress shows, not behind the answer's box, which
    // would stand frozen meanwhile. A failure here is not told: the writer tries again at the next turn
    // of the event loop and tells it then.
    (void)m_session.treeWriter().writePending();
    Busy* busy = m_ctx.platform.busy;
    if (busy != nullptr && m_progressShown)
        busy->finish();
    m_visited = {};
    m_uncommitted = {};
    // The import's page cache and the walk's lists are freed by now.
    FreedMemory::returnToSystem();
    // The progress is gone before its answer shows.
    finishMessage(walked);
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
    // Only a faster import is at stake: a connection that keeps its default cache imports all the same.
    (void)m_catalog->usePageCache(kPageCacheKiB);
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
    if (busy != nullptr) {
        busy->start(m_ctx.ProductName, folder, m_branches);
        // Closed once the tree's rows are written too.
        m_progressShown = true;
    }

    m_batch.emplace(*m_catalog);
    // Into an empty FTable, the rows go in first and the category index is built from them at the end, in
    // the last transaction; a catalog that lost the index on the way gets it back there too.
    if (Result<bool> holds = m_catalog->holdsItems(); holds && !holds.value())
        (void)m_catalog->dropCategoryIndex();
    const auto buildIndex = qScopeGuard([this, busy] {
        // The index of a million rows takes a second to build: the window answers meanwhile, and a
        // cancel is heard, though the index is built all the same, as the lists of the categories need it.
        if (busy != nullptr) {
            m_catalog->setProgressHandler(kIndexStepsPerCall, [this, busy] {
                if (busy->eventsDue()) {
                    busy->processEvents();
                    m_outcome.canceled = m_outcome.canceled || busy->wasCanceled();
                }
                return false;
            });
        }
        Status indexed = m_catalog->buildCategoryIndex();
        Status committed = m_batch->commit();
        m_batch.reset();
        m_catalog->setProgressHandler(0, {});
        // Without the index every list of a category would read the whole table: it is tried once more
        // on its own, and said at the end when the catalog cannot hold it. A save builds it again.
        if (!indexed || !committed)
            indexed = m_catalog->buildCategoryIndex();
        if (!indexed)
            m_indexFailure = indexed.error();
    });
    // The chosen folder's items are committed before the walk: whatever fails below, they need not be
    // written again.
    if (insertFiles(FolderItems{key, folder, listing->files, 0, ItemRecords::InsertTime(m_ctx), {}, false}))
        commit();
    if (!m_session.tree().containsKey(key)) {
        // Named as left out already: what lies below it is counted with it.
        for (const QString& sub : std::as_const(listing->folders))
            countLeftOut(PathText::withTrailingSeparator(folder) + sub);
        m_outcome.key.clear();
        return false;
    }

    std::vector<Run> pending{Run{folder, key, listing->folders, 0}};
    while (!pending.empty() && !m_stopped) {
        const Run run = std::move(pending.back());
        pending.pop_back();
        // A category a failure took away takes its folder's run with it.
        if (!m_session.tree().containsKey(run.key))
            continue;
        std::vector<Run> children = importSubfolders(run);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(std::move(*child));
    }
    commit();
    if (busy != nullptr && !m_outcome.canceled)
        busy->setValue(m_branches);
    if (!m_session.tree().containsKey(key))
        m_outcome.key.clear();
    return !m_outcome.key.isEmpty();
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
        if (listing) {
            if (m_visited.contains({listing->device, listing->inode}))
                continue;
            m_visited.insert({listing->device, listing->inode});
            m_outcome.skipped += listing->skipped;
        }

        const QString key = m_session.keys().GetNextKey(m_ctx, m_session.tree());
        if (key.isEmpty() || !m_session.tree().appendNode(run.key, key, sub).isValid()) {
            report(kSubfolderError, Error::invalidArgument());
            return {};
        }
        ++m_outcome.categories;
        if (!listing) {
            // A folder that cannot be read keeps its place in the tree, empty; its siblings are walked on.
            if (!m_readFailure)
                m_readFailure = listing.error();
            m_outcome.unread.append(subPath);
        } else if (!insertFiles(FolderItems{key,
                                            PathText::withTrailingSeparator(subPath),
                                            listing->files,
                                            1,
                                            insertTime,
                                            {},
                                            false})) {
            // The run ends here: no further sibling, and nothing below the ones it added.
            // What it leaves out is named in the order the walk would have come to it.
            for (qsizetype later = idx + 1; later < run.subfolders.size(); ++later)
                leaveOut(folder + run.subfolders.at(later));
            for (const Run& added : children) {
                for (const QString& below : added.subfolders)
                    leaveOut(PathText::withTrailingSeparator(added.folder) + below);
            }
            return {};
        } else {
            children.push_back(Run{subPath, key, std::move(listing.value().folders), branch});
        }
        // Per folder, the status text and the progress would cost the window more than the import.
        if (busy == nullptr || busy->progressDue()) {
            m_session.panels().setText(StatusPanels::CategoryPath, QStringLiteral("Add Node -> ") + subPath);
            if (busy != nullptr)
                busy->setValue(branch - 1);
        }
        if (busy != nullptr && busy->eventsDue()) {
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

bool FolderImport::insertFiles(FolderItems items)
{
    qint64 next = items.first;
    qint64 rows = 0;
    const QByteArray keyUtf8 = items.key.toUtf8();
    const QByteArray insertTime = items.insertTime.toUtf8();
    QByteArray id;
    QByteArray path = QFile::encodeName(items.folder);
    const qsizetype folderLength = path.size();
    for (const QByteArray& file : std::as_const(items.files)) {
        Status inserted;
        if (!items.again) {
            Result<qint64> number = m_numbers->take(items.key, next);
            if (number) {
                items.numbers.append(number.value());
                next = ItemRecords::numberAfter(number.value());
            } else {
                inserted = number.error();
            }
        }
        if (inserted) {
            // The record ItemRecords::MakeItemRecord makes, from the bytes: the alias is the name up to
            // its last dot, and a dot is one byte in UTF-8, never part of another character.
            id.setNum(items.numbers.at(rows));
            id.append('#').append(keyUtf8);
            path.truncate(folderLength);
            path.append(file);
            const qsizetype dot = file.lastIndexOf('.');
            inserted = m_catalog->insertItemUtf8({keyUtf8, id,
                                                  QByteArrayView(file).first(dot < 0 ? file.size() : dot),
                                                  file, path, insertTime, QByteArrayView("")});
        }
        if (!inserted) {
            writeFailed(inserted.error(), items, rows);
            return false;
        }
        ++rows;
        ++m_outcome.items;
    }
    if (rows == 0)
        return true;
    const QString key = items.key;
    m_rowsInBatch += rows;
    m_uncommitted.push_back(std::move(items));
    // Commits fall between folders, so that a folder's items are either all in the file or all open.
    if (m_commitEachFolder || m_rowsInBatch >= kRowsPerCommit)
        commit();
    return m_session.tree().containsKey(key);
}

void FolderImport::commit()
{
    Status committed = m_batch->commit();
    m_batch.reset();
    m_batch.emplace(*m_catalog);
    std::vector<FolderItems> open = std::exchange(m_uncommitted, {});
    m_rowsInBatch = 0;
    if (!committed) {
        if (!m_writeFailure)
            m_writeFailure = committed.error();
        writeAgain(std::move(open));
    }
}

void FolderImport::writeFailed(const Error& error, FolderItems& items, qint64 rows)
{
    if (!m_writeFailure)
        m_writeFailure = error;
    m_outcome.items -= rows;
    m_outcome.notInserted += items.files.size();
    // The transaction may stand with the folder's first items in it; they go with their category.
    if (!m_catalog->batchLost() && rows > 0 && !m_catalog->deleteCategoryItems(items.key) &&
        !m_catalog->batchLost()) {
        // They would not go: they stay, and their category with them, to be committed with the rest.
        m_outcome.items += rows;
        m_outcome.notInserted -= rows;
        items.files = items.files.mid(0, rows);
        m_rowsInBatch += rows;
        m_uncommitted.push_back(items);
        return;
    }
    removeCategory(items.key, items.folder);
    if (m_catalog->batchLost()) {
        m_batch.reset();
        m_batch.emplace(*m_catalog);
        std::vector<FolderItems> lost = std::exchange(m_uncommitted, {});
        m_rowsInBatch = 0;
        writeAgain(std::move(lost));
    }
}

void FolderImport::writeAgain(std::vector<FolderItems> lost)
{
    // From here on a full disk costs one folder at a time.
    m_commitEachFolder = true;
    for (FolderItems& items : lost) {
        m_outcome.items -= items.files.size();
        if (items.again || !m_session.tree().containsKey(items.key)) {
            m_outcome.notInserted += items.files.size();
            removeCategory(items.key, items.folder);
            continue;
        }
        items.again = true;
        (void)insertFiles(std::move(items));
    }
}

void FolderImport::removeCategory(const QString& key, const QString& folder)
{
    CategoryTreeModel& tree = m_session.tree();
    const QModelIndex node = tree.indexOfKey(key);
    // Below a category removed before, it went with it.
    if (!node.isValid())
        return;
    m_outcome.categories -= tree.branchSize(node);
    const QString path = PathText::withTrailingSeparator(folder).chopped(1);
    m_outcome.leftOut.append(path.isEmpty() ? QString(PathText::separator()) : path);
    (void)tree.removeNode(node);
}

void FolderImport::leaveOut(const QString& folder)
{
    m_outcome.leftOut.append(folder);
    countLeftOut(folder);
}

void FolderImport::countLeftOut(const QString& folder)
{
    std::vector<QString> pending{folder};
    while (!pending.empty()) {
        const QString at = std::move(pending.back());
        pending.pop_back();
        Result<FolderListing> listing = FolderListing::read(at);
        // What cannot be read could not have gone in either; it is not counted.
        if (!listing || m_visited.contains({listing->device, listing->inode}))
            continue;
        m_visited.insert({listing->device, listing->inode});
        m_outcome.notInserted += listing->files.size();
        for (const QString& sub : std::as_const(listing->folders))
            pending.push_back(PathText::withTrailingSeparator(at) + sub);
    }
}

void FolderImport::report(const char* title, const Error& error)
{
    if (m_ctx.platform.messageBox == nullptr)
        return;
    m_ctx.platform.messageBox->show(error.description() + QStringLiteral("----") +
                                        QString::number(error.number()),
                                    MessageBox::OkOnly | MessageBox::Information, QString::fromLatin1(title));
}

void FolderImport::finishMessage(bool walked)
{
    const auto firstPaths = [](const QStringList& paths) {
        QString named;
        for (const QString& path : paths.mid(0, kPathsNamed))
            named += u'\n' + QDir::toNativeSeparators(path);
        return named;
    };
    const int warning = MessageBox::OkOnly | MessageBox::Exclamation;
    if (m_writeFailure) {
        (void)Messages::showWith(
            m_ctx, kMessageNotWritten,
            QStringLiteral("The items could not be written into %1: %2 (%3). %4 file(s) went in, %5 did not. "
                           "%6 folder(s) were left out, the first of them:%7"),
            warning, QDir::toNativeSeparators(m_session.ConnString()),
            m_writeFailure->descriptionBeside(m_session.ConnString()),
            QString::number(m_writeFailure->number()), QString::number(m_outcome.items),
            QString::number(m_outcome.notInserted), QString::number(m_outcome.leftOut.size()),
            firstPaths(m_outcome.leftOut));
    }
    if (m_indexFailure) {
        (void)Messages::showWith(
            m_ctx, kMessageNotIndexed,
            QStringLiteral("The category index could not be written into %1: %2 (%3). Each category's list "
                           "reads the whole Database until a save writes the index."),
            warning, QDir::toNativeSeparators(m_session.ConnString()),
            m_indexFailure->descriptionBeside(m_session.ConnString()),
            QString::number(m_indexFailure->number()));
    }
    if (m_readFailure) {
        (void)Messages::showWith(
            m_ctx, kMessageNotRead,
            QStringLiteral("%1 folder(s) could not be read (%2), and their categories are empty. The first "
                           "of them:%3"),
            warning, QString::number(m_outcome.unread.size()), m_readFailure->cause(),
            firstPaths(m_outcome.unread));
    }
    if (!walked || m_outcome.canceled)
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
