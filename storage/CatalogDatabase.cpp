/*
 * Reads and writes one SQLite catalog file through a fixed table of SQL texts, indexed by
 * operation. Writes bind their values and pass through runBound; reads copy rows into a list or
 * hand them one by one to a callback that can stop the walk. Statements obtained through
 * statement() are kept for reuse, so they must go before the connection does. The batch depth and
 * transaction flag decide who begins and commits, and runBound keeps the error that cost a batch
 * its transaction until leaveBatch reports it. Static functions check, snapshot, copy or compact
 * whole files on connections of their own.
 */
#include "storage/CatalogDatabase.h"

#include "platform/FileOperations.h"
#include "storage/CatalogChangeReport.h"
#include "storage/CatalogShape.h"
#include "storage/SlotRowCopy.h"
#include "storage/TreeRowRule.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <filesystem>
#include <sqlite3.h>

namespace quillnest {

namespace {

// Entry N of the statement table must be operation N, and every operation must have its statement.
template <typename Entries> constexpr bool listsEveryOperationInOrder(const Entries& entries)
{
    // A std::array given too few entries fills the rest with operation 0 and a null text, so a
    // table that is short at its end fails here, as does one with two entries swapped.
    for (std::size_t n = 0; n < entries.size(); ++n) {
        if (std::size_t(entries[n].operation) != n || entries[n].sql == nullptr)
            return false;
    }
    return true;
}

} // namespace

// Indexes the table directly, without a search, which is right only because entry N is operation
// N. The operation must be below OperationCount, which is a count and has no entry.
const char* CatalogDatabase::sqlOf(Operation operation)
{
    struct Entry
    {
        Operation operation;
        const char* sql;
    };
    // A new operation goes into the enum and into this table at the same place. The methods that
    // run a SELECT take its columns by number, so a changed column list means changed numbers
    // there. Names match without regard to case in SQLite: TreeViewNode and TreeviewNode are one
    // column.
    static constexpr std::array<Entry, OperationCount> kStatements{{
        {ReadTree, R"(SELECT "i", "parent", "key", "text" FROM TreeviewTable ORDER BY "i")"},
        {ClearTree, "DELETE FROM TreeviewTable"},
        {AppendTreeRow, R"(INSERT INTO TreeviewTable ("parent", "key", "text") VALUES (?1, ?2, ?3))"},
        {SetTreeText, R"(UPDATE TreeviewTable SET "text" = ?2 WHERE "key" = ?1)"},
        {DeleteTreeRow, R"(DELETE FROM TreeviewTable WHERE "key" = ?1)"},
        {ClearBackup, "DELETE FROM Fbackup"},
        {ClearItems, "DELETE FROM FTable"},
        {ItemsOfCategory,
         "SELECT TreeviewNode, FileIndex, DefineName, Filename, LocalFile, InsertTime, Comment "
         "FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid"},
        {ItemIdsOfCategory, "SELECT FileIndex FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid"},
        {ItemIds, "SELECT FileIndex FROM FTable"},
        // By position: the column order is the catalog format.
        {InsertItem, "INSERT INTO FTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"},
        {MoveItem, "UPDATE FTable SET TreeviewNode = ?2 WHERE FileIndex = ?1"},
        {SetAlias, "UPDATE FTable SET DefineName = ?2 WHERE FileIndex = ?1"},
        {SetComment, "UPDATE FTable SET Comment = ?2 WHERE FileIndex = ?1"},
        {SetFilename, "UPDATE FTable SET Filename = ?2 WHERE FileIndex = ?1"},
        {SetLocalFile, "UPDATE FTable SET LocalFile = ?2 WHERE FileIndex = ?1"},
        {SetFileLocation, "UPDATE FTable SET Filename = ?2, LocalFile = ?3 WHERE FileIndex = ?1"},
        {SetProperties, "UPDATE FTable SET Filename = ?2, LocalFile = ?3, InsertTime = ?4, Comment = ?5 "
                        "WHERE FileIndex = ?1"},
        {DeleteItem, "DELETE FROM FTable WHERE FileIndex = ?1"},
        {DeleteCategoryItems, "DELETE FROM FTable WHERE TreeViewNode = ?1"},
        // The count alone, as an aggregate of the rowids too costs a second pass over the index's entries;
        // the highest rowid is the last entry of the category in its index.
        {CountOfCategory, "SELECT count(*) FROM FTable WHERE TreeviewNode = ?1"},
        {LastRowOfCategory, "SELECT rowid FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid DESC LIMIT 1"},
        // The category's index holds each row's rowid in rowid order: the list's order, without a sort.
        {ItemRowsOfCategory, "SELECT rowid FROM FTable WHERE TreeviewNode = ?1 AND rowid BETWEEN ?2 AND ?3 "
                             "ORDER BY rowid LIMIT ?4"},
        {ItemAtRow, "SELECT TreeviewNode, FileIndex, DefineName, Filename, LocalFile, InsertTime, Comment "
                    "FROM FTable WHERE rowid = ?1"},
        {RowOfItem, "SELECT rowid FROM FTable WHERE FileIndex = ?1"},
        {AliasesOfCategory, "SELECT rowid, DefineName FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid"},
        {FilenamesOfCategory, "SELECT rowid, Filename FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid"},
        {LocalFilesOfCategory, "SELECT rowid, LocalFile FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid"},
        {InsertTimesOfCategory,
         "SELECT rowid, InsertTime FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid"},
        {CommentsOfCategory, "SELECT rowid, Comment FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid"},
        {ItemsBetweenRows,
         "SELECT rowid, TreeviewNode, FileIndex, DefineName, Filename, LocalFile, InsertTime, Comment "
         "FROM FTable WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid"},
        {SearchTextsBetweenRows, "SELECT rowid, TreeviewNode, DefineName, Filename, LocalFile, Comment "
                                 "FROM FTable WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid"},
        {InsertTimesBetweenRows,
         "SELECT rowid, InsertTime FROM FTable WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid"},
        {AllItems, "SELECT TreeviewNode, FileIndex, DefineName, Filename, LocalFile, InsertTime, Comment "
                   "FROM FTable ORDER BY rowid"},
    }};
    static_assert(listsEveryOperationInOrder(kStatements),
                  "the statement table lists each operation once, in the order of the enum");
    // The table is static, so the returned pointer stays valid for the life of the program.
    return kStatements[operation].sql;
}

// The array starts with unprepared statements; statement() fills each slot at its first use. As
// the array is on the heap, a move of this object leaves the address of every slot unchanged.
CatalogDatabase::CatalogDatabase(SqliteConnection connection)
    : m_connection(std::move(connection))
    , m_statements(std::make_unique<std::array<SqliteStatement, OperationCount>>())
{}

// Defaulted here and not in the header, which only declares CatalogChangeReport: destroying
// m_changes needs the full type. A default move copies m_batchDepth and m_inTransaction, so the
// source object keeps them too; that is why the destructor asks isOpen before it acts on the flag.
CatalogDatabase::CatalogDatabase(CatalogDatabase&&) noexcept = default;
CatalogDatabase& CatalogDatabase::operator=(CatalogDatabase&&) noexcept = default;

// The result of this COMMIT is dropped, as a destructor has nobody to tell. A caller that needs to
// know whether its batch was kept learns it from leaveBatch, which clears the flag, so that
// nothing is committed here a second time.
CatalogDatabase::~CatalogDatabase()
{
    // A batch whose guard went with a moved-from object still keeps what it did.
    if (m_inTransaction && m_connection.isOpen())
        (void)m_connection.execute("COMMIT");
    // Statements go before the connection they belong to.
    m_statements.reset();
    // The hooks come off before the connection closes.
    if (m_changes)
        m_changes->uninstall();
}

// The pages are checked first, so the look at the tables runs only on a file that passed the quick
// check. The connection is local and closes on return.
Status CatalogDatabase::checkIsCatalog(const QString& path)
{
    Result<SqliteConnection> connection = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
    if (!connection)
        return connection.error();
    if (Status pages = CatalogShape::passesQuickCheck(connection.value()); !pages)
        return pages;
    return CatalogShape::hasCatalogTables(connection.value());
}

// Goes through a snapshot so that the page check, the table check and the reading of the tree all
// see one state of the file, even when another connection commits between them.
Result<QList<TreeRow>> CatalogDatabase::checkSlot(const QString& path)
{
    Result<CatalogDatabase> slot = openSnapshot(path);
    if (!slot)
        return slot.error();
    return slot.value().checkAsSlot();
}

Result<CatalogDatabase> CatalogDatabase::openSnapshot(const QString& path)
{
    Result<SqliteConnection> connection = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
    if (!connection)
        return connection.error();
    // A read of the schema takes the shared lock now rather than at the first statement, so the snapshot
    // is the file as it stands when this returns.
    if (Status begun = connection.value().execute("BEGIN; SELECT 1 FROM sqlite_master LIMIT 1"); !begun)
        return begun.error().withPath(path);
    // The constructor leaves the batch fields at "no batch", though the transaction is already
    // open on the connection; the two lines below bring them into step with it.
    CatalogDatabase snapshot(std::move(connection).value());
    // The transaction is an outer batch that never ends before the object: a batch inside joins it, and
    // the destructor ends it.
    snapshot.m_inTransaction = true;
    // With the depth at 1, a CatalogBatch on the snapshot raises it to 2 and its end lowers it to
    // 1, where leaveBatch returns before any COMMIT. The flag set above also keeps itemsAtRows
    // from trying a BEGIN of its own inside this transaction.
    snapshot.m_batchDepth = 1;
    return snapshot;
}

// Each step relies on the one before: the tree is read only once its table is known to exist, and
// judged only once it is read. The rows returned are the very ones that were checked, so a caller
// need not read them again.
Result<QList<TreeRow>> CatalogDatabase::checkAsSlot()
{
    if (Status pages = CatalogShape::passesQuickCheck(m_connection); !pages)
        return pages.error();
    if (Status tables = CatalogShape::hasCatalogTables(m_connection); !tables)
        return tables.error();
    Result<QList<TreeRow>> rows = readTree();
    if (!rows)
        return rows.error();
    if (Status whole = TreeRowRule::check(rows.value()); !whole)
        return whole.error();
    return rows;
}

// SlotRowCopy does the copying; this only settles which file an error names. A result other than
// NotACatalog, such as a target that cannot be written, goes back untouched.
Result<QList<TreeRow>> CatalogDatabase::copySlot(const QString& slot, const QString& target)
{
    Result<QList<TreeRow>> copied = SlotRowCopy::copy(slot, target);
    if (copied || copied.error().number() != Error::NotACatalog)
        return copied;
    // What the slot's pages or rows did wrong is the slot's, whichever file SQLite was writing then.
    const Error& refused = copied.error();
    // The error is built anew from its number and cause, which leaves out the path it carried
    // before the slot's is set.
    return Error(refused.number(), refused.cause()).withPath(slot);
}

Result<CatalogDatabase> CatalogDatabase::open(const QString& path, Durability durability)
{
    Result<SqliteConnection> connection = SqliteConnection::open(path);
    if (!connection)
        return connection.error();
    // The tables only: every command opens the working catalog, and reading all its pages each time would
    // cost more than the command. Files from outside pass the whole check before they get here.
    if (Status tables = CatalogShape::hasCatalogTables(connection.value()); !tables)
        return tables.error().withPath(path);
    // SQLite keeps this setting per connection and not in the file, so it has to be given at every
    // open.
    const char* sync =
        durability == Durability::Scratch ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL";
    if (Status set = connection.value().execute(sync); !set)
        return set.error();
    CatalogDatabase catalog(std::move(connection).value());
    // Comes last, so a file refused above never gets hooks. openSnapshot does not come through
    // here: it opens its file read-only and so has no changed rows to tell.
    catalog.reportChanges(path);
    return catalog;
}

// Leaves m_changes null when no log watches the file, so every use of it has to test the pointer
// first.
void CatalogDatabase::reportChanges(const QString& path)
{
    m_changes = CatalogChangeReport::install(m_connection.handle(), path);
}

// Only the outermost call begins a transaction and forgets the error of an earlier batch. If BEGIN
// fails the depth still counts, but m_inTransaction stays false: statements then take effect one
// by one, and leaveBatch finds nothing to commit.
void CatalogDatabase::enterBatch()
{
    if (m_batchDepth++ == 0) {
        m_lostBy.reset();
        m_inTransaction = m_connection.isOpen() && m_connection.execute("BEGIN").ok();
    }
}

// SQLite's autocommit is off from BEGIN until the transaction ends. Finding it on while
// m_inTransaction is still set means that the transaction ended without leaveBatch, by a rollback
// of SQLite's own.
bool CatalogDatabase::batchLost() const
{
    return m_inTransaction && m_connection.isOpen() && sqlite3_get_autocommit(m_connection.handle()) != 0;
}

// With two nested batches the first call takes the depth from 2 to 1 and returns, and the second
// takes it to 0 and commits. The test for 0 comes first, so an extra call cannot push the depth
// below zero.
Status CatalogDatabase::leaveBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_inTransaction)
        return {};
    // Must be asked before m_inTransaction is cleared, since batchLost reads that flag and would
    // answer false afterwards.
    if (batchLost()) {
        // A COMMIT now would only say that no transaction is open; what the batch lost it to says more.
        m_inTransaction = false;
        // The general error stands in when no cause was noted: only runBound fills m_lostBy, so a
        // transaction lost during a read, for example, leaves it empty.
        return m_lostBy.value_or(Error(SQLITE_ABORT, QStringLiteral("The transaction was rolled back")));
    }
    m_inTransaction = false;
    if (!m_connection.isOpen())
        return {};
    Status committed = m_connection.execute("COMMIT");
    // A commit that failed can leave the transaction open, and every later statement would join it and
    // vanish with it at the close.
    if (!committed && !sqlite3_get_autocommit(m_connection.handle()))
        (void)m_connection.execute("ROLLBACK");
    return committed;
}

