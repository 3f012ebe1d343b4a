#include "commands/ItemTransfer.h"

#include "fileinfo/FolderTools.h"
#include "fileinfo/MachineReachability.h"
#include "fileinfo/PathText.h"
#include "items/ItemDrops.h"
#include "items/ItemListModel.h"
#include "localisation/Messages.h"
#include "platform/Busy.h"
#include "platform/FileOperations.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogDatabase.h"

#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <filesystem>
#include <optional>

namespace quillnest {

namespace {

constexpr int kFinishedMessage = 13;
constexpr int kNotCopiedMessage = 41;
constexpr int kNotMovedMessage = 42;

// A row as the run takes it before the first file: later rows are found again by identifier, never by
// these texts.
struct TakenRow
{
    QString fileIndex;
    int hint = -1;
    QString alias;
    QString localFile;
};

// The name the file has on disk: a folder stored with a trailing separator still has one.
QString ownName(QString path)
{
    while (path.size() > 1 && path.endsWith(PathText::separator()))
        path.chop(1);
    return PathText::GetFileNameFromPath(path);
}

bool isSameEntry(const QString& first, const QString& second)
{
    std::error_code code;
    return std::filesystem::equivalent(std::filesystem::path(first.toStdU16String()),
                                       std::filesystem::path(second.toStdU16String()), code) &&
           !code;
}

// The files this run put into the destination. Two selected "report.txt" from two folders must not end as
// one file: the second would destroy the first. On a file system blind to case "Report.txt" is the same
// entry too, which only the file system can tell.
class WrittenTargets
{
public:
    bool contains(const QString& target) const
    {
        if (m_exact.contains(target))
            return true;
        const QStringList spellings = m_byFoldedName.value(ownName(target).toCaseFolded());
        return std::any_of(spellings.cbegin(), spellings.cend(),
                           [&target](const QString& written) { return isSameEntry(target, written); });
    }

    void add(const QString& target)
    {
        m_exact.insert(target);
        m_byFoldedName[ownName(target).toCaseFolded()].append(target);
    }

private:
    QSet<QString> m_exact;
    QHash<QString, QStringList> m_byFoldedName;
};

// Whether the file already lives in the folder, however either is spelled (a link to the folder, a
// trailing separator).
bool livesIn(const QString& source, const QString& folder)
{
    const QString sourceFolder = QFileInfo(PathText::GetFolderFromPath(source)).canonicalFilePath();
    return !sourceFolder.isEmpty() && sourceFolder == QFileInfo(folder).canonicalFilePath();
}

void report(const AppContext& ctx, const Error& error)
{
    if (ctx.platform.messageBox != nullptr)
        ctx.platform.messageBox->show(ItemDrops::failureText(error),
                                      MessageBox::OkOnly | MessageBox::Information, ctx.ProductName);
}

// One run over the taken rows into one destination.
class TransferRun
{
public:
    enum class Verdict
    {
        Done,
        Failed,
        // The catalog refused an update: going on would move files it can no longer follow.
        Stop
    };

    TransferRun(const AppContext& ctx, CatalogSession& session, ItemTransfer::Kind kind, QString folder,
                CatalogDatabase* catalog)
        : m_ctx(ctx)
        , m_session(session)
        , m_kind(kind)
        , m_folder(std::move(folder))
        , m_catalog(catalog)
    {
        if (ctx.platform.ping != nullptr && ctx.platform.clock != nullptr)
            m_machines.emplace(*ctx.platform.ping, *ctx.platform.clock);
    }

    QString progressText(const QString& alias) const
    {
        return (m_kind == ItemTransfer::Kind::Copy ? QStringLiteral("Copying : ")
                                                   : QStringLiteral("Moving : ")) +
               alias;
    }

