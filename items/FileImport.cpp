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

Result<FileImport::Outcome> FileImport::importFiles(const AppContext& ctx, CatalogSession& session,
                                                    const QStringList& paths)
{
    return insertFiles(ctx, session, paths, Batch{session.panels().currentCategory()});
}

Result<FileImport::Outcome> FileImport::insertFiles(const AppContext& ctx, CatalogSession& session,
                                                    const QStringList& paths, const Batch& batch)
{
    // A long batch lets window events run between its files: nothing may change the list meanwhile. A short
    // one takes the hold all the same, so what the window allows does not hang on the batch's size.
    LongCommandHold hold(session);
    session.setDataSaved(false);
    Outcome outcome;
    const QString& key = batch.categoryKey;
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    Result<qint64> highest = ItemRecords::HighestItemNumber(catalog.value(), key);
    if (!highest)
        return highest.error();
    Result<ItemNumbers> numbers = ItemNumbers::read(catalog.value());
    if (!numbers)
        return numbers.error();
    const QString insertTime = ItemRecords::InsertTime(ctx);
    const bool listed = batch.appendRows && session.items().listedCategory() == key;
    // Panel 3 counts the rows the batch appended, however it ends.
    const auto countRows = qScopeGuard([&session, listed] {
        if (listed)
            session.panels().setText(StatusPanels::ObjectCount,
                                     session.panels().objectCountText(session.items().rowCount()));
    });

    CatalogBatch transaction(catalog.value());
    qint64 next = highest.value();
    // A long batch (a drop of thousands of files) shows its progress and can be stopped after any file.
    Busy* busy = paths.size() >= kProgressFrom ? ctx.platform.busy : nullptr;
    WaitCursor wait(busy);
    ProgressRun progress(busy, ctx.ProductName, int(paths.size()));
    int done = 0;
    for (const QString& path : paths) {
        if (busy) {
            busy->setValue(done);
            if (done % kEventsEvery == 0)
                busy->processEvents();
            if (busy->wasCanceled())
                break;
        }
        ++done;
        if (!isStorable(path)) {
            ++outcome.skipped;
            continue;
        }
        if (batch.skipFolders && QFileInfo(path).isDir())
            continue;
        if (batch.skipEmptyAlias && PathText::RemoveExtension(PathText::GetFileNameFromPath(path)).isEmpty())
            continue;
        Result<qint64> number = numbers.value().take(key, ItemRecords::numberAfter(next));
        if (!number)
            return number.error();
        next = number.value();
        const ItemRecord record = ItemRecords::MakeItemRecord(key, next, path, insertTime);
        if (Status inserted = ItemRecords::InsertItem(catalog.value(), record); !inserted)
            return inserted.error();
        // The row goes into the list only once its item is in the catalog.
        if (listed)
            ItemRecords::AppendItemRow(session.items(), record);
        ++outcome.inserted;
    }
    if (Status committed = transaction.commit(); !committed)
        return committed.error();
    return outcome;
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
    // A failure while inserting ends the import without a word; the items before it stay.
    const Result<Outcome> outcome = importFiles(ctx, session, chosen);
    if (outcome && outcome.value().skipped > 0) {
        (void)Messages::showCount(ctx, kSkippedNamesMessage,
                                  QStringLiteral("%1 file(s) were skipped: their names cannot be stored."),
                                  outcome.value().skipped, MessageBox::OkOnly | MessageBox::Exclamation);
    }
}

} // namespace quillnest