// The temporary file takes the target's name while this connection still has its own file open, so
// the two must be different files. VACUUM INTO also fails inside a transaction, which rules out a
// call within a batch or on a snapshot.
Status CatalogDatabase::compactInto(const QString& target)
{
    const char* own = sqlite3_db_filename(m_connection.handle(), "main");
    std::error_code code;
    // Compares the files themselves and not the spelling of their paths, so a link or a relative
    // path to the open file is caught too. The overload with an error code does not throw; for a
    // target that does not exist yet the answer is false and the work goes on.
    if (own &&
        std::filesystem::equivalent(std::filesystem::path(own),
                                    std::filesystem::path(QFile::encodeName(target).toStdString()), code))
        return Error(Error::FileAccess,
                     QStringLiteral("A catalog cannot be compacted over its own open file"));
    return FileOperations::replaceWith(
        target, [this](const QString& temporary) { return vacuumInto(m_connection, temporary); });
}

// Needs no open CatalogDatabase. Each failure leaves the callback as its Status, so replaceWith
// learns of it before the target is touched.
Status CatalogDatabase::compactFile(const QString& source, const QString& target)
{
    return FileOperations::replaceWith(target, [&source](const QString& temporary) -> Status {
        // Read-only: the source is never written, and this connection ends before the rename.
        Result<SqliteConnection> reader = SqliteConnection::open(source, SqliteConnection::Mode::ReadOnly);
        if (!reader)
            return reader.error();
        // VACUUM INTO flushes its file as the source's connection would flush a commit; replaceWith flushes
        // the whole file once more before the rename, and once is enough.
        if (Status set = reader.value().execute("PRAGMA synchronous = OFF"); !set)
            return set;
        return vacuumInto(reader.value(), temporary);
    });
}

