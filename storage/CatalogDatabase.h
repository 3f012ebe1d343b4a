#pragma once

#include "platform/Result.h"
#include "storage/ItemRecord.h"
#include "storage/SqliteConnection.h"
#include "storage/TreeRow.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillnest {

namespace test {
struct CatalogDatabaseTestAccess;
}

class CatalogChangeReport;

// A catalog file opened for one command, with every statement the program runs as a named operation.
// Every value, program-made keys and identifiers too, is a bound parameter.
//
// Each statement takes effect on its own, unless a CatalogBatch is alive: then the statements run in one
// transaction that the batch commits, also after a failed statement, so what ran before a failure stays in
// effect exactly as without the batch, only much faster; unless SQLite gave up the transaction with the
// failure (batchLost).
class CatalogDatabase
{
public:
    enum class Durability
    {
        // The working catalog is thrown away at every start, so it does not wait for the disk.
        Scratch,
        // Every commit reaches the disk before it returns: for files that hold the user's catalogs.
        Durable,
    };

    // Opens an existing catalog file. A file without the three tables and their columns is not opened; the
    // pages are checked by checkIsCatalog, which guards every file before it becomes the working catalog.
    static Result<CatalogDatabase> open(const QString& path, Durability durability);
    // Whether the file is a catalog: it opens as a database, passes SQLite's quick check and holds the three
    // tables with their columns (names without regard to case, in their order). Anything else is
    // Error::NotACatalog, or SQLite's own failure when the file cannot be read at all.
    static Status checkIsCatalog(const QString& path);
    // What a catalog must pass before its tree may be shown: checkIsCatalog, and tree rows that make a whole
    // tree by TreeRowRule (anything else is Error::NotACatalog). Gives the rows in ascending "i", untrimmed.
    static Result<QList<TreeRow>> checkSlot(const QString& path);
    // Opens a catalog file only to read it, in one read transaction that lasts as long as the object: every
    // read sees the file as it was at the first one, whole, whatever else writes to it or is renamed over it
    // meanwhile. Nothing is checked yet; checkAsSlot says whether the file may be trusted.
    static Result<CatalogDatabase> openSnapshot(const QString& path);
    // Fills `target`, an empty catalog of the template's shape, with the rows of the snapshot slot's three
    // tables, and nothing else of the slot: no trigger, view, index or setting of it reaches `target`. The
    // slot is only read. It must pass what checkSlot asks, and every row must go in as it is (a constraint
    // or a type of the template's tables refusing a row refuses the slot); anything else about the slot is
    // Error::NotACatalog naming the slot, and a failure to write `target` keeps its own error. All rows go in
    // one transaction, FTable and FBackup rows with their rowid, tree rows with their "i", every value with
    // its bytes, except a key or parent that the tree could not hold as it is stored (spaces around it, bytes
    // that are no UTF-8, not a text): that one is stored as the tree takes it, so that the rows of target
    // match the tree key for key. Gives the tree rows as checkSlot does.
    static Result<QList<TreeRow>> copySlot(const QString& slot, const QString& target);
    // Writes the catalog file `source` without its free space into `target`: one VACUUM INTO a new file
    // beside target, flushed to disk before it takes target's name, so a failure leaves target as it was.
    // The source is only read and must hold the three tables; it may be target itself. No connection to
    // target may be open, and this opens none that outlives the copy.
    static Status compactFile(const QString& source, const QString& target);

    // A statement refused by a constraint (a key held already): only that statement is undone, and the
    // transaction it ran in stays open.
    static bool isConstraintFailure(const Error& error);

    // Whether SQLite gave up the open batch's transaction: after a full disk, an I/O error or a lack of
    // memory it rolls back the whole of it, so nothing the batch ran before is in the file, and the batch's
    // commit fails with the error that cost it. False outside a batch.
    bool batchLost() const;

    CatalogDatabase(CatalogDatabase&&) noexcept;
    CatalogDatabase& operator=(CatalogDatabase&&) noexcept;
    ~CatalogDatabase();

    // checkSlot's rules, on this connection: sound pages, the three tables, a whole tree. Gives the tree
    // rows.
    Result<QList<TreeRow>> checkAsSlot();

