/*
 * Judges an open connection's file by its first failing check and keeps nothing between calls.
 * Errors from SQLite pass through as they are, while a bad verdict, a missing table or a wrong
 * column list becomes Error::NotACatalog. For the tables, control goes from hasCatalogTables() to
 * hasColumns() for each template table, which asks holdsTable() before it compares any columns.
 */
#include "storage/CatalogShape.h"

#include "storage/SqliteConnection.h"

#include <QStringList>

namespace quillnest {

Error CatalogShape::notACatalog(const QString& why)
{
    return {Error::NotACatalog, QStringLiteral("The file is not a catalog: %1").arg(why)};
}

Status CatalogShape::soundPages(const QString& verdict)
{
    if (verdict != QLatin1String("ok"))
        return notACatalog(QStringLiteral("its pages are damaged (%1)").arg(verdict));
    return {};
}

Status CatalogShape::passesQuickCheck(SqliteConnection& connection)
{
    Result<SqliteStatement> check = connection.prepare("PRAGMA quick_check");
    if (!check)
        return check.error();
    // One step is enough: a sound file gives the single row "ok", and otherwise the first row
    // already names damage.
    Result<bool> row = check.value().step();
    if (!row)
        return row.error();
    // A check that yields no row passes a null string, which is not "ok" and so is refused.
    return soundPages(row.value() ? check.value().text(0) : QString());
}

// Only a table will do: a view of that name would show the columns, and take no rows.
Result<bool> CatalogShape::holdsTable(SqliteConnection& connection, const char* schema, const char* name)
{
    // A schema name cannot be a bound parameter, so it is pasted in as a quoted identifier and
    // must hold no double quote; the table name is a plain value and is bound.
    const QByteArray sql = QByteArray("SELECT 1 FROM \"") + schema +
                           "\".sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
    Result<SqliteStatement> query = connection.prepare(sql.constData());
    if (!query)
        return query.error();
    if (Status bound = query.value().bind(1, QString::fromUtf8(name)); !bound)
        return bound.error();
    return query.value().step();
}

Status CatalogShape::hasColumns(SqliteConnection& connection, const char* schema,
                                const schema::TableShape& table)
{
    const QString name = QString::fromUtf8(table.name);
    Result<bool> present = holdsTable(connection, schema, table.name);
    if (!present)
        return present.error();
    if (!present.value())
        return notACatalog(QStringLiteral("table %1 is missing").arg(name));
    // ORDER BY cid gives the columns in the order the table declares them, which the comparison by
    // position below relies on.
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
    // Sizes are compared first, so at(n) stays in range for both lists: two columns found against
    // three expected ends with no name compared.
    for (qsizetype n = 0; same && n < found.size(); ++n)
        same = QString::compare(found.at(n), expected.at(n), Qt::CaseInsensitive) == 0;
    if (!same) {
        // The three-argument arg() fills all places in one pass, so a column whose name contains
        // "%3" is shown as it is.
        return notACatalog(
            QStringLiteral("table %1 has the columns %2 instead of %3")
                .arg(name, found.join(QLatin1String(", ")), expected.join(QLatin1String(", "))));
    }
    return {};
}

Status CatalogShape::hasCatalogTables(SqliteConnection& connection, const char* schema)
{
    for (const schema::TableShape& table : schema::kTables) {
        if (Status columns = hasColumns(connection, schema, table); !columns)
            return columns;
    }
    return {};
}

} // namespace quillnest