// Shared by compactInto, which passes its own connection, and compactFile, which passes a
// short-lived reader. It writes only the temporary file; putting that in the target's place is
// left to replaceWith.
Status CatalogDatabase::vacuumInto(SqliteConnection& connection, const QString& temporary)
{
    // VACUUM INTO writes the schema as the source holds it: a source that is a catalog gives one, so the
    // new file is not read back, which would cost a second pass over every page.
    if (Status tables = CatalogShape::hasCatalogTables(connection); !tables)
        return tables;
    // The path goes in as a bound value, so a quote or another special character in it needs no
    // escaping.
    Result<SqliteStatement> vacuum = connection.prepare("VACUUM INTO ?1");
    if (!vacuum)
        return vacuum.error();
    if (Status bound = vacuum.value().bind(1, temporary); !bound)
        return bound;
    Status written = vacuum.value().run();
    if (written)
        return {};
    // SQLite names the file of the connection, the source; a full disk or a failed write is about the new
    // file, which the caller names by its target. A source it could not read keeps its name.
    const Error& error = written.error();
    const int code = int(error.number());
    // Sorts the failures by the file they concern. SQLITE_IOERR_READ and a short read concern the
    // source and return as they are; SQLITE_FULL or SQLITE_IOERR_WRITE falls through and is given
    // the temporary file's path. The I/O errors are compared by their extended codes, as the basic
    // SQLITE_IOERR would not tell a read from a write.
    if (error.path().isEmpty() || error.number() == Error::NotACatalog || code == SQLITE_IOERR_READ ||
        code == SQLITE_IOERR_SHORT_READ)
        return written;
    return Error(error.number(), error.cause()).withPath(temporary);
}

