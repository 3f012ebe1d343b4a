#include "storage/CatalogDatabase.h"

#include "platform/FileOperations.h"
#include "storage/schema/CatalogSchema.h"

#include <QFile>
#include <QSet>
#include <filesystem>
#include <sqlite3.h>

namespace quillnest {

namespace {

// Entry N of the statement table must be operation N, and every operation must have its statement.
template <typename Entries> constexpr bool listsEveryOperationInOrder(const Entries& entries)
{
    for (std::size_t n = 0; n < entries.size(); ++n) {
        if (std::size_t(entries[n].operation) != n || entries[n].sql == nullptr)
            return false;
    }
    return true;
}

// The parent mark of a top-level category; no key.
constexpr char kTopLevelParent[] = "0_";

Error notACatalog(const QString& why)
{
    return {Error::NotACatalog, QStringLiteral("The file is not a catalog: %1").arg(why)};
}

// SQLite reads a file only when asked, so the whole of it is walked once here.
Status passesQuickCheck(SqliteConnection& connection)
{
    Result<SqliteStatement> check = connection.prepare("PRAGMA quick_check");
    if (!check)
        return check.error();
    Result<bool> row = check.value().step();
    if (!row)
        return row.error();
    const QString verdict = row.value() ? check.value().text(0) : QString();
    if (verdict != QLatin1String("ok"))
        return notACatalog(QStringLiteral("its pages are damaged (%1)").arg(verdict));
    return {};
}

Status hasColumns(SqliteConnection& connection, const schema::TableShape& table)
{
    const QString name = QString::fromUtf8(table.name);
    // A view of that name would show the columns, and take no rows.
    Result<bool> present = connection.hasTable(table.name);
    if (!present)
        return present.error();
    if (!present.value())
        return notACatalog(QStringLiteral("table %1 is missing").arg(name));
    Result<SqliteStatement> query = connection.prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    if (!query)
        return query.error();
    if (Status bound = query.value().bind(1, QString::fromUtf8(table.name)); !bound)
        return bound;
    QStringList found;
    for (;;) {
        Result<bool> row = query.value().step();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        found.append(query.value().text(0));
    }
    QStringList expected;
    for (const char* column : table.columns)
        expected.append(QString::fromUtf8(column));
    bool same = found.size() == expected.size();
    for (qsizetype n = 0; same && n < found.size(); ++n)
        same = QString::compare(found.at(n), expected.at(n), Qt::CaseInsensitive) == 0;
    if (!same) {
        return notACatalog(
            QStringLiteral("table %1 has the columns %2 instead of %3")
                .arg(name, found.join(QLatin1String(", ")), expected.join(QLatin1String(", "))));
    }
    return {};
}

Status hasCatalogTables(SqliteConnection& connection)
{
    for (const schema::TableShape& table : schema::kTables) {
        if (Status columns = hasColumns(connection, table); !columns)
            return columns;
    }
    return {};
}

} // namespace

const char* CatalogDatabase::sqlOf(Operation operation)
{
    struct Entry
    {
        Operation operation;
        const char* sql;
    };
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
    }};
    static_assert(listsEveryOperationInOrder(kStatements),
                  "the statement table lists each operation once, in the order of the enum");
    return kStatements[operation].sql;
}

CatalogDatabase::CatalogDatabase(SqliteConnection connection)
    : m_connection(std::move(connection))
    , m_statements(std::make_unique<std::array<SqliteStatement, OperationCount>>())
{}

CatalogDatabase::CatalogDatabase(CatalogDatabase&&) noexcept = default;
CatalogDatabase& CatalogDatabase::operator=(CatalogDatabase&&) noexcept = default;

CatalogDatabase::~CatalogDatabase()
{
    // A batch whose guard went with a moved-from object still keeps what it did.
    if (m_inTransaction && m_connection.isOpen())
        (void)m_connection.execute("COMMIT");
    // Statements go before the connection they belong to.
    m_statements.reset();
}

