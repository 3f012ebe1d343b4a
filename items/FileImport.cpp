#include "items/FileImport.h"

#include "fileinfo/PathText.h"
#include "items/ItemListModel.h"
#include "items/ItemNumbers.h"
#include "items/ItemRecords.h"
#include "localisation/Messages.h"
#include "platform/Busy.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace quillnest {

namespace {

constexpr int kSelectCategoryMessage = 8;
constexpr int kSkippedNamesMessage = 44;
constexpr int kNotWrittenMessage = 60;
// Batches from this size on show their progress; window events run after every so many files.
constexpr qsizetype kProgressFrom = 200;
constexpr int kEventsEvery = 50;

// A path is kept only when its text names the file's bytes exactly: another text would catalogue a file
// that is not there. A name whose bytes were no text reaches us with replacement characters in their place.
bool isStorable(const QString& path)
{
    return QDir::isAbsolutePath(path) && !path.contains(QChar::ReplacementCharacter) &&
           QFile::decodeName(QFile::encodeName(path)) == path;
}

// The progress dialog of a long batch, closed however the batch ends.
class ProgressRun
{
public:
    ProgressRun(Busy* busy, const QString& title, int files)
        : m_busy(busy)
    {
        if (m_busy)
            m_busy->start(title, QStringLiteral("Adding files ..."), files);
    }
    ~ProgressRun()
    {
        if (m_busy)
            m_busy->finish();
    }
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

private:
    Busy* m_busy;
};

} // namespace

QStringList FileImport::dialogFilters()
{
    // "All Files" matches every name, also one without a dot.
    return {QStringLiteral("Txt File   (*.txt)"), QStringLiteral("Exe File   (*.exe)"),
            QStringLiteral("MP3 File   (*.mp3)"), QStringLiteral("BMP File   (*.bmp)"),
            QStringLiteral("JPG File   (*.jpg)"), QStringLiteral("All Files   (*)")};
}

bool FileImport::checkCategory(const AppContext& ctx, const CatalogSession& session)
{
    if (!session.panels().currentCategory().isEmpty())
        return true;
    (void)Messages::show(ctx, kSelectCategoryMessage, QStringLiteral("Please select a category to import !"),
                         MessageBox::OkOnly | MessageBox::Information);
    return false;
}

FileImport::Outcome FileImport::importFiles(const AppContext& ctx, CatalogSession& session,
                                            const QStringList& paths)
{
    return insertFiles(ctx, session, paths, Batch{session.panels().currentCategory()});
}