// Prepares the operation at its first use and hands out the same statement from then on. A prepare
// that fails leaves the slot empty, so the next call tries again. As there is one statement per
// operation, a callback that runs the operation being stepped, on this same object, would reset
// the walk it was called from.
Result<SqliteStatement*> CatalogDatabase::statement(Operation operation)
{
    SqliteStatement& slot = (*m_statements)[operation];
    if (!slot.isPrepared()) {
        Result<SqliteStatement> prepared = m_connection.prepare(sqlOf(operation));
        if (!prepared)
            return prepared.error();
        slot = std::move(prepared).value();
    } else {
        // SQLite takes new bindings only on a statement that has been reset. A reset does not
        // clear the old values, so callers must bind every placeholder again.
        slot.reset();
    }
    return &slot;
}

// Value N goes to placeholder ?N, whatever the order in the SQL text. In MoveItem the identifier
// is ?1 although it stands last, in the WHERE. A value too few would leave that placeholder with
// what the previous run bound to it.
Status CatalogDatabase::runWith(Operation operation, std::initializer_list<QString> values)
{
    Result<SqliteStatement*> query = statement(operation);
    if (!query)
        return query.error();
    int index = 1;
    for (const QString& value : values) {
        if (Status bound = query.value()->bind(index++, value); !bound)
            return bound;
    }
    return runBound(*query.value());
}

// The outcome is stored before the reset, which ends the statement's hold on the file.
Status CatalogDatabase::runBound(SqliteStatement& query)
{
    Status done = query.run();
    query.reset();
    // Only the first failure is kept. Once the transaction is gone batchLost stays true until the
    // batch ends, so a later, unrelated failure would otherwise hide the one that cost it.
    if (!done && !m_lostBy && batchLost())
        m_lostBy = done.error();
    return done;
}

