#include "storage/SlotRowCopy.h"

#include "storage/CatalogShape.h"
#include "storage/SlotPageCheck.h"
#include "storage/SqliteConnection.h"
#include "storage/TreeRowRule.h"
#include "storage/schema/CatalogSchema.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace quillnest {

namespace {

// The name a snapshot slot is attached under while its rows are copied.
constexpr char kSlotSchema[] = "slot";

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

// The rows of one of the slot's tables into the same table of the catalog, by "SELECT *": the shape check
// has found the template's columns in the template's order, so the slot's columns by position are its
// columns by name. Where the slot's table and its indexes have the template's shape, as in every slot the
// program wrote, SQLite copies the records as they are, with their rowid (which orders a category's list),
// and the indexes with them; elsewhere it inserts the rows one by one, in rowid order, each checked against
// the template's constraints. The tree's rows always go one by one, in the order of "i": its index of keys
// is built anew from them, never taken from the slot, as the tree's writes find their rows by key.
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
        return CatalogShape::notACatalog(QStringLiteral("a row of %1 does not fit the catalog (%2)")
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

Result<QList<TreeRow>> SlotRowCopy::copy(const QString& slot, const QString& target)
{
    Result<SqliteConnection> opened = SqliteConnection::open(target);
    if (!opened)
        return opened.error();
    SqliteConnection& connection = opened.value();
    if (Status shape = CatalogShape::hasCatalogTables(connection); !shape)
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
    if (Status tables = CatalogShape::hasCatalogTables(connection, kSlotSchema); !tables)
        return tables.error();

    // Every page of the slot is checked while its rows are copied; a damaged one refuses the slot before
    // the commit, as any damage the copy itself meets does.
    SlotPageCheck pages(slot, readOnlyUri(slot).toUtf8());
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
        pages.cancel();
        (void)connection.execute("ROLLBACK");
        return rows.error();
    }
    Result<QString> verdict = pages.verdict();
    Status sound = verdict ? CatalogShape::soundPages(verdict.value()) : Status(verdict.error());
    if (!sound) {
        (void)connection.execute("ROLLBACK");
        return sound.error();
    }
    if (Status committed = connection.execute("COMMIT"); !committed)
        return committed.error();
    return rows;
}

} // namespace quillnest