Status CatalogDatabase::checkIsCatalog(const QString& path)
{
    Result<SqliteConnection> connection = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
    if (!connection)
        return connection.error();
    if (Status pages = passesQuickCheck(connection.value()); !pages)
        return pages;
    return hasCatalogTables(connection.value());
}

Result<QList<TreeRow>> CatalogDatabase::checkSlot(const QString& path)
{
    if (Status catalog = checkIsCatalog(path); !catalog)
        return catalog.error();
    Result<SqliteConnection> connection = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
    if (!connection)
        return connection.error();
    CatalogDatabase slot(std::move(connection).value());
    Result<QList<TreeRow>> rows = slot.readTree();
    if (!rows)
        return rows.error();
    QSet<QString> keys;
    keys.reserve(rows.value().size());
    for (const TreeRow& row : rows.value()) {
        const QString key = row.key.trimmed();
        const QString parent = row.parent.trimmed();
        if (key.isEmpty())
            return notACatalog(QStringLiteral("the category in row %1 has no key").arg(row.i));
        if (parent != QLatin1String(kTopLevelParent) && !keys.contains(parent)) {
            return notACatalog(QStringLiteral("the category %1 names a parent %2 that no row before it holds")
                                   .arg(key, parent));
        }
        if (keys.contains(key))
            return notACatalog(QStringLiteral("the key %1 is held by two categories").arg(key));
        keys.insert(key);
    }
    return rows;
}

Result<CatalogDatabase> CatalogDatabase::open(const QString& path, Durability durability)
{
    Result<SqliteConnection> connection = SqliteConnection::open(path);
    if (!connection)
        return connection.error();
    // The tables only: every command opens the working catalog, and reading all its pages each time would
    // cost more than the command. Files from outside pass the whole check before they get here.
    if (Status tables = hasCatalogTables(connection.value()); !tables)
        return tables.error().withPath(path);
    const char* sync =
        durability == Durability::Scratch ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL";
    if (Status set = connection.value().execute(sync); !set)
        return set.error();
    return CatalogDatabase(std::move(connection).value());
}

void CatalogDatabase::enterBatch()
{
    if (m_batchDepth++ == 0)
        m_inTransaction = m_connection.isOpen() && m_connection.execute("BEGIN").ok();
}

Status CatalogDatabase::leaveBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_inTransaction)
        return {};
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

Status CatalogDatabase::compactInto(const QString& target)
{
    const char* own = sqlite3_db_filename(m_connection.handle(), "main");
    std::error_code code;
    if (own &&
        std::filesystem::equivalent(std::filesystem::path(own),
                                    std::filesystem::path(QFile::encodeName(target).toStdString()), code))
        return Error(Error::FileAccess,
                     QStringLiteral("A catalog cannot be compacted over its own open file"));
    return FileOperations::replaceWith(
        target, [this](const QString& temporary) { return vacuumInto(m_connection, temporary); });
}

Status CatalogDatabase::compactFile(const QString& path)
{
    return FileOperations::replaceWith(path, [&path](const QString& temporary) -> Status {
        // Read-only: the source is never written, and this connection ends before the rename.
        Result<SqliteConnection> source = SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly);
        if (!source)
            return source.error();
        return vacuumInto(source.value(), temporary);
    });
}

Status CatalogDatabase::vacuumInto(SqliteConnection& connection, const QString& temporary)
{
    {
        Result<SqliteStatement> vacuum = connection.prepare("VACUUM INTO ?1");
        if (!vacuum)
            return vacuum.error();
        if (Status bound = vacuum.value().bind(1, temporary); !bound)
            return bound;
        if (Status written = vacuum.value().run(); !written)
            return written;
    }
    return checkIsCatalog(temporary);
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

bool CatalogDatabase::isConstraintFailure(const Error& error)
{
    return (error.number() & 0xff) == SQLITE_CONSTRAINT;
}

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

Result<QStringList> CatalogDatabase::itemIds()
{
    return selectRows<QString>(ItemIds, {}, [](const SqliteStatement& row) { return row.text(0); });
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

Status CatalogDatabase::deleteCategoryItems(const QString& categoryKey)
{
    return runWith(DeleteCategoryItems, {categoryKey});
}

} // namespace quillnest