// Collects the whole result in memory; no matching row gives an empty list and not an error.
// readRow has to copy what it needs out of the row, because the next step replaces the row's
// contents.
template <typename Row, typename ReadRow>
Result<QList<Row>> CatalogDatabase::selectRows(Operation operation, std::initializer_list<QString> values,
                                               ReadRow readRow)
{
    Result<SqliteStatement*> query = statement(operation);
    if (!query)
        return query.error();
    SqliteStatement& rows = *query.value();
    int index = 1;
    for (const QString& value : values) {
        if (Status bound = rows.bind(index++, value); !bound)
            return bound.error();
    }
    QList<Row> result;
    for (;;) {
        Result<bool> row = rows.step();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        result.append(readRow(rows));
    }
    rows.reset();
    return result;
}

Result<QList<TreeRow>> CatalogDatabase::readTree()
{
    return selectRows<TreeRow>(ReadTree, {}, [](const SqliteStatement& row) {
        return TreeRow{row.integer(0), row.text(1), row.text(2), row.text(3)};
    });
}

Status CatalogDatabase::clearTree()
{
    return runWith(ClearTree, {});
}

// The statement gives no "i" and leaves it to the table; readTree later sorts by that column.
Status CatalogDatabase::appendTreeRow(const QString& parent, const QString& key, const QString& text)
{
    return runWith(AppendTreeRow, {parent, key, text});
}

// SQLite's extended codes carry the basic code in their low byte. SQLITE_CONSTRAINT_UNIQUE is
// 2067, or 0x813; masked with 0xff it gives 0x13, which is 19, SQLITE_CONSTRAINT. The mask
// therefore covers every kind of constraint with one test.
bool CatalogDatabase::isConstraintFailure(const Error& error)
{
    return (error.number() & 0xff) == SQLITE_CONSTRAINT;
}

// A key that no row has is not an error: the UPDATE changes nothing and reports success. The same
// holds for the other updates and deletes by key or identifier below.
Status CatalogDatabase::setTreeText(const QString& key, const QString& text)
{
    return runWith(SetTreeText, {key, text});
}

Status CatalogDatabase::deleteTreeRow(const QString& key)
{
    return runWith(DeleteTreeRow, {key});
}

Status CatalogDatabase::clearBackup()
{
    return runWith(ClearBackup, {});
}

Status CatalogDatabase::clearItems()
{
    // An emptied table tells no rows: SQLite drops its pages whole.
    Status cleared = runWith(ClearItems, {});
    if (m_changes)
        m_changes->cleared();
    return cleared;
}

// Holds the whole category in memory at once; eachItemOfCategory walks the same statement without
// doing so.
Result<QList<ItemRecord>> CatalogDatabase::itemsOfCategory(const QString& categoryKey)
{
    return selectRows<ItemRecord>(ItemsOfCategory, {categoryKey}, [](const SqliteStatement& row) {
        return ItemRecord{row.text(0), row.text(1), row.text(2), row.text(3),
                          row.text(4), row.text(5), row.text(6)};
    });
}

Result<QStringList> CatalogDatabase::itemIdsOfCategory(const QString& categoryKey)
{
    return selectRows<QString>(ItemIdsOfCategory, {categoryKey},
                               [](const SqliteStatement& row) { return row.text(0); });
}

Result<QStringList> CatalogDatabase::itemIds()
{
    return selectRows<QString>(ItemIds, {}, [](const SqliteStatement& row) { return row.text(0); });
}

// No rowid is given, so SQLite normally takes one above the highest in the table, which puts the
// new item at the end of its category's order.
Status CatalogDatabase::insertItem(const ItemRecord& item)
{
    return runWith(InsertItem, {item.TreeviewNode, item.FileIndex, item.DefineName, item.Filename,
                                item.LocalFile, item.InsertTime, item.Comment});
}

// The row keeps its rowid, and lists are ordered by rowid. An item at rowid 5 moved into a
// category with rows 3 and 9 therefore appears between them and not at the end.
Status CatalogDatabase::moveItem(const QString& fileIndex, const QString& newCategoryKey)
{
    return runWith(MoveItem, {fileIndex, newCategoryKey});
}

Status CatalogDatabase::setAlias(const QString& fileIndex, const QString& alias)
{
    return runWith(SetAlias, {fileIndex, alias});
}

Status CatalogDatabase::setComment(const QString& fileIndex, const QString& comment)
{
    return runWith(SetComment, {fileIndex, comment});
}

Status CatalogDatabase::setFilename(const QString& fileIndex, const QString& filename)
{
    return runWith(SetFilename, {fileIndex, filename});
}

Status CatalogDatabase::setLocalFile(const QString& fileIndex, const QString& path)
{
    return runWith(SetLocalFile, {fileIndex, path});
}

Status CatalogDatabase::setFileLocation(const QString& fileIndex, const QString& filename,
                                        const QString& path)
{
    return runWith(SetFileLocation, {fileIndex, filename, path});
}

