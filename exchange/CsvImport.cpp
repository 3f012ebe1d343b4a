/*
 * Brings the rows of a CSV into a category of the open catalog. importFromDialog() gets the file
 * and the target, importFile() does the work, and report() turns the resulting Outcome into
 * messages. For each record categoryOf() turns the path into a key, nextNumber() draws the item's
 * number, and the item is inserted in the open batch. A Run carries the caches and counts these
 * steps share. Items go straight to the catalog opened for the import, while new categories go
 * through the session's tree.
 */
#include "exchange/CsvImport.h"

#include "exchange/CatalogExport.h"
#include "exchange/CsvReader.h"
#include "items/FileImport.h"
#include "items/ItemListModel.h"
#include "items/ItemNumbers.h"
#include "items/ItemRecords.h"
#include "localisation/LanguageFiles.h"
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
#include "tree/CategoryEditing.h"
#include "tree/CategoryKeys.h"
#include "tree/CategoryTreeModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

namespace quillnest {

namespace {

constexpr int kFinishedMessage = 13;
constexpr int kNotAnExportMessage = 72;
constexpr int kSkippedLinesMessage = 73;
constexpr int kNotImportedMessage = 74;
// The progress counts thousandths of the file.
constexpr int kProgressSteps = 1000;

// Used when the header fails without a read error, so that Outcome::failure is set either way.
Error notAnExport(const QString& file)
{
    return Error(Error::InvalidArgument,
                 QStringLiteral("The first line is not the header of an exported list"))
        .withPath(file);
}

} // namespace

// The state of one import. Its two references point at locals of importFile(), so a Run must not
// outlive that call.
struct CsvImport::Run
{
    CatalogDatabase& catalog;
    ItemNumbers& numbers;
    QString targetKey;
    // Category paths below the target, as the file spells them, and their keys.
    QHash<QString, QString> keys;
    // The last number each category handed out.
    QHash<QString, qint64> lastNumbers;
    Outcome outcome;
};

CsvImport::CsvImport(const AppContext& ctx, CatalogSession& session)
    : m_ctx(ctx)
    , m_session(session)
{}

QStringList CsvImport::namesOf(const QString& path)
{
    // Names are joined by a "\"; a "\" of a name itself is written twice.
    QStringList names;
    // Backslashes pair up from the left: A\\B\C gives the names A\B and C, and three in a row are
    // a literal one followed by a separator. A separator at either end of the path gives an empty
    // name.
    QString name;
    for (qsizetype at = 0; at < path.size(); ++at) {
        const QChar c = path.at(at);
        if (c != u'\\') {
            name += c;
        } else if (at + 1 < path.size() && path.at(at + 1) == u'\\') {
            name += c;
            ++at;
        } else {
            names.append(name);
            name.clear();
        }
    }
    names.append(name);
    return names;
}

QString CsvImport::categoryOf(Run& run, const QString& path)
{
    if (path.isEmpty())
        return run.targetKey;
    // Later rows of the same category end here, without a walk through the tree.
    if (const auto known = run.keys.constFind(path); known != run.keys.cend())
        return *known;
    // Every name is checked before the first category is made: a path that cannot stand adds none.
    const QStringList names = namesOf(path);
    if (!std::all_of(names.cbegin(), names.cend(), &CategoryEditing::acceptsName))
        return {};
    CategoryTreeModel& tree = m_session.tree();
    QString key = run.targetKey;
    QString prefix;
    for (const QString& name : names) {
        // The name is doubled again so that the prefix is spelled as in the file and the lookup of
        // whole paths finds it. It also keeps the single name A\B (cached as A\\B) apart from B
        // below A (cached as A\B).
        QString written = name;
        written.replace(u'\\', QStringLiteral("\\\\"));
        prefix = prefix.isEmpty() ? written : prefix + u'\\' + written;
        if (const auto known = run.keys.constFind(prefix); known != run.keys.cend()) {
            key = *known;
            continue;
        }
        // Looked up by key in each round, because appending a node can make an index taken earlier
        // invalid.
        const QModelIndex parent = tree.indexOfKey(key);
        // The tree keeps names trimmed, as a load gives them back.
        const QString trimmed = name.trimmed();
        QString found;
        // Stops at the first match, so among siblings of the same name the upper one is taken. The
        // comparison minds case.
        for (int row = 0; row < tree.rowCount(parent) && found.isEmpty(); ++row) {
            const QModelIndex child = tree.index(row, 0, parent);
            if (tree.textOf(child).trimmed() == trimmed)
                found = tree.keyOf(child);
        }
        if (found.isEmpty()) {
            found = m_session.keys().GetNextKey(m_ctx, tree);
            // Categories made for earlier names of this path stay in the tree and in the cache.
            // The failed one is not cached, so the next row with this path tries again.
            if (found.isEmpty() || !tree.appendNode(key, found, trimmed).isValid())
                return {};
            m_session.setDataSaved(false);
            ++run.outcome.categories;
        }
        run.keys.insert(prefix, found);
        key = found;
    }
    return key;
}

Result<qint64> CsvImport::nextNumber(Run& run, const QString& key)
{
    // Only the first row of a category asks the catalog for its highest number; after that the
    // remembered one serves. importFile() also uses the keys gathered here to tell which
    // categories rows went to.
    auto last = run.lastNumbers.find(key);
    if (last == run.lastNumbers.end()) {
        Result<qint64> highest = ItemRecords::HighestItemNumber(run.catalog, key);
        if (!highest)
            return highest.error();
        last = run.lastNumbers.insert(key, highest.value());
    }
    Result<qint64> number = run.numbers.take(key, ItemRecords::numberAfter(*last));
    // What take() gave is remembered, not what it was asked for, so the next row counts on from
    // the number really used.
    if (number)
        *last = number.value();
    return number;
}

// The file, its header, the target key, the catalog and the item numbers are checked in this order
// before anything is changed. Whichever fails first returns an Outcome whose counts are all zero.
CsvImport::Outcome CsvImport::importFile(const QString& file, const QString& categoryKey)
{
    Outcome failed;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        failed.failure = QFileInfo::exists(file) ? Error(Error::FileAccess, in.errorString()).withPath(file)
                                                 : Error::fileNotFound().withPath(file);
        return failed;
    }
    CsvReader reader(in);
    CsvReader::Record record;
    if (!reader.next(record) || record.malformed || record.fields != CatalogExport::csvColumns()) {
        // A read error says nothing about the file's form, so only a header that was read and
        // differs, or an empty file, counts as not an export.
        failed.notAnExport = !reader.error();
        failed.failure = reader.error().value_or(notAnExport(file));
        return failed;
    }
    if (!m_session.tree().containsKey(categoryKey)) {
        failed.failure = Error::invalidArgument();
        return failed;
    }

    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog) {
        failed.failure = catalog.error();
        return failed;
    }
    Result<ItemNumbers> numbers = ItemNumbers::read(catalog.value());
    if (!numbers) {
        failed.failure = numbers.error();
        return failed;
    }
    Run run{catalog.value(), numbers.value(), categoryKey, {}, {}, {}};
    // A reference, so that the categories counted in categoryOf() and the items counted here land
    // in the same Outcome.
    Outcome& outcome = run.outcome;
    {
        // Window events run between the rows: nothing may change the tree or the list meanwhile.
        LongCommandHold hold(m_session);
        // May be null: the import then runs without progress and cannot be canceled.
        Busy* busy = m_ctx.platform.busy;
        WaitCursor wait(busy);
        if (busy != nullptr)
            busy->start(m_ctx.ProductName, QDir::toNativeSeparators(file), kProgressSteps);
        // Declared after the hold and before the batch: on leaving the block the batch goes first,
        // then the progress closes, and the hold is released last.
        const auto closeProgress = qScopeGuard([busy] {
            if (busy != nullptr)
                busy->finish();
        });
        // At least 1, because the progress divides by it.
        const qint64 size = qMax<qint64>(1, in.size());

        std::optional<CatalogBatch> batch(std::in_place, run.catalog);
        // Rows already counted in outcome.items but not yet committed, which is what must come off
        // if the step is lost.
        qint64 inStep = 0;
        // The open step's rows are lost with it when its commit fails or SQLite gave it back.
        const auto endStep = [&]() -> Status {
            // The batch is dropped even when the commit fails, so the code after the loop does not
            // commit it twice. With 25000 rows and a failure in the last commit, 5000 come off and
            // 20000 remain counted.
            Status committed = batch->commit();
            batch.reset();
            if (!committed)
                outcome.items -= inStep;
            inStep = 0;
            return committed;
        };
        const auto fail = [&](const Error& error) {
            // If the batch still stands, its rows stay counted and the commit after the loop keeps
            // them. Zeroing inStep stops endStep() from subtracting the same rows again.
            if (run.catalog.batchLost()) {
                outcome.items -= inStep;
                inStep = 0;
            }
            outcome.failure = error;
        };
        const auto skip = [&outcome](qint64 line) {
            if (outcome.malformed++ == 0)
                outcome.firstMalformedLine = line;
        };
        while (reader.next(record)) {
            if (busy != nullptr) {
                // With 3000000 of 12000000 bytes read this shows 250. The cap holds if the file
                // grows during the import.
                if (busy->progressDue())
                    busy->setValue(
                        int(qMin<qint64>(kProgressSteps, reader.consumed() * kProgressSteps / size)));
                if (busy->eventsDue())
                    busy->processEvents();
                // Asked after the events have run, so a cancel among them takes effect before this
                // record is used.
                if (busy->wasCanceled()) {
                    outcome.canceled = true;
                    break;
                }
            }
            // Must come before the fixed field positions below, since a malformed record has no
            // fields.
            if (record.malformed || record.fields.size() != CatalogExport::csvColumns().size()) {
                skip(record.line);
                continue;
            }
            const QString key = categoryOf(run, record.fields[0]);
            if (key.isEmpty()) {
                skip(record.line);
                continue;
            }
            // A row of a path alone is a category without items of its own.
            if (std::all_of(record.fields.cbegin() + 1, record.fields.cend(),
                            [](const QString& field) { return field.isEmpty(); }))
                continue;
            Result<qint64> number = nextNumber(run, key);
            if (!number) {
                fail(number.error());
                break;
            }
            m_session.setDataSaved(false);
            const ItemRecord item{key,
                                  ItemRecords::fileIndexOf(number.value(), key),
                                  record.fields[1],
                                  record.fields[2],
                                  record.fields[3],
                                  record.fields[4],
                                  record.fields[5]};
            if (Status inserted = ItemRecords::InsertItem(run.catalog, item); !inserted) {
                fail(inserted.error());
                break;
            }
            ++outcome.items;
            if (++inStep >= kRowsPerCommit) {
                // endStep() has already corrected the count, so the failure is stored without
                // fail().
                if (Status committed = endStep(); !committed) {
                    outcome.failure = committed.error();
                    break;
                }
                batch.emplace(run.catalog);
            }
        }
        // Commits the last, partly filled step, also after a cancel or a failed row. An earlier
        // failure is kept over one from this commit.
        if (batch) {
            if (Status committed = endStep(); !committed && !outcome.failure)
                outcome.failure = committed.error();
        }
        // next() returns false both at the end of the input and on a read error; only this tells
        // them apart.
        if (!outcome.failure && reader.error())
            outcome.failure = reader.error();
    }
    // The new categories' rows are written now, while nothing else runs; a failure is told by the writer
    // when it tries again.
    (void)m_session.treeWriter().writePending();
    const QString listed = m_session.items().listedCategory();
    // The list on screen is loaded again only if it shows the target or a category that rows went
    // to.
    if (!listed.isEmpty() && (listed == categoryKey || run.lastNumbers.contains(listed)))
        (void)ItemRecords::SelectDatas(m_ctx, m_session, listed);
    return outcome;
}

