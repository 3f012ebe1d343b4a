#include "storage/CatalogDatabase.h"

#include "platform/FileOperations.h"
#include "storage/TreeRowRule.h"
#include "storage/schema/CatalogSchema.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <sqlite3.h>
#include <string_view>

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

Error notACatalog(const QString& why)
{
    return {Error::NotACatalog, QStringLiteral("The file is not a catalog: %1").arg(why)};
}

// The name a snapshot slot is attached under while its rows are copied.
constexpr char kSlotSchema[] = "slot";

// SQLite reads a file only when asked, so the whole of it is walked once here.
Status passesQuickCheck(SqliteConnection& connection, const char* schema)
{
    const QByteArray sql = QByteArray("PRAGMA \"") + schema + "\".quick_check";
    Result<SqliteStatement> check = connection.prepare(sql.constData());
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

// Only a table will do: a view of that name would show the columns, and take no rows.
Result<bool> holdsTable(SqliteConnection& connection, const char* schema, const char* name)
{
    const QByteArray sql = QByteArray("SELECT 1 FROM \"") + schema +
                           "\".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
    Result<SqliteStatement> query = connection.prepare(sql.constData());
    if (!query)
        return query.error();
    if (Status bound = query.value().bind(1, QString::fromUtf8(name)); !bound)
        return bound.error();
    return query.value().step();
}

Status hasColumns(SqliteConnection& connection, const char* schema, const schema::TableShape& table)
{
    const QString name = QString::fromUtf8(table.name);
    Result<bool> present = holdsTable(connection, schema, table.name);
    if (!present)
        return present.error();
    if (!present.value())
        return notACatalog(QStringLiteral("table %1 is missing").arg(name));
    Result<SqliteStatement> query =
        connection.prepare("SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid");
    if (!query)
        return query.error();
    if (Status bound = query.value().bind(1, name); !bound)
        return bound;
    if (Status bound = query.value().bind(2, QString::fromUtf8(schema)); !bound)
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

Status hasCatalogTables(SqliteConnection& connection, const char* schema = "main")
{
    for (const schema::TableShape& table : schema::kTables) {
        if (Status columns = hasColumns(connection, schema, table); !columns)
            return columns;
    }
    return {};
}

// A slot read as SQLite reads a file by name, but never written: a read-only attach cannot roll back or
// checkpoint anything into the user's file. With no journal beside it the file alone is the whole catalog,
// and it is read as one that cannot change, so no "-wal" or "-shm" is left beside a slot in WAL mode.
QString readOnlyUri(const QString& path)
{
    const bool alone = !QFileInfo::exists(path + QLatin1String("-wal")) &&
                       !QFileInfo::exists(path + QLatin1String("-journal"));
    QByteArray uri = "file:";
    if (!path.startsWith(QLatin1Char('/')))
        uri += '/';
    uri += path.toUtf8().toPercentEncoding("/");
    uri += alone ? "?mode=ro&immutable=1" : "?mode=ro";
    return QString::fromLatin1(uri);
}

// The rows of one of the slot's tables into the same table of the catalog. The shape check has found the
// template's columns in the template's order, so the slot's columns by position are its columns by name.
// Items go by "SELECT *": where the slot's table and its indexes have the template's shape, as in every
// slot the program wrote, SQLite then copies the records as they are, with their rowid, which orders a
// category's list; elsewhere it inserts them one by one, in rowid order, each checked. Tree rows keep "i".
QByteArray copyStatement(const schema::TableShape& table)
{
    const QByteArray into = QByteArray("INSERT INTO main.\"") + table.name + '"';
    const QByteArray from = QByteArray(" FROM ") + kSlotSchema + ".\"" + table.name + '"';
    if (std::string_view(table.name) != schema::kTables.front().name)
        return into + " SELECT *" + from;
    QByteArrayList names;
    for (const char* column : table.columns)
        names.append(QByteArray("\"") + column + '"');
    const QByteArray columns = names.join(", ");
    return into + " (" + columns + ") SELECT " + columns + from + " ORDER BY \"i\"";
}

// A row the template's tables refuse (a key or identifier held twice, a rank that is no number), or a
// table that is no plain one, says the slot is not a catalog; a failure to write, such as a full disk, is
// the program's own.
Error slotRowRefusal(const Error& error, const char* table)
{
    const qint64 primary = error.number() & 0xff;
    if (primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_ERROR)
        return notACatalog(QStringLiteral("a row of %1 does not fit the catalog (%2)")
                               .arg(QString::fromUtf8(table), error.description()));
    return error;
}

Status settleTreeKey(SqliteConnection& connection, qint64 i, const QString& parent, const QString& key)
{
    Result<SqliteStatement> update =
        connection.prepare(R"(UPDATE main."TreeviewTable" SET "parent" = ?2, "key" = ?3 WHERE "i" = ?1)");
    if (!update)
        return update.error();
    if (Status bound = update.value().bind(1, i); !bound)
        return bound;
    if (Status bound = update.value().bind(2, parent); !bound)
        return bound;
    if (Status bound = update.value().bind(3, key); !bound)
        return bound;
    return update.value().run();
}

// The copied tree rows, each key and parent that the tree would not hold byte for byte as stored put
// as the tree takes it, so that the rows match the tree key for key and later changes find their rows.
Result<QList<TreeRow>> readAndSettleTree(SqliteConnection& connection)
{
    QList<TreeRow> rows;
    QList<TreeRow> unsettled;
    {
        Result<SqliteStatement> query = connection.prepare(
            R"(SELECT "i", "parent", "key", "text" FROM main."TreeviewTable" ORDER BY "i")");
        if (!query)
            return query.error();
        SqliteStatement& read = query.value();
        for (;;) {
            Result<bool> more = read.step();
            if (!more)
                return more.error();
            if (!more.value())
                break;
            TreeRow row{read.integer(0), read.text(1), read.text(2), read.text(3)};
            if (!read.holdsText(1, TreeRowRule::keyOf(row.parent)) ||
                !read.holdsText(2, TreeRowRule::keyOf(row.key)))
                unsettled.append(row);
            rows.append(std::move(row));
        }
    }
    if (Status whole = TreeRowRule::check(rows); !whole)
        return whole.error();
    for (const TreeRow& row : unsettled) {
        if (Status settled =
                settleTreeKey(connection, row.i, TreeRowRule::keyOf(row.parent), TreeRowRule::keyOf(row.key));
            !settled)
            return settled.error();
    }
    return rows;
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
    if (Status pages = passesQuickCheck(connection.value(), "main"); !pages)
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
    if (Status whole = TreeRowRule::check(rows.value()); !whole)
        return whole.error();
    return rows;
}

Result<QList<TreeRow>> CatalogDatabase::copySlot(const QString& slot, const QString& target)
{
    Result<QList<TreeRow>> copied = copySlotRows(slot, target);
    if (copied || copied.error().number() != Error::NotACatalog)
        return copied;
    // What the slot's pages or rows did wrong is the slot's, whichever file SQLite was writing then.
    const Error& refused = copied.error();
    return Error(refused.number(), refused.cause()).withPath(slot);
}

Result<QList<TreeRow>> CatalogDatabase::copySlotRows(const QString& slot, const QString& target)
{
    Result<SqliteConnection> opened = SqliteConnection::open(target);
    if (!opened)
        return opened.error();
    SqliteConnection& connection = opened.value();
    if (Status shape = hasCatalogTables(connection); !shape)
        return shape.error();
    // Nothing the slot's schema names may run a function with side effects. The target is thrown away
    // whole on any failure, so it needs no journal on disk, and it becomes the working catalog, which never
    // waits for the disk.
    if (Status set = connection.execute("PRAGMA trusted_schema = OFF; PRAGMA main.journal_mode = MEMORY; "
                                        "PRAGMA main.synchronous = OFF");
        !set)
        return set.error();
    {
        Result<SqliteStatement> attach = connection.prepare("ATTACH ?1 AS slot");
        if (!attach)
            return attach.error();
        if (Status bound = attach.value().bind(1, readOnlyUri(slot)); !bound)
            return bound.error();
        if (Status attached = attach.value().run(); !attached)
            return attached.error();
    }
    if (Status pages = passesQuickCheck(connection, kSlotSchema); !pages)
        return pages.error();
    if (Status tables = hasCatalogTables(connection, kSlotSchema); !tables)
        return tables.error();

    if (Status begun = connection.execute("BEGIN"); !begun)
        return begun.error();
    Result<QList<TreeRow>> rows = [&]() -> Result<QList<TreeRow>> {
        for (const schema::TableShape& table : schema::kTables) {
            const QByteArray sql = copyStatement(table);
            Result<SqliteStatement> copy = connection.prepare(sql.constData());
            if (!copy)
                return slotRowRefusal(copy.error(), table.name);
            if (Status copied = copy.value().run(); !copied)
                return slotRowRefusal(copied.error(), table.name);
        }
        return readAndSettleTree(connection);
    }();
    if (!rows) {
        (void)connection.execute("ROLLBACK");
        return rows.error();
    }
    if (Status committed = connection.execute("COMMIT"); !committed)
        return committed.error();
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
    if (m_batchDepth++ == 0) {
        m_lostBy.reset();
        m_inTransaction = m_connection.isOpen() && m_connection.execute("BEGIN").ok();
    }
}

bool CatalogDatabase::batchLost() const
{
    return m_inTransaction && m_connection.isOpen() && sqlite3_get_autocommit(m_connection.handle()) != 0;
}

Status CatalogDatabase::leaveBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_inTransaction)
        return {};
    if (batchLost()) {
        // A COMMIT now would only say that no transaction is open; what the batch lost it to says more.
        m_inTransaction = false;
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
    if (!done && !m_lostBy && batchLost())
        m_lostBy = done.error();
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