Status CatalogDatabase::setProperties(const QString& fileIndex, const QString& filename, const QString& path,
                                      const QString& insertTime, const QString& comment)
{
    return runWith(SetProperties, {fileIndex, filename, path, insertTime, comment});
}

Status CatalogDatabase::deleteItem(const QString& fileIndex)
{
    return runWith(DeleteItem, {fileIndex});
}

// Because of the WHERE, SQLite deletes row by row and its hooks see each rowid, so the change
// report needs no cleared() here as it does in clearItems.
Status CatalogDatabase::deleteCategoryItems(const QString& categoryKey)
{
    return runWith(DeleteCategoryItems, {categoryKey});
}

// Runs two one-row reads in turn. The count gives a row even for an empty category; the highest
// rowid then gives none, so rows.last keeps its initial -1.
Result<CatalogDatabase::CategoryRows> CatalogDatabase::categoryRows(const QString& categoryKey)
{
    CategoryRows rows;
    for (const Operation operation : {CountOfCategory, LastRowOfCategory}) {
        Result<SqliteStatement*> query = statement(operation);
        if (!query)
            return query.error();
        SqliteStatement& read = *query.value();
        const auto done = qScopeGuard([&read] { read.reset(); });
        if (Status bound = read.bind(1, categoryKey); !bound)
            return bound.error();
        Result<bool> row = read.step();
        if (!row)
            return row.error();
        if (row.value())
            (operation == CountOfCategory ? rows.count : rows.last) = read.integer(0);
    }
    return rows;
}