// A wrong header is told alone. Any other failure can be followed by the message on skipped lines,
// and a cancel without either shows nothing.
void CsvImport::report(const QString& file, const Outcome& outcome) const
{
    const int style = MessageBox::OkOnly | MessageBox::Exclamation;
    if (outcome.failure) {
        const Error& error = *outcome.failure;
        if (outcome.notAnExport) {
            (void)Messages::showWith(
                m_ctx, kNotAnExportMessage,
                QStringLiteral("%1 is not a list exported by this program: its first line "
                               "must be %2"),
                style, QDir::toNativeSeparators(file), CatalogExport::csvColumns().join(u','));
            return;
        }
        (void)Messages::showWith(
            m_ctx, kNotImportedMessage,
            QStringLiteral("The list %1 could not be imported: %2 (%3). %4 item(s) went in."), style,
            QDir::toNativeSeparators(file), error.descriptionBeside(file), QString::number(error.number()),
            QString::number(outcome.items));
    }
    if (outcome.malformed > 0) {
        (void)Messages::showWith(
            m_ctx, kSkippedLinesMessage,
            QStringLiteral(
                "%1 line(s) of %2 could not be read and were skipped; the first of them is line %3."),
            style, QString::number(outcome.malformed), QDir::toNativeSeparators(file),
            QString::number(outcome.firstMalformedLine));
    }
    if (!outcome.failure && outcome.malformed == 0 && !outcome.canceled)
        (void)Messages::show(m_ctx, kFinishedMessage, QStringLiteral("Operation Finished!"),
                             MessageBox::OkOnly | MessageBox::Information);
}

void CsvImport::importFromDialog()
{
    if (!FileImport::checkCategory(m_ctx, m_session))
        return;
    if (m_ctx.platform.fileDialog == nullptr)
        return;
    QString title = LanguageFiles::lookup(m_ctx.ProgramFolder, m_ctx.CurrentLanguage,
                                          QStringLiteral("MainForm"), QStringLiteral("71"));
    if (title.isEmpty())
        title = QStringLiteral("Import...");
    const QString file = m_ctx.platform.fileDialog->openFile(
        title, QString(), {QStringLiteral("CSV (*.csv)"), QStringLiteral("All Files   (*)")}, 0);
    if (file.isEmpty())
        return;
    report(file, importFile(file, m_session.panels().currentCategory()));
}

} // namespace quillnest