    // The tree, parents before their children.
    Result<QList<TreeRow>> readTree();
    Status clearTree();
    Status appendTreeRow(const QString& parent, const QString& key, const QString& text);
    // A category's row by its key: its name changed, or the category is gone.
    Status setTreeText(const QString& key, const QString& text);
    Status deleteTreeRow(const QString& key);
    Status clearBackup();
    Status clearItems();

    Result<QList<ItemRecord>> itemsOfCategory(const QString& categoryKey);
    Result<QStringList> itemIdsOfCategory(const QString& categoryKey);
    // Every identifier in FTable, of every category: what a batch must not hand out again.
    Result<QStringList> itemIds();
    Status insertItem(const ItemRecord& item);
    Status moveItem(const QString& fileIndex, const QString& newCategoryKey);
    Status setAlias(const QString& fileIndex, const QString& alias);
    Status setComment(const QString& fileIndex, const QString& comment);
    Status setFilename(const QString& fileIndex, const QString& filename);
    Status setLocalFile(const QString& fileIndex, const QString& path);
    // The file name and the full path together, in one statement: a renamed file's row.
    Status setFileLocation(const QString& fileIndex, const QString& filename, const QString& path);
    // The four columns the properties dialog edits, in one statement.
    Status setProperties(const QString& fileIndex, const QString& filename, const QString& path,
                         const QString& insertTime, const QString& comment);
    Status deleteItem(const QString& fileIndex);
    Status deleteCategoryItems(const QString& categoryKey);

    // Writes this catalog without its free space into a new file and puts that file in the target's place
    // once it is whole and flushed to disk; any failure leaves the target as it was. This catalog must hold
    // the three tables. Not within a batch (SQLite cannot vacuum inside a transaction), and not over the file
    // this object has open.
    Status compactInto(const QString& target);

    // The item list reads its texts on demand, by each row's rowid. Every read steps, copies and resets its
    // statement, so no read transaction outlives the call and a command's commit never finds the file busy.
    //
    // How many items the category holds, and the highest of their rowids (-1 for none).
    struct CategoryRows
    {
        qint64 count = 0;
        qint64 last = -1;
    };
    Result<CategoryRows> categoryRows(const QString& categoryKey);
    // The rowids of the category's items from `first` to `last`, in the order the catalog holds them (the
    // list's order), appended to `into`; at most `limit` of them, all for a negative limit.
    Status itemRowsOfCategory(const QString& categoryKey, qint64 first, qint64 last, qint64 limit,
                              std::vector<qint64>& into);
    // The item of each rowid, in one read transaction; an empty record where no row has the rowid.
    Result<QList<ItemRecord>> itemsAtRows(const std::vector<qint64>& rows);
    // The rowid of the item with the identifier; -1 when none has it.
    Result<qint64> rowOfItem(const QString& fileIndex);
    // One of the texts a list column shows.
    enum class ItemText
    {
        Alias,
        Filename,
        LocalFile,
        InsertTime,
        Comment
    };
    // Each item of the category with its rowid and one of its texts, in rowid order. `take` returns false to
    // stop the read, which then ends without an error.
    Status readItemTexts(const QString& categoryKey, ItemText text,
                         const std::function<bool(qint64 row, const QString& text)>& take);

    // Every item of the catalog, of whatever category, in the catalog's order, stepped row by row: a
    // catalog of a million items is never held in memory. `take` returns false to stop the read, which then
    // ends without an error.
    Status forEachItem(const std::function<bool(const ItemRecord& item)>& take);

    // For a long import: up to this many KiB of pages kept in memory for this connection, so that rows
    // spread over the indexes by random category keys do not make SQLite write and read back the same
    // pages again and again before the commit.
    Status usePageCache(int kib);
    // insertItem with the seven texts as UTF-8, in FTable's column order, bound as they are: an import
    // reads names as bytes and need not make texts of them. The bytes must stay until this returns.
    Status insertItemUtf8(const std::array<QByteArrayView, 7>& columns);
    // Whether FTable holds any row.
    Result<bool> holdsItems();
    // The template's index of FTable by category, taken away for an import into an empty FTable and built
    // again from the rows once they are in: one sort instead of an insert into the index per row. The
    // index only speeds up reading a category; the catalog is whole without it.
    Status dropCategoryIndex();
    Status buildCategoryIndex();
    // Calls `handler` every `steps` steps of SQLite's virtual machine while a statement runs, so a statement
    // that lasts (an index built from a million rows) can let the window's events run; a true answer
    // interrupts the statement. An empty handler removes it.
    void setProgressHandler(int steps, std::function<bool()> handler);