Status CatalogDatabase::itemRowsOfCategory(const QString& categoryKey, qint64 first, qint64 last,
                                           qint64 limit, std::vector<qint64>& into)
{
    // A category of a million items is stepped through a million times while the window waits for it, so
    // this one read steps SQLite's statement itself, without a result per row.
    sqlite3_stmt* raw = nullptr;
    const int prepared =
        sqlite3_prepare_v2(m_connection.handle(), sqlOf(ItemRowsOfCategory), -1, &raw, nullptr);
    // The guard copies the pointer, so it can only be made after the prepare has filled it. It
    // stands before the error test because finalizing a null statement does nothing, so a failed
    // prepare is covered as well.
    const auto done = qScopeGuard([raw] { sqlite3_finalize(raw); });
    if (prepared != SQLITE_OK)
        return m_connection.lastError(prepared);
    // SQLITE_STATIC tells SQLite to use these bytes in place without a copy, so this array has to
    // live until the last step is done.
    const QByteArray key = categoryKey.toUtf8();
    int rc = sqlite3_bind_text(raw, 1, key.constData(), int(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(raw, 2, first);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(raw, 3, last);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int64(raw, 4, limit);
    if (rc != SQLITE_OK)
        return m_connection.lastError(rc);
    // Rows are appended as they come: what the caller already had in the vector stays, and so do
    // the rows read before a failure.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        into.push_back(sqlite3_column_int64(raw, 0));
    if (rc != SQLITE_DONE)
        return m_connection.lastError(rc);
    return {};
}

// The result has one record per requested rowid, in the order asked, whichever of the two ways of
// reading is taken.
Result<QList<ItemRecord>> CatalogDatabase::itemsAtRows(const std::vector<qint64>& rows)
{
    // Rows listed in the catalog's order, and close together, as an unsorted list's are: one range read
    // instead of a lookup per row. Passing over a row in the range costs a small part of looking one up.
    constexpr quint64 kRangeSpread = 16;
    // Example: rows 10, 12 and 40 span 30, below 16 * 3 = 48, so one range read serves them; 10,
    // 12 and 90 span 80 and are looked up one by one. Equal neighbours count as sorted. The test
    // for a first row of at least 0 keeps the subtraction from overflowing, and the size test
    // keeps front() and back() off an empty vector.
    if (rows.size() > 1 && rows.front() >= 0 && std::is_sorted(rows.cbegin(), rows.cend()) &&
        quint64(rows.back() - rows.front()) < kRangeSpread * quint64(rows.size()))
        return itemsAtRisingRows(rows);
    Result<SqliteStatement*> query = statement(ItemAtRow);
    if (!query)
        return query.error();
    SqliteStatement& read = *query.value();
    // One read transaction for the lot, so each row does not take and give up the file's lock; it ends
    // before this returns.
    const bool ownTransaction = !m_inTransaction && m_connection.execute("BEGIN").ok();
    const auto done = qScopeGuard([&] {
        // The reset comes before the COMMIT: a statement still in the middle of a read would keep
        // the shared lock past it.
        read.reset();
        if (ownTransaction)
            (void)m_connection.execute("COMMIT");
    });
    QList<ItemRecord> result;
    result.reserve(qsizetype(rows.size()));
    for (const qint64 rowid : rows) {
        read.reset();
        if (Status bound = read.bind(1, rowid); !bound)
            return bound.error();
        Result<bool> row = read.step();
        if (!row)
            return row.error();
        if (!row.value()) {
            // The empty record keeps result[n] matched to rows[n] when a row has been deleted
            // meanwhile.
            result.append(ItemRecord{});
            continue;
        }
        result.append(ItemRecord{read.text(0), read.text(1), read.text(2), read.text(3), read.text(4),
                                 read.text(5), read.text(6)});
    }
    return result;
}

// Merges two rising sequences, the requested rowids and the rows of the range. It needs a sorted,
// non-empty vector, which itemsAtRows has made sure of.
Result<QList<ItemRecord>> CatalogDatabase::itemsAtRisingRows(const std::vector<qint64>& rows)
{
    Result<SqliteStatement*> query = statement(ItemsBetweenRows);
    if (!query)
        return query.error();
    SqliteStatement& read = *query.value();
    const auto done = qScopeGuard([&read] { read.reset(); });
    if (Status bound = read.bind(1, rows.front()); !bound)
        return bound.error();
    if (Status bound = read.bind(2, rows.back()); !bound)
        return bound.error();
    // Filled with empty records from the start, so a rowid that the table does not hold needs no
    // further work.
    QList<ItemRecord> result(qsizetype(rows.size()));
    std::size_t next = 0;
    while (next < rows.size()) {
        Result<bool> row = read.step();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        const qint64 rowid = read.integer(0);
        // Example: asked for 5, 7, 7, 9 with rows 5, 6, 7 in the table. Row 5 fills the first
        // place, row 6 matches nothing, row 7 fills both places for 7, and then the statement
        // ends, leaving the place for 9 empty.
        while (next < rows.size() && rows[next] < rowid)
            ++next;
        for (; next < rows.size() && rows[next] == rowid; ++next)
            result[qsizetype(next)] = ItemRecord{read.text(1), read.text(2), read.text(3), read.text(4),
                                                 read.text(5), read.text(6), read.text(7)};
    }
    return result;
}

Result<qint64> CatalogDatabase::rowOfItem(const QString& fileIndex)
{
    Result<SqliteStatement*> query = statement(RowOfItem);
    if (!query)
        return query.error();
    SqliteStatement& read = *query.value();
    const auto done = qScopeGuard([&read] { read.reset(); });
    if (Status bound = read.bind(1, fileIndex); !bound)
        return bound.error();
    Result<bool> row = read.step();
    if (!row)
        return row.error();
    // The value is read before the guard resets the statement, as the return expression is
    // evaluated first.
    return row.value() ? read.integer(0) : qint64(-1);
}

Status CatalogDatabase::readItemTexts(const QString& categoryKey, ItemText text,
                                      const std::function<bool(qint64 row, const QString& text)>& take)
{
    // Indexed by the value of ItemText, so it must follow that enum's order: InsertTime is 3 and
    // picks InsertTimesOfCategory. A new ItemText needs its operation at the same position.
    static constexpr Operation kOperations[] = {AliasesOfCategory, FilenamesOfCategory, LocalFilesOfCategory,
                                                InsertTimesOfCategory, CommentsOfCategory};
    Result<SqliteStatement*> query = statement(kOperations[std::size_t(text)]);
    if (!query)
        return query.error();
    SqliteStatement& rows = *query.value();
    const auto done = qScopeGuard([&rows] { rows.reset(); });
    if (Status bound = rows.bind(1, categoryKey); !bound)
        return bound;
    return stepEach(rows, [&take](const SqliteStatement& row) { return take(row.integer(0), row.text(1)); });
}

// The end of the table and a stop asked for by the callback both return success; a caller that
// must tell them apart has to remember what its callback answered.
Status CatalogDatabase::forEachItem(const std::function<bool(const ItemRecord& item)>& take)
{
    Result<SqliteStatement*> query = statement(AllItems);
    if (!query)
        return query.error();
    SqliteStatement& rows = *query.value();
    const auto done = qScopeGuard([&rows] { rows.reset(); });
    for (;;) {
        Result<bool> row = rows.step();
        if (!row)
            return row.error();
        if (!row.value())
            return {};
        if (!take(ItemRecord{rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4),
                             rows.text(5), rows.text(6)}))
            return {};
    }
}

Status CatalogDatabase::usePageCache(int kib)
{
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(kib);
    return m_connection.execute(pragma.constData());
}

// Shares its statement with insertItem. Both bind all seven values before each run, so a value
// left from an earlier call is never used again.
Status CatalogDatabase::insertItemUtf8(const std::array<QByteArrayView, 7>& columns)
{
    Result<SqliteStatement*> query = statement(InsertItem);
    if (!query)
        return query.error();
    int index = 1;
    for (const QByteArrayView column : columns) {
        if (Status bound = query.value()->bindUtf8(index++, column); !bound)
            return bound;
    }
    return runBound(*query.value());
}

// The step itself is the answer: true when there is a row, false at the end. The LIMIT makes
// SQLite stop at the first one, however large the table is.
Result<bool> CatalogDatabase::holdsItems()
{
    Result<SqliteStatement> query = m_connection.prepare("SELECT 1 FROM FTable LIMIT 1");
    if (!query)
        return query.error();
    return query.value().step();
}

// The index name must stay the same as in buildCategoryIndex. IF EXISTS here and IF NOT EXISTS
// there make a repeated call of either one succeed without a change.
Status CatalogDatabase::dropCategoryIndex()
{
    return m_connection.execute(R"(DROP INDEX IF EXISTS "FTable_TreeviewNode")");
}

Status CatalogDatabase::buildCategoryIndex()
{
    // As the template defines it.
    return m_connection.execute(
        R"(CREATE INDEX IF NOT EXISTS "FTable_TreeviewNode" ON "FTable" ("TreeviewNode"))");
}

void CatalogDatabase::setProgressHandler(int steps, std::function<bool()> handler)
{
    if (!handler) {
        // SQLite lets go of the pointer first, and only then is the function it points to
        // destroyed.
        sqlite3_progress_handler(m_connection.handle(), 0, nullptr, nullptr);
        m_progress.reset();
        return;
    }
    m_progress = std::make_unique<std::function<bool()>>(std::move(handler));
    sqlite3_progress_handler(
        m_connection.handle(), steps,
        [](void* registered) { return (*static_cast<std::function<bool()>*>(registered))() ? 1 : 0; },
        m_progress.get());
}

Status CatalogDatabase::eachItemOfCategory(const QString& categoryKey,
                                           const std::function<bool(const ItemRecord&)>& take)
{
    // The statement itemsOfCategory reads all at once, stepped row by row.
    Result<SqliteStatement*> query = statement(ItemsOfCategory);
    if (!query)
        return query.error();
    SqliteStatement& rows = *query.value();
    const auto done = qScopeGuard([&rows] { rows.reset(); });
    if (Status bound = rows.bind(1, categoryKey); !bound)
        return bound;
    return stepEach(rows, [&take](const SqliteStatement& row) {
        return take(ItemRecord{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5),
                               row.text(6)});
    });
}