    Verdict transfer(const TakenRow& row)
    {
        const QString& source = row.localFile;
        // A machine that does not answer would keep the file operation waiting for its timeout.
        if (PathText::isNetworkPath(source) && !isReachable(source))
            return Verdict::Failed;
        const QString text = progressText(row.alias);
        m_session.panels().setText(StatusPanels::CategoryPath, text);
        if (m_ctx.platform.busy != nullptr)
            m_ctx.platform.busy->setLabelText(text);

        const QString name = ownName(source);
        if (name.isEmpty())
            return Verdict::Failed;
        const QString target = m_folder + name;
        if (m_written.contains(target))
            return Verdict::Failed;
        if (m_kind == ItemTransfer::Kind::Copy) {
            if (!FileOperations::copy(source, target))
                return Verdict::Failed;
            m_written.add(target);
            return Verdict::Done;
        }
        return move(row, target);
    }

    // What stopped the run, told once the progress has closed.
    const QList<Error>& errors() const { return m_errors; }

private:
    bool isReachable(const QString& path)
    {
        const Result<QString> machine = PathText::GetUncMachineName(path);
        return machine && m_machines && m_machines->IsMachineReachable(machine.value());
    }

    Verdict move(const TakenRow& row, const QString& target)
    {
        const QString& source = row.localFile;
        // A file asked into the folder it lives in is there already: the move has nothing to do, and the
        // item is pointed at the folder as the user spelled it.
        const bool alreadyThere = livesIn(source, m_folder);
        if (!alreadyThere && !FileOperations::move(source, target))
            return Verdict::Failed;
        // From here the file is in the destination because of this run, wherever it came from.
        m_written.add(target);
        if (Status updated = m_catalog->setLocalFile(row.fileIndex, target); !updated) {
            // The catalog keeps the old place, so the file goes back there.
            const Status back = alreadyThere ? Status() : FileOperations::move(target, source);
            m_errors.append(updated.error());
            if (!back)
                m_errors.append(back.error());
            return Verdict::Stop;
        }
        ItemListModel& items = m_session.items();
        if (const int at = items.rowOf(row.fileIndex, row.hint); at >= 0) {
            ItemRecord record = items.item(at);
            record.LocalFile = target;
            items.setItem(at, record);
        }
        return Verdict::Done;
    }

