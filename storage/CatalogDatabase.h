#pragma once

#include "items/ItemRecord.h"
#include "platform/Result.h"
#include "storage/SqliteConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace quillnest {

// One TreeviewTable row.
struct TreeRow
{
    qint64 i = 0;
    QString parent;
    QString key;
    QString text;

    bool operator==(const TreeRow&) const = default;
};

// A catalog file opened for one command, with every statement the program issues as a named operation.
// Every value, program-made keys and identifiers too, is a bound parameter.
//
// Each statement takes effect on its own, unless the caller holds a batch (beginBatch/endBatch): then the
// statements run in one transaction that endBatch commits, also after a failed statement, so what ran
// before a failure stays in effect exactly as without the batch, only much faster.
class CatalogDatabase
{
public:
    enum class Durability
    {
        // The working catalog is thrown away at every start, so it does not wait for the disk.
        Scratch,
        Full,
    };

    // Opens an existing catalog file. A file that is no database, or lacks the catalog's tables, is the
    // engine's "cannot open" failure.
    static Result<CatalogDatabase> open(const QString& path, Durability durability = Durability::Scratch);
    // Whether the file opens as a catalog: a database holding the three tables.
    static Status checkIsCatalog(const QString& path);

    CatalogDatabase(CatalogDatabase&&) noexcept;
    CatalogDatabase& operator=(CatalogDatabase&&) noexcept;
    ~CatalogDatabase();

    Status beginBatch();
    Status endBatch();

    // The tree, parents before their children.
    Result<QList<TreeRow>> readTree();
    Status clearTree();
    Status appendTreeRow(const QString& parent, const QString& key, const QString& text);
    Status clearBackup();
    Status clearItems();

    Result<QList<ItemRecord>> itemsOfCategory(const QString& categoryKey);
    Result<QStringList> itemIdsOfCategory(const QString& categoryKey);
    Status insertItem(const ItemRecord& item);
    Status moveItem(const QString& fileIndex, const QString& newCategoryKey);
    Status setAlias(const QString& fileIndex, const QString& alias);
    Status setComment(const QString& fileIndex, const QString& comment);
    Status setFilename(const QString& fileIndex, const QString& filename);
    Status setLocalFile(const QString& fileIndex, const QString& path);
    Status deleteItem(const QString& fileIndex);
    Status deleteCategoryItems(const QString& categoryKey);

    SqliteConnection& connection() { return m_connection; }

private:
    enum Operation
    {
        ReadTree,
        ClearTree,
        AppendTreeRow,
        ClearBackup,
        ClearItems,
        ItemsOfCategory,
        ItemIdsOfCategory,
        InsertItem,
        MoveItem,
        SetAlias,
        SetComment,
        SetFilename,
        SetLocalFile,
        DeleteItem,
        DeleteCategoryItems,
        OperationCount
    };

    explicit CatalogDatabase(SqliteConnection connection);
    Result<SqliteStatement*> statement(Operation operation);
    Status runWith(Operation operation, std::initializer_list<QString> values);
    template <typename Row, typename ReadRow>
    Result<QList<Row>> selectRows(Operation operation, std::initializer_list<QString> values,
                                  ReadRow readRow);

    SqliteConnection m_connection;
    std::unique_ptr<std::array<SqliteStatement, OperationCount>> m_statements;
    bool m_inBatch = false;
};

} // namespace quillnest