// Gives the name as SQLite holds it for the main database, which can be spelled differently from
// the path passed to open. Without an open connection it is empty.
QString CatalogDatabase::path() const
{
    const char* name = m_connection.isOpen() ? sqlite3_db_filename(m_connection.handle(), "main") : nullptr;
    return name != nullptr ? QString::fromUtf8(name) : QString();
}

// Both ends belong to the range: 10 to 20 includes rows 10 and 20. A first above last matches
// nothing and returns success without calling take.
Status CatalogDatabase::stepRowsBetween(Operation operation, qint64 first, qint64 last,
                                        const std::function<bool(const SqliteStatement& row)>& take)
{
    Result<SqliteStatement*> query = statement(operation);
    if (!query)
        return query.error();
    SqliteStatement& rows = *query.value();
    const auto done = qScopeGuard([&rows] { rows.reset(); });
    if (Status bound = rows.bind(1, first); !bound)
        return bound;
    if (Status bound = rows.bind(2, last); !bound)
        return bound;
    return stepEach(rows, take);
}

Status CatalogDatabase::stepEach(SqliteStatement& rows,
                                 const std::function<bool(const SqliteStatement& row)>& take)
{
    for (;;) {
        Result<bool> row = rows.step();
        if (!row)
            return row.error();
        // The order of the two tests matters: after the last row there is nothing to read, so take
        // must not be called then.
        if (!row.value() || !take(rows))
            return {};
    }
}

Status CatalogDatabase::readSearchTexts(
    qint64 first, qint64 last,
    const std::function<bool(qint64 row, const std::array<QByteArrayView, 5>&)>& take)
{
    return stepRowsBetween(SearchTextsBetweenRows, first, last, [&take](const SqliteStatement& rows) {
        // Column 0 is the rowid, and the five views follow the order of the SELECT, which passes
        // over the insert time. A change to that list has to be made here and in the callbacks
        // that index the array.
        return take(rows.integer(0), {rows.utf8(1), rows.utf8(2), rows.utf8(3), rows.utf8(4), rows.utf8(5)});
    });
}

Status CatalogDatabase::readInsertTimes(qint64 first, qint64 last,
                                        const std::function<bool(qint64 row, QByteArrayView time)>& take)
{
    // Hands over views and not QString copies, so a walk over many rows converts no text; a
    // callback that keeps a time has to copy it.
    return stepRowsBetween(InsertTimesBetweenRows, first, last, [&take](const SqliteStatement& rows) {
        return take(rows.integer(0), rows.utf8(1));
    });
}

} // namespace quillnest