FileImport::Outcome FileImport::insertFiles(const AppContext& ctx, CatalogSession& session,
                                            const QStringList& paths, const Batch& batch)
{
    // A long batch lets window events run between its files: nothing may change the list meanwhile. A short
    // one takes the hold all the same, so what the window allows does not hang on the batch's size.
    LongCommandHold hold(session);
    session.setDataSaved(false);
    Outcome outcome;
    const auto fail = [&outcome, &paths](const Error& error) {
        outcome.failure = error;
        outcome.notInserted = int(paths.size()) - outcome.done;
        return outcome;
    };
    const QString& key = batch.categoryKey;
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return fail(catalog.error());
    Result<qint64> highest = ItemRecords::HighestItemNumber(catalog.value(), key);
    if (!highest)
        return fail(highest.error());
    Result<ItemNumbers> numbers = ItemNumbers::read(catalog.value());
    if (!numbers)
        return fail(numbers.error());
    const QString insertTime = ItemRecords::InsertTime(ctx);
    const bool listed = batch.appendRows && session.items().listedCategory() == key;
    // Panel 3 counts the rows the batch appended, however it ends.
    const auto countRows = qScopeGuard([&session, listed] {
        if (listed)
            session.panels().setText(StatusPanels::ObjectCount,
                                     session.panels().objectCountText(session.items().rowCount()));
    });

    // What the open step holds; the steps before it are in the file.
    struct Step
    {
        int firstPath = 0;
        int inserted = 0;
        int skipped = 0;
    } step;
    std::optional<CatalogBatch> transaction(std::in_place, catalog.value());
    // Ends the open step. When its commit fails, its rows leave the list again and the batch counts from the
    // step's start, so the caller hears only of files that are in the file.
    const auto endStep = [&]() -> Status {
        Status committed = transaction->commit();
        transaction.reset();
        if (!committed) {
            // Whether SQLite rolled the step back itself or the commit did, none of it is in the file.
            if (listed) {
                QList<int> appended;
                const int rows = session.items().rowCount();
                for (int row = rows - step.inserted; row < rows; ++row)
                    appended.append(row);
                session.items().removeItemRows(std::move(appended));
            }
            outcome.inserted -= step.inserted;
            outcome.skipped -= step.skipped;
            outcome.done = step.firstPath;
        }
        step = Step{outcome.done};
        return committed;
    };

    qint64 next = highest.value();
    // A long batch (a drop of thousands of files) shows its progress and can be stopped after any file.
    Busy* busy = paths.size() >= kProgressFrom ? ctx.platform.busy : nullptr;
    WaitCursor wait(busy);
    ProgressRun progress(busy, ctx.ProductName, int(paths.size()));
    for (const QString& path : paths) {
        if (busy) {
            busy->setValue(outcome.done);
            if (outcome.done % kEventsEvery == 0)
                busy->processEvents();
            if (busy->wasCanceled())
                break;
        }
        if (!isStorable(path)) {
            ++outcome.skipped;
            ++step.skipped;
            ++outcome.done;
            continue;
        }
        if (batch.skipFolders && QFileInfo(path).isDir()) {
            ++outcome.done;
            continue;
        }
        if (batch.skipEmptyAlias &&
            PathText::RemoveExtension(PathText::GetFileNameFromPath(path)).isEmpty()) {
            ++outcome.done;
            continue;
        }
        Result<qint64> number = numbers.value().take(key, ItemRecords::numberAfter(next));
        Status inserted = number ? Status() : Status(number.error());
        if (number) {
            next = number.value();
            const ItemRecord record = ItemRecords::MakeItemRecord(key, next, path, insertTime);
            inserted = ItemRecords::InsertItem(catalog.value(), record);
            // The row goes into the list only once its item is in the catalog.
            if (inserted && listed)
                ItemRecords::AppendItemRow(session.items(), record);
        }
        if (!inserted) {
            // What ran before the failure stays, unless the catalog rolled it back with the failure.
            (void)endStep();
            return fail(inserted.error());
        }
        ++outcome.inserted;
        ++step.inserted;
        ++outcome.done;
        if (step.inserted >= kRowsPerCommit) {
            if (Status committed = endStep(); !committed)
                return fail(committed.error());
            transaction.emplace(catalog.value());
        }
    }
    if (Status committed = endStep(); !committed)
        return fail(committed.error());
    return outcome;
}

void FileImport::reportOutcome(const AppContext& ctx, const CatalogSession& session, const Outcome& outcome)
{
    if (outcome.failure) {
        (void)Messages::showWith(
            ctx, kNotWrittenMessage,
            QStringLiteral(
                "The items could not be written into %1: %2 (%3). %4 file(s) went in, %5 did not."),
            MessageBox::OkOnly | MessageBox::Exclamation, QDir::toNativeSeparators(session.ConnString()),
            outcome.failure->descriptionBeside(session.ConnString()),
            QString::number(outcome.failure->number()), QString::number(outcome.inserted),
            QString::number(outcome.notInserted));
    }
    if (outcome.skipped > 0) {
        (void)Messages::showCount(ctx, kSkippedNamesMessage,
                                  QStringLiteral("%1 file(s) were skipped: their names cannot be stored."),
                                  outcome.skipped, MessageBox::OkOnly | MessageBox::Exclamation);
    }
}

void FileImport::importFromDialog(const AppContext& ctx, CatalogSession& session)
{
    if (!checkCategory(ctx, session))
        return;
    session.setDataSaved(false);
    if (ctx.platform.fileDialog == nullptr)
        return;
    const QStringList chosen = ctx.platform.fileDialog->openFiles(
        QStringLiteral("Select one or More Files"), QString(), dialogFilters(), kPreselectedFilter);
    if (chosen.isEmpty())
        return;
    reportOutcome(ctx, session, importFiles(ctx, session, chosen));
}

} // namespace quillnest
