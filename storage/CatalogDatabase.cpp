#include "storage/CatalogDatabase.h"

#include "storage/schema/CatalogSchema.h"

#include <sqlite3.h>

namespace quillnest {

namespace {

const char* sqlOf(int operation)
{
    static constexpr const char* kStatements[] = {
        /* ReadTree */ R"(SELECT "i", "parent", "key", "text" FROM TreeviewTable ORDER BY "i")",
        /* ClearTree */ "DELETE FROM TreeviewTable",
        /* AppendTreeRow */ R"(INSERT INTO TreeviewTable ("parent", "key", "text") VALUES (?1, ?2, ?3))",
        /* ClearBackup */ "DELETE FROM Fbackup",
        /* ClearItems */ "DELETE FROM FTable",
        /* ItemsOfCategory */
        "SELECT TreeviewNode, FileIndex, DefineName, Filename, LocalFile, InsertTime, Comment "
        "FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid",
        /* ItemIdsOfCategory */ "SELECT FileIndex FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid",
        // By position: the column order is the catalog format.
        /* InsertItem */ "INSERT INTO FTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        /* MoveItem */ "UPDATE FTable SET TreeviewNode = ?2 WHERE FileIndex = ?1",
        /* SetAlias */ "UPDATE FTable SET DefineName = ?2 WHERE FileIndex = ?1",
        /* SetComment */ "UPDATE FTable SET Comment = ?2 WHERE FileIndex = ?1",
        /* SetFilename */ "UPDATE FTable SET Filename = ?2 WHERE FileIndex = ?1",
        /* SetLocalFile */ "UPDATE FTable SET LocalFile = ?2 WHERE FileIndex = ?1",
        /* DeleteItem */ "DELETE FROM FTable WHERE FileIndex = ?1",
        /* DeleteCategoryItems */ "DELETE FROM FTable WHERE TreeViewNode = ?1",
    };
    return kStatements[operation];
}

} // namespace

CatalogDatabase::CatalogDatabase(SqliteConnection connection)
    : m_connection(std::move(connection))
    , m_statements(std::make_unique<std::array<SqliteStatement, OperationCount>>())
{}

CatalogDatabase::CatalogDatabase(CatalogDatabase&&) noexcept = default;
CatalogDatabase& CatalogDatabase::operator=(CatalogDatabase&&) noexcept = default;

CatalogDatabase::~CatalogDatabase()
{
    // A batch left open by an early return still keeps what it did.
    if (m_inBatch && m_connection.isOpen())
        (void)endBatch();
    // Statements go before the connection they belong to.
    m_statements.reset();
}

Status CatalogDatabase::checkIsCatalog(const QString& path)
{
    Result<SqliteConnection> connection = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
    if (!connection)
        return connection.error();
    for (const char* table : schema::kTableNames) {
        Result<bool> present = connection.value().hasTable(table);
        if (!present)
            return present.error();
        if (!present.value())
            return Error(Error::NotACatalog, QStringLiteral("The file is not a catalog: table %1 is missing")
                                                 .arg(QString::fromUtf8(table)));
    }
    return {};
}

Result<CatalogDatabase> CatalogDatabase::open(const QString& path, Durability durability)
{
    if (Status catalog = checkIsCatalog(path); !catalog)
        return catalog.error();
    Result<SqliteConnection> connection = SqliteConnection::open(path);
    if (!connection)
        return connection.error();
    if (durability == Durability::Scratch) {
        if (Status fast = connection.value().execute("PRAGMA synchronous = OFF"); !fast)
            return fast.error();
    }
    return CatalogDatabase(std::move(connection).value());
}

Status CatalogDatabase::beginBatch()
{
    if (m_inBatch)
        return {};
    if (Status begun = m_connection.execute("BEGIN"); !begun)
        return begun;
    m_inBatch = true;
    return {};
}

Status CatalogDatabase::endBatch()
{
    if (!m_inBatch)
        return {};
    m_inBatch = false;
    return m_connection.execute("COMMIT");
}

Result<SqliteStatement*> CatalogDatabase::statement(Operation operation)
{
    SqliteStatement& slot = (*m_statements)[operation];
    if (!slot.isPrepared()) {
        Result<SqliteStatement> prepared = m_connection.prepare(sqlOf(operation));
        if (!prepared)
            return prepared.error();
        slot = std::move(prepared).value();
    } else {
        slot.reset();
    }
    return &slot;
}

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
    Status done = query.value()->run();
    query.value()->reset();
    return done;
}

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

Status CatalogDatabase::appendTreeRow(const QString& parent, const QString& key, const QString& text)
{
    return runWith(AppendTreeRow, {parent, key, text});
}

Status CatalogDatabase::clearBackup()
{
    return runWith(ClearBackup, {});
}

Status CatalogDatabase::clearItems()
{
    return runWith(ClearItems, {});
}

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

Status CatalogDatabase::insertItem(const ItemRecord& item)
{
    return runWith(InsertItem, {item.TreeviewNode, item.FileIndex, item.DefineName, item.Filename,
                                item.LocalFile, item.InsertTime, item.Comment});
}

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

Status CatalogDatabase::deleteItem(const QString& fileIndex)
{
    return runWith(DeleteItem, {fileIndex});
}

Status CatalogDatabase::deleteCategoryItems(const QString& categoryKey)
{
    return runWith(DeleteCategoryItems, {categoryKey});
}

} // namespace quillnest
