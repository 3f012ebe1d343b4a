#pragma once

#include "platform/Result.h"
#include "storage/ItemRecord.h"
#include "storage/SqliteConnection.h"
#include "storage/TreeRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace quillnest {

namespace test {
struct CatalogDatabaseTestAccess;
}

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
    // Rewrites a catalog file without its free space, in its own place: the compacted copy is made beside
    // it, flushed and checked before it takes the name, so a failure leaves the file as it was. No
    // connection to the file may be open, and this opens none that outlives the copy.
    static Status compactFile(const QString& path);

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
    // once it is whole, flushed to disk and passes checkIsCatalog; any failure leaves the target as it was.
    // Not within a batch (SQLite cannot vacuum inside a transaction), and not over the file this object has
    // open.
    Status compactInto(const QString& target);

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
        OperationCount
    };

    explicit CatalogDatabase(SqliteConnection connection);
    static Status vacuumInto(SqliteConnection& connection, const QString& temporary);
    static Result<QList<TreeRow>> copySlotRows(const QString& slot, const QString& target);
    static const char* sqlOf(Operation operation);
    Result<SqliteStatement*> statement(Operation operation);
    Status runWith(Operation operation, std::initializer_list<QString> values);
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
};

} // namespace quillnest