    const AppContext& m_ctx;
    CatalogSession& m_session;
    ItemTransfer::Kind m_kind;
    QString m_folder;
    CatalogDatabase* m_catalog;
    // One per run: two rows on one server ask it once.
    std::optional<MachineReachability> m_machines;
    WrittenTargets m_written;
    QList<Error> m_errors;
};

} // namespace

ItemTransfer::ItemTransfer(const AppContext& ctx, CatalogSession& session)
    : m_ctx(ctx)
    , m_session(session)
{}

QList<ItemTransfer::SelectedRow> ItemTransfer::selectedRows(const ItemListModel& items, QList<int> rowNumbers)
{
    std::sort(rowNumbers.begin(), rowNumbers.end());
    rowNumbers.erase(std::unique(rowNumbers.begin(), rowNumbers.end()), rowNumbers.end());
    QList<SelectedRow> rows;
    rows.reserve(rowNumbers.size());
    for (const int number : std::as_const(rowNumbers)) {
        if (number >= 0 && number < items.rowCount())
            rows.append({items.item(number).FileIndex, number});
    }
    return rows;
}

ItemTransfer::Outcome ItemTransfer::copyTo(const QList<SelectedRow>& rows)
{
    // No row pressed yet, or its item just deleted: there is nothing the user pointed at.
    if (m_session.CurrentItem().isEmpty())
        return {};
    return run(Kind::Copy, rows);
}

ItemTransfer::Outcome ItemTransfer::moveTo(const QList<SelectedRow>& rows)
{
    return run(Kind::Move, rows);
}

QString ItemTransfer::chooseDestination()
{
    if (m_ctx.platform.folderChooser == nullptr || m_ctx.platform.messageBox == nullptr)
        return {};
    const QString folder = FolderTools::BrowseForFolder(*m_ctx.platform.folderChooser);
    if (folder.isEmpty() || !FolderTools::IsFolderWritable(folder, *m_ctx.platform.messageBox))
        return {};
    return folder;
}

void ItemTransfer::showCategoryAgain()
{
    const CategoryTreeModel& tree = m_session.tree();
    const QModelIndex node = tree.indexOfKey(m_session.panels().currentCategory());
    m_session.panels().setText(
        StatusPanels::CategoryPath,
        m_session.panels().categoryText(node.isValid() ? tree.textOf(node) : QString()));
}

ItemTransfer::Outcome ItemTransfer::run(Kind kind, const QList<SelectedRow>& rows)
{
    Outcome outcome;
    const QString folder = chooseDestination();
    if (folder.isEmpty())
        return outcome;
    ItemListModel& items = m_session.items();
    if (items.rowCount() == 0) {
        if (kind == Kind::Move)
            showCategoryAgain();
        return outcome;
    }

    QList<TakenRow> taken;
    taken.reserve(rows.size());
    for (const SelectedRow& row : rows) {
        const int at = items.rowOf(row.fileIndex, row.row);
        if (at < 0) {
            ++outcome.failed;
            continue;
        }
        const ItemRecord& item = items.item(at);
        taken.append({item.FileIndex, at, item.DefineName, item.LocalFile});
    }

    std::optional<CatalogDatabase> catalog;
    if (kind == Kind::Move) {
        Result<CatalogDatabase> opened =
            CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
        if (!opened) {
            report(m_ctx, opened.error());
            showCategoryAgain();
            return outcome;
        }
        catalog.emplace(std::move(opened).value());
        // Every move run counts as a change, one that moved nothing too, so the close offers to save.
        m_session.setDataSaved(false);
    }

    bool stopped = false;
    QList<Error> errors;
    {
        LongCommandHold hold(m_session);
        Busy* busy = m_ctx.platform.busy;
        std::optional<WaitCursor> wait;
        if (kind == Kind::Move)
            wait.emplace(busy);
        TransferRun transfer(m_ctx, m_session, kind, folder, catalog ? &*catalog : nullptr);
        if (busy != nullptr)
            busy->start(m_ctx.ProductName, transfer.progressText(QString()), int(taken.size()));
        const auto finishProgress = qScopeGuard([busy] {
            if (busy != nullptr)
                busy->finish();
        });
        int done = 0;
        for (const TakenRow& row : std::as_const(taken)) {
            const TransferRun::Verdict verdict = transfer.transfer(row);
            if (verdict == TransferRun::Verdict::Done)
                ++outcome.transferred;
            else
                ++outcome.failed;
            if (verdict == TransferRun::Verdict::Stop) {
                stopped = true;
                break;
            }
            ++done;
            if (busy != nullptr) {
                busy->setValue(done);
                busy->processEvents();
                // Stops between files: the file just done and its item stay as they are now.
                if (busy->wasCanceled()) {
                    outcome.canceled = true;
                    break;
                }
            }
        }
        errors = transfer.errors();
    }
    showCategoryAgain();
    for (const Error& error : std::as_const(errors))
        report(m_ctx, error);

    if (outcome.canceled) {
        m_session.setDataSaved(false);
        return outcome;
    }
    // A stopped run has said why; a count after it would only repeat it.
    if (stopped)
        return outcome;
    if (kind == Kind::Copy && outcome.failed == 0)
        (void)Messages::show(m_ctx, kFinishedMessage, QStringLiteral("Operation Finished!"),
                             MessageBox::OkOnly | MessageBox::Information);
    else if (kind == Kind::Copy)
        (void)Messages::showCount(m_ctx, kNotCopiedMessage, QStringLiteral("%1 file(s) were not copied."),
                                  outcome.failed, MessageBox::OkOnly | MessageBox::Exclamation);
    else if (outcome.failed > 0)
        (void)Messages::showCount(m_ctx, kNotMovedMessage, QStringLiteral("%1 file(s) were not moved."),
                                  outcome.failed, MessageBox::OkOnly | MessageBox::Exclamation);
    return outcome;
}

} // namespace quillnest