    // What the search looks through, for each item from rowid `first` to `last` in rowid order: its
    // rowid and its category key, alias, file name, full path and comment as UTF-8, valid only during the
    // call. `take` returns false to stop the read, which then ends without an error.
    Status readSearchTexts(qint64 first, qint64 last,
                           const std::function<bool(qint64 row, const std::array<QByteArrayView, 5>&)>& take);
    // Each item's rowid and insert time from rowid `first` to `last`, in rowid order, the text as UTF-8
    // valid only during the call; `take` returns false to stop.
    Status readInsertTimes(qint64 first, qint64 last,
                           const std::function<bool(qint64 row, QByteArrayView time)>& take);

    // Each item of the category, in the catalog's order, handed to `take` one at a time as the statement
    // steps, so that a category of a million items is never held whole. `take` returns false to stop the
    // read, which then ends without an error. The statement is reset before this returns.
    Status eachItemOfCategory(const QString& categoryKey, const std::function<bool(const ItemRecord&)>& take);
    // The file this catalog has open, for the messages of commands that read it.
    QString path() const;

private:
    friend class CatalogBatch;
    friend struct test::CatalogDatabaseTestAccess;

    enum Operation : std::size_t
    {
        ReadTree,
        ClearTree,
        AppendTreeRow,
        SetTreeText,
        DeleteTreeRow,
        ClearBackup,
        ClearItems,
        ItemsOfCategory,
        ItemIdsOfCategory,
        ItemIds,
        InsertItem,
        MoveItem,
        SetAlias,
        SetComment,
        SetFilename,
        SetLocalFile,
        SetFileLocation,
        SetProperties,
        DeleteItem,
        DeleteCategoryItems,
        CountOfCategory,
        LastRowOfCategory,
        ItemRowsOfCategory,
        ItemAtRow,
        RowOfItem,
        AliasesOfCategory,
        FilenamesOfCategory,
        LocalFilesOfCategory,
        InsertTimesOfCategory,
        CommentsOfCategory,
        ItemsBetweenRows,
        SearchTextsBetweenRows,
        InsertTimesBetweenRows,
        AllItems,
        OperationCount
    };

    explicit CatalogDatabase(SqliteConnection connection);
    static Status vacuumInto(SqliteConnection& connection, const QString& temporary);
    static const char* sqlOf(Operation operation);
    Result<QList<ItemRecord>> itemsAtRisingRows(const std::vector<qint64>& rows);
    Result<SqliteStatement*> statement(Operation operation);
    Status runWith(Operation operation, std::initializer_list<QString> values);
    // Steps a statement whose two values are a range of rowids, handing each row to `take` until it says
    // false; the statement is reset before this returns.
    Status stepRowsBetween(Operation operation, qint64 first, qint64 last,
                           const std::function<bool(const SqliteStatement& row)>& take);
    // Steps a bound statement to its end, or until `take` says false.
    static Status stepEach(SqliteStatement& rows,
                           const std::function<bool(const SqliteStatement& row)>& take);
    // Runs a statement whose values are bound, and resets it; a failure that cost the batch is kept.
    Status runBound(SqliteStatement& query);
    template <typename Row, typename ReadRow>
    Result<QList<Row>> selectRows(Operation operation, std::initializer_list<QString> values,
                                  ReadRow readRow);

    // For CatalogBatch: the outermost batch begins the transaction and its end commits it.
    void enterBatch();
    Status leaveBatch();

    SqliteConnection m_connection;
    std::unique_ptr<std::array<SqliteStatement, OperationCount>> m_statements;
    int m_batchDepth = 0;
    bool m_inTransaction = false;
    // The failure after which SQLite had rolled back the batch's transaction.
    std::optional<Error> m_lostBy;
    // On the heap: SQLite holds its address, which a move of this object must not change.
    std::unique_ptr<std::function<bool()>> m_progress;
    // The rows this connection changes, for the change log of a watched file; on the heap, as SQLite holds
    // its address.
    std::unique_ptr<CatalogChangeReport> m_changes;
    void reportChanges(const QString& path);
};

} // namespace quillnest
