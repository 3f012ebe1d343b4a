/*
 * Checks the catalog storage against real SQLite files made from the shipped template. Before each
 * test a new folder gets a writable copy of that template; the test opens it, changes it through
 * CatalogDatabase, and then looks at the result through the same object, a second connection, raw
 * SQL or the file's bytes. The cases go from single statements, through batches that share a
 * transaction, to the check that tells a catalog from other files and the compaction into another
 * file. Tests for refusals and failures also compare bytes and folder listings before and after,
 * since a failure must leave nothing changed or left behind.
 */
#include "CatalogDatabaseTestAccess.h"
#include "FileSyncLog.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "TmpfsMount.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "support/ImmutableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <sqlite3.h>

using namespace quillnest;
using quillnest::test::CatalogDatabaseTestAccess;
using quillnest::test::entriesOf;
using quillnest::test::ImmutableFile;
using quillnest::test::numberFrom;
using quillnest::test::readBytes;
using quillnest::test::runSql;
using quillnest::test::TmpfsMount;
using quillnest::test::writeBytes;

namespace {

// Goes past the public interface to the connection the catalog itself uses, which lets a test run
// its own SQL there or ask SQLite whether a transaction is open. It is a reference, so it must not
// be used after the catalog is gone.
SqliteConnection& connectionOf(CatalogDatabase& catalog)
{
    return CatalogDatabaseTestAccess::connection(catalog);
}

} // namespace

// Qt Test calls the private slots without parameters as tests and runs init before each one, once
// per data row where a slot has a matching _data slot. Tests therefore share no file and may run
// in whatever order or selection.
class TestCatalogDatabase : public QObject
{
    Q_OBJECT

private:
    // Owns the folder of the current test. Assigning the next one in init destroys the previous
    // QTemporaryDir, which deletes its folder with all files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    CatalogDatabase openCatalog() { return openAt(m_path); }

    // Stops the whole program on failure, because QVERIFY expands to a plain return and cannot be
    // used in a function that returns a value. Tests that expect opening to fail call
    // CatalogDatabase::open themselves.
    static CatalogDatabase openAt(const QString& path)
    {
        Result<CatalogDatabase> catalog = CatalogDatabase::open(path, CatalogDatabase::Durability::Scratch);
        if (!catalog)
            qFatal("cannot open the test catalog: %s", qPrintable(catalog.error().description()));
        return std::move(catalog).value();
    }

    // Fills in the columns a test does not care about with fixed values. The InsertTime "t" and
    // the file name "a.txt" turn up again in the expected records of the tests that use it.
    static ItemRecord item(const QString& category, const QString& id,
                           const QString& alias = QStringLiteral("a"))
    {
        return {category, id, alias, QStringLiteral("a.txt"), QStringLiteral("/x/a.txt"), QStringLiteral("t"),
                {}};
    }

    // Asks SQLite directly, past the program's own statements.
    static QStringList columnsOf(const QString& path, const char* table)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        // The table name is pasted into the text because SQLite binds parameters only for values,
        // not for names. Callers pass literals.
        const QByteArray sql = QByteArray("PRAGMA table_info(") + table + ")";
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        QStringList columns;
        // table_info gives one row per column in the order of declaration, with the column's name
        // in field 1. A table that does not exist gives no rows, so the list comes back empty and
        // the caller's comparison fails.
        while (sqlite3_step(statement) == SQLITE_ROW)
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return columns;
    }

private slots:
    void init()
    {
        // A folder of its own for each test, so listings show only what the test made.
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("catalog.dat"));
        QVERIFY(QFile::copy(DataFiles::templateSource(test::programFolder() + QDir::separator()), m_path));
        // QFile::copy carries over the permissions of its source, so a template installed
        // read-only would otherwise give a catalog that no test could write to.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void templateHoldsTheThreeEmptyTables()
    {
        QVERIFY(CatalogDatabase::checkIsCatalog(m_path).ok());
        // The joined text fixes the order of the columns as well as their names. FBackup has to
        // match FTable exactly.
        const QString itemColumns =
            QStringLiteral("TreeviewNode,FileIndex,DefineName,Filename,LocalFile,InsertTime,Comment");
        QCOMPARE(columnsOf(m_path, "FTable").join(u','), itemColumns);
        QCOMPARE(columnsOf(m_path, "FBackup").join(u','), itemColumns);
        QCOMPARE(columnsOf(m_path, "TreeviewTable").join(u','), QStringLiteral("i,parent,key,text"));

        CatalogDatabase catalog = openCatalog();
        QCOMPARE(catalog.readTree().value().size(), 0);
        QCOMPARE(catalog.itemIdsOfCategory(QStringLiteral("K")).value().size(), 0);
        // Asked in lower case on purpose: the table is declared as FTable, and the lookup has to
        // find it whatever the case of the letters.
        QVERIFY(connectionOf(catalog).hasTable("ftable").value());
    }

    // A rank, once given, must not come back after the table is cleared. Two rows are added and
    // removed, and the two added next must both rank above the last of the old ones, in the order
    // they were added.
    void treeRanksKeepRisingAfterTheTableIsEmptied()
    {
        CatalogDatabase catalog = openCatalog();
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("A_"), QStringLiteral("first")).ok());
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("A_"), QStringLiteral("B_"), QStringLiteral("child")).ok());
        // Read before clearTree, as no row is left afterwards to take it from.
        const qint64 lastBefore = catalog.readTree().value().constLast().i;

        QVERIFY(catalog.clearTree().ok());
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("C_"), QStringLiteral("parent")).ok());
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("C_"), QStringLiteral("D_"), QStringLiteral("kid")).ok());

        const QList<TreeRow> tree = catalog.readTree().value();
        QCOMPARE(tree.size(), 2);
        QVERIFY(tree.at(0).i > lastBefore);
        QVERIFY(tree.at(1).i > tree.at(0).i);
        // The rank is copied from the row itself, since only its order matters here; the other
        // three fields are compared in full. The outer parentheses keep the commas inside the
        // braces from splitting the macro's arguments.
        QCOMPARE(tree.at(0), (TreeRow{tree.at(0).i, QStringLiteral("0_"), QStringLiteral("C_"),
                                      QStringLiteral("parent")}));
        QCOMPARE(tree.at(1).parent, QStringLiteral("C_"));
    }

    // Texts that would break or change a statement if they were pasted into it instead of bound.
    // The "sql" row closes a double-quoted string and then deletes every item.
    void outsideTextStaysOneValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("double quotes") << QStringLiteral("say \"hi\" \"\"");
        QTest::newRow("single quote") << QStringLiteral("it's ''");
        QTest::newRow("sql") << QStringLiteral("x\"); DELETE FROM FTable; --");
        QTest::newRow("newline") << QStringLiteral("line one\nline two\r\n");
        QTest::newRow("chinese") << QStringLiteral("文件 檔案");
        QTest::newRow("empty") << QString();
    }

    void outsideTextStaysOneValue()
    {
        QFETCH(QString, text);
        CatalogDatabase catalog = openCatalog();
        // The leading K keeps the key from being empty and from matching the category "other". The
        // text still reaches all seven columns, and it also serves as the search value of the
        // lookup below.
        const QString key = QStringLiteral("K") + text;
        const ItemRecord record{key, QStringLiteral("1#") + text, text, text, text, text, text};
        QVERIFY(catalog.insertItem(record).ok());
        // A bystander row: if the text of the record ran as SQL during the lookup, this item would
        // be missing from the last comparison.
        QVERIFY(catalog.insertItem(item(QStringLiteral("other"), QStringLiteral("2#"))).ok());

        const QList<ItemRecord> items = catalog.itemsOfCategory(key).value();
        QCOMPARE(items, QList<ItemRecord>{record});
        QCOMPARE(catalog.itemIdsOfCategory(QStringLiteral("other")).value(),
                 QStringList{QStringLiteral("2#")});
    }

    // Seven different values, each read back from its column by name: a value bound to another column shows.
    void insertItemPutsEachValueInItsColumn()
    {
        CatalogDatabase catalog = openCatalog();
        const ItemRecord record{QStringLiteral("K20260314_"),
                                QStringLiteral("7#K20260314_"),
                                QStringLiteral("the alias"),
                                QStringLiteral("the file.txt"),
                                QStringLiteral("/home/u/the file.txt"),
                                QStringLiteral("3/14/2026 3:09:26 PM"),
                                QStringLiteral("a comment")};
        QVERIFY(catalog.insertItem(record).ok());
        QVERIFY(catalog.insertItem(item(QStringLiteral("other"), QStringLiteral("1#other"))).ok());

        // Reading the columns one by one matters because a round trip alone proves too little: if
        // insertItem and itemsOfCategory both swapped the same two columns, the record would still
        // come back equal.
        const QList<std::pair<const char*, QString>> columns{
            {"TreeviewNode", record.TreeviewNode}, {"FileIndex", record.FileIndex},
            {"DefineName", record.DefineName},     {"Filename", record.Filename},
            {"LocalFile", record.LocalFile},       {"InsertTime", record.InsertTime},
            {"Comment", record.Comment},
        };
        for (const auto& [column, expected] : columns) {
            // The record was the first insert into an empty table, so its rowid is 1 and the row
            // is found without relying on the values under test.
            const QByteArray sql = QByteArray("SELECT \"") + column + "\" FROM FTable WHERE rowid = 1";
            Result<SqliteStatement> read = connectionOf(catalog).prepare(sql.constData());
            QVERIFY(read.ok());
            QVERIFY(read.value().step().value());
            QCOMPARE(read.value().text(0), expected);
        }
        QCOMPARE(catalog.itemsOfCategory(record.TreeviewNode).value(), QList<ItemRecord>{record});
    }

    // Both items start in K1, so an update that matched on the category instead of the identifier
    // would change the two of them. Each setter gets its own value, which shows in the expected
    // record if it lands in the wrong column.
    void itemUpdatesFindTheirRowByIdentifier()
    {
        CatalogDatabase catalog = openCatalog();
        QVERIFY(catalog.insertItem(item(QStringLiteral("K1"), QStringLiteral("1#K1"))).ok());
        QVERIFY(catalog.insertItem(item(QStringLiteral("K1"), QStringLiteral("2#K1"))).ok());

        QVERIFY(catalog.setAlias(QStringLiteral("1#K1"), QStringLiteral("alias")).ok());
        QVERIFY(catalog.setComment(QStringLiteral("1#K1"), QStringLiteral("comment")).ok());
        QVERIFY(catalog.setFilename(QStringLiteral("1#K1"), QStringLiteral("b.txt")).ok());
        QVERIFY(catalog.setLocalFile(QStringLiteral("1#K1"), QStringLiteral("/y/b.txt")).ok());
        // Moving changes the category and leaves the identifier alone: the item is later found in
        // K2 still under the name 2#K1, although the identifier ends in the old category.
        QVERIFY(catalog.moveItem(QStringLiteral("2#K1"), QStringLiteral("K2")).ok());

        const QList<ItemRecord> first = catalog.itemsOfCategory(QStringLiteral("K1")).value();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.constFirst(),
                 (ItemRecord{QStringLiteral("K1"), QStringLiteral("1#K1"), QStringLiteral("alias"),
                             QStringLiteral("b.txt"), QStringLiteral("/y/b.txt"), QStringLiteral("t"),
                             QStringLiteral("comment")}));
        QCOMPARE(catalog.itemIdsOfCategory(QStringLiteral("K2")).value(),
                 QStringList{QStringLiteral("2#K1")});

        QVERIFY(catalog.deleteItem(QStringLiteral("1#K1")).ok());
        QVERIFY(catalog.itemsOfCategory(QStringLiteral("K1")).value().isEmpty());
        // Gives K2 a second item beside the moved 2#K1, so that deleteCategoryItems has to remove
        // more than one row.
        QVERIFY(catalog.insertItem(item(QStringLiteral("K2"), QStringLiteral("3#K2"))).ok());
        QVERIFY(catalog.deleteCategoryItems(QStringLiteral("K2")).ok());
        QVERIFY(catalog.itemsOfCategory(QStringLiteral("K2")).value().isEmpty());
    }

    // The combined updates change exactly their columns, with values holding quotes, of their own row.
    void combinedUpdatesChangeTheirColumnsOnly()
    {
        CatalogDatabase catalog = openCatalog();
        const ItemRecord original{QStringLiteral("K1"),       QStringLiteral("1#K1"),
                                  QStringLiteral("alias"),    QStringLiteral("a.txt"),
                                  QStringLiteral("/x/a.txt"), QStringLiteral("t0"),
                                  QStringLiteral("c0")};
        // Differs from the original in FileIndex alone. An update that chose its row by some other
        // column would hit both, and the comparison with the untouched copy would fail.
        ItemRecord other = original;
        other.FileIndex = QStringLiteral("2#K1");
        QVERIFY(catalog.insertItem(original).ok());
        QVERIFY(catalog.insertItem(other).ok());

        QVERIFY(catalog
                    .setFileLocation(QStringLiteral("1#K1"), QStringLiteral("b \"q\".txt"),
                                     QStringLiteral("/y/b \"q\".txt"))
                    .ok());
        // The expected record is built up from step to step: setFileLocation replaces two columns,
        // setProperties later replaces those two and also InsertTime and Comment. DefineName keeps
        // "alias" throughout.
        ItemRecord expected = original;
        expected.Filename = QStringLiteral("b \"q\".txt");
        expected.LocalFile = QStringLiteral("/y/b \"q\".txt");
        QCOMPARE(catalog.itemsOfCategory(QStringLiteral("K1")).value(), (QList<ItemRecord>{expected, other}));

        QVERIFY(catalog
                    .setProperties(QStringLiteral("1#K1"), QStringLiteral("n'1"), QStringLiteral("/p/n'1"),
                                   QStringLiteral("t'1"), QStringLiteral("c\"1"))
                    .ok());
        expected.Filename = QStringLiteral("n'1");
        expected.LocalFile = QStringLiteral("/p/n'1");
        expected.InsertTime = QStringLiteral("t'1");
        expected.Comment = QStringLiteral("c\"1");
        QCOMPARE(catalog.itemsOfCategory(QStringLiteral("K1")).value(), (QList<ItemRecord>{expected, other}));
    }

    void emptyingTheCatalogRemovesItemsAndBackup()
    {
        CatalogDatabase catalog = openCatalog();
        QVERIFY(catalog.insertItem(item(QStringLiteral("K1"), QStringLiteral("1#K1"))).ok());
        // Fills the backup with raw SQL. SELECT * pairs columns by position, so it depends on both
        // tables having the same columns in the same order.
        QVERIFY(connectionOf(catalog).execute("INSERT INTO FBackup SELECT * FROM FTable").ok());
        QVERIFY(catalog.clearBackup().ok());
        QVERIFY(catalog.clearItems().ok());
        QVERIFY(catalog.itemsOfCategory(QStringLiteral("K1")).value().isEmpty());
        // count(*) gives one row even for an empty table, so step must succeed and the zero is
        // then read from field 0.
        Result<SqliteStatement> count = connectionOf(catalog).prepare("SELECT count(*) FROM FBackup");
        QVERIFY(count.ok());
        QVERIFY(count.value().step().value());
        QCOMPARE(count.value().integer(0), 0);
    }

    // A failed statement in a batch leaves the statements before it in effect, as without the batch.
    void batchKeepsWhatRanBeforeAFailure()
    {
        {
            // The inner block closes batch and catalog before the file is opened again, so what
            // the second catalog finds has been committed to the file.
            CatalogDatabase catalog = openCatalog();
            CatalogBatch batch(catalog);
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K"))).ok());
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("2#K"))).ok());
            const Status duplicate = catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K")));
            QVERIFY(!duplicate.ok());
            // The low byte of an SQLite result is its primary code; the higher bits say which kind
            // of constraint failed. A unique violation, for example, is 2067, and 2067 & 0xff is
            // 19, SQLITE_CONSTRAINT.
            QCOMPARE(duplicate.error().number() & 0xff, qint64(SQLITE_CONSTRAINT));
            QVERIFY(!duplicate.error().description().isEmpty());
            QVERIFY(batch.commit().ok());
            // Committing a second time must succeed as well, so a caller may commit early and
            // still pass through a later commit.
            QVERIFY(batch.commit().ok());
        }
        CatalogDatabase reopened = openCatalog();
        QCOMPARE(reopened.itemIdsOfCategory(QStringLiteral("K")).value(),
                 (QStringList{QStringLiteral("1#K"), QStringLiteral("2#K")}));
    }

    // The end of the guard commits, an early return included; the catalog stays open after it.
    void batchCommitsWhenItEnds()
    {
        CatalogDatabase catalog = openCatalog();
        {
            CatalogBatch batch(catalog);
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K"))).ok());
            // SQLite reports autocommit as off while an explicit transaction is open, so zero here
            // means the batch has begun one. After the block it must be on again.
            QVERIFY(!sqlite3_get_autocommit(connectionOf(catalog).handle()));
        }
        QVERIFY(sqlite3_get_autocommit(connectionOf(catalog).handle()));
        // Read over a second connection while the first is still open: it sees only committed
        // rows, so finding the item proves the commit and not just the end of the guard.
        QCOMPARE(openAt(m_path).itemIdsOfCategory(QStringLiteral("K")).value().size(), 1);
    }

    // Batches inside or beside one another share one transaction, which the last to end commits.
    void batchesShareOneTransaction()
    {
        // Three guards are alive at once in the inner block, and beside is destroyed before inner,
        // so the guards need not end in the order in which they commit.
        CatalogDatabase catalog = openCatalog();
        sqlite3* handle = connectionOf(catalog).handle();
        {
            CatalogBatch outer(catalog);
            {
                CatalogBatch inner(catalog);
                CatalogBatch beside(catalog);
                QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K"))).ok());
                // An explicit commit of one guard succeeds but must not end the transaction,
                // because outer still holds it. The check after the block confirms that it is
                // still open, and the second item joins the same transaction.
                QVERIFY(inner.commit().ok());
            }
            QVERIFY(!sqlite3_get_autocommit(handle));
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("2#K"))).ok());
        }
        QVERIFY(sqlite3_get_autocommit(handle));
        QCOMPARE(openAt(m_path).itemIdsOfCategory(QStringLiteral("K")).value().size(), 2);
        // A batch after the others begins its own transaction.
        CatalogBatch later(catalog);
        // Shows that the count of guards went back to none when outer ended; with a leftover, this
        // batch would take itself for a nested one and begin nothing.
        QVERIFY(!sqlite3_get_autocommit(handle));
    }

    void batchLeftOpenWhenTheCatalogMovesStillCommits()
    {
        {
            CatalogDatabase catalog = openCatalog();
            CatalogBatch batch(catalog);
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K"))).ok());
            // Locals are destroyed in reverse order, so moved goes first, then batch, then the
            // emptied catalog. The batch thus ends after the catalog it worked on has closed.
            // SQLite rolls back a transaction left open at closing, so the item survives only if
            // the commit comes before that.
            CatalogDatabase moved = std::move(catalog);
        }
        QCOMPARE(openCatalog().itemIdsOfCategory(QStringLiteral("K")).value().size(), 1);
    }

    void categoryLookupUsesAnIndex()
    {
        CatalogDatabase catalog = openCatalog();
        // Only the plan is asked for and the query does not run, so the empty table does no harm.
        Result<SqliteStatement> plan = connectionOf(catalog).prepare(
            "EXPLAIN QUERY PLAN SELECT FileIndex FROM FTable WHERE TreeviewNode = 'x'");
        QVERIFY(plan.ok());
        QVERIFY(plan.value().step().value());
        // Field 3 of a plan row is its description in words, which names the index when one is
        // used. A plain scan of the table has no such word, and the text is printed on failure.
        QVERIFY2(plan.value().text(3).contains(QStringLiteral("INDEX")), qPrintable(plan.value().text(3)));
    }

    // Enough rows that the items fill pages of their own, apart from the schema's.
    void fillItems(int count, int textLength)
    {
        CatalogDatabase catalog = openCatalog();
        // Puts all inserts into one transaction; without it each row would be a commit of its own,
        // which is slow for thousands of rows.
        CatalogBatch batch(catalog);
        const QString text(textLength, u'x');
        for (int n = 0; n < count; ++n) {
            // Spreads the rows over seven categories, K0_ to K6_. Row 8 goes to K1_ with the
            // identifier 8#K1_, and of 3000 rows K0_ gets 429. The long text is stored twice per
            // row, in LocalFile and in Comment.
            const QString category = QStringLiteral("K%1_").arg(n % 7);
            QVERIFY(catalog
                        .insertItem({category, QStringLiteral("%1#%2").arg(n).arg(category),
                                     QStringLiteral("alias %1").arg(n), QStringLiteral("f%1.txt").arg(n),
                                     QStringLiteral("/d/f%1.txt").arg(n) + text, QStringLiteral("t"), text})
                        .ok());
        }
        QVERIFY(batch.commit().ok());
    }

    // Writes garbage over the root page of FTable; the schema on page 1 stays readable.
    void damageItemPages()
    {
        fillItems(2000, 40);
        const qint64 pageSize = numberFrom(m_path, "PRAGMA page_size");
        // SQLite records in sqlite_master the page at which the tree of each table begins; that is
        // the page to destroy.
        const qint64 root = numberFrom(m_path, "SELECT rootpage FROM sqlite_master WHERE name = 'FTable'");
        // Page 1 holds the file header and the schema. Overwriting it would make the file
        // unreadable as a database, which is a different case from the one wanted here.
        QVERIFY(root > 1 && pageSize > 0);
        QVERIFY(numberFrom(m_path, "PRAGMA page_count") > root);
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page n starts at (n - 1) * pageSize; with pages of 4096
        // bytes, page 3 starts at byte 8192. Exactly one page is overwritten and the file keeps
        // its length.
        QVERIFY(file.seek((root - 1) * pageSize));
        QCOMPARE(file.write(QByteArray(pageSize, '\x5a')), pageSize);
    }

    void filesThatAreNoCatalog_data()
    {
        // Holds either one of five keywords that filesThatAreNoCatalog handles itself, or SQL to
        // run on the copied template. The second column is a table name the error text must
        // contain; rows without one ask nothing of the wording.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("named");
        const QByteArray items = "TreeviewNode TEXT, FileIndex TEXT, DefineName TEXT, Filename TEXT, "
                                 "LocalFile TEXT, InsertTime TEXT, Comment TEXT";
        QTest::newRow("text file") << QStringLiteral("text") << QString();
        // SQLite takes a file of no bytes for a valid database without tables, so this case fails
        // on the first missing table and not on the file format.
        QTest::newRow("zero-byte file") << QStringLiteral("empty") << QStringLiteral("TreeviewTable");
        QTest::newRow("random bytes") << QStringLiteral("random") << QString();
        QTest::newRow("missing file") << QStringLiteral("remove") << QString();
        QTest::newRow("a damaged page") << QStringLiteral("damage") << QString();
        for (const char* table : {"TreeviewTable", "FTable", "FBackup"})
            QTest::addRow("without %s", table)
                << QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)) << QString::fromLatin1(table);
        QTest::newRow("FTable with other columns")
            << QStringLiteral("DROP TABLE FTable; CREATE TABLE FTable (Name TEXT, Path TEXT)")
            << QStringLiteral("FTable");
        QTest::newRow("FTable with an extra column")
            << QStringLiteral("ALTER TABLE FTable ADD COLUMN Size INTEGER") << QStringLiteral("FTable");
        // All seven names are present and only two have changed places, so a check that compared
        // the names as a set would let it through.
        QTest::newRow("FTable with alias and file name swapped")
            << QStringLiteral(
                   "DROP TABLE FTable; CREATE TABLE FTable (TreeviewNode TEXT, FileIndex TEXT, "
                   "Filename TEXT, DefineName TEXT, LocalFile TEXT, InsertTime TEXT, Comment TEXT)")
            << QStringLiteral("FTable");
        QTest::newRow("FBackup without Comment")
            << QStringLiteral("ALTER TABLE FBackup DROP COLUMN Comment") << QStringLiteral("FBackup");
        QTest::newRow("TreeviewTable without text")
            << QStringLiteral("ALTER TABLE TreeviewTable DROP COLUMN \"text\"")
            << QStringLiteral("TreeviewTable");
        // The view offers the right name and the right columns, yet it cannot be written to like a
        // table, so the check has to look at the kind of object too.
        QTest::newRow("a view named FTable")
            << QStringLiteral(
                   "DROP TABLE FTable; CREATE TABLE Other (%1); CREATE VIEW FTable AS SELECT * FROM Other")
                   .arg(QString::fromLatin1(items))
            << QStringLiteral("FTable");
    }

    void filesThatAreNoCatalog()
    {
        QFETCH(QString, setup);
        QFETCH(QString, named);
        if (setup == QLatin1String("text"))
            writeBytes(m_path, "[USER INFO]\nLanguage=English\n");
        else if (setup == QLatin1String("empty"))
            writeBytes(m_path, QByteArray());
        else if (setup == QLatin1String("random"))
            writeBytes(m_path, QByteArray(4096, '\x5a'));
        else if (setup == QLatin1String("remove"))
            QVERIFY(QFile::remove(m_path));
        else if (setup == QLatin1String("damage"))
            damageItemPages();
        else
            QVERIFY(runSql(m_path, setup.toUtf8()));
        // Taken after the setup and before the first check, so any byte changed by checkIsCatalog
        // or open shows up in the comparison below.
        const QByteArray before = readBytes(m_path);

        const Status checked = CatalogDatabase::checkIsCatalog(m_path);

        QVERIFY(!checked.ok());
        QCOMPARE(checked.error().number(), qint64(Error::NotACatalog));
        QVERIFY2(checked.error().description().contains(named), qPrintable(checked.error().description()));
        // The damaged page is left out here: for that case the test demands a refusal from
        // checkIsCatalog only.
        if (setup != QLatin1String("damage"))
            QVERIFY(!CatalogDatabase::open(m_path, CatalogDatabase::Durability::Scratch).ok());
        // The check only reads: a missing file stays missing, a damaged one as it was.
        QCOMPARE(readBytes(m_path), before);
        // The listing also catches new files: a journal left beside the catalog, or an empty
        // database created because a missing one was opened.
        QCOMPARE(entriesOf(m_dir->path()), setup == QLatin1String("remove")
                                               ? QStringList()
                                               : QStringList{QStringLiteral("catalog.dat")});
    }

    void catalogsThatPass_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("the template") << QString();
        QTest::newRow("many pages of items") << QStringLiteral("fill");
        // SQLite ignores the case of table and column names, so a catalog spelled differently but
        // with the same order of columns must pass.
        QTest::newRow("names in other letters") << QStringLiteral(
            "DROP TABLE FTable; CREATE TABLE ftable (treeviewnode TEXT, FILEINDEX TEXT, "
            "definename TEXT, FileName TEXT, localfile TEXT, insertTIME TEXT, COMMENT TEXT)");
    }

    void catalogsThatPass()
    {
        QFETCH(QString, setup);
        if (setup == QLatin1String("fill"))
            fillItems(2000, 40);
        else if (!setup.isEmpty())
            QVERIFY(runSql(m_path, setup.toUtf8()));

        const Status checked = CatalogDatabase::checkIsCatalog(m_path);

        QVERIFY2(checked.ok(), qPrintable(checked.error().description()));
        // Opens with Durable, where openAt uses Scratch, so the accepted files are also tried in
        // the other mode.
        QVERIFY(CatalogDatabase::open(m_path, CatalogDatabase::Durability::Durable).ok());
    }

    // Rows, tree ranks and all: the compacted file is the same catalog without its free space.
    void compactionKeepsEveryRowWithoutTheFreeSpace()
    {
        fillItems(3000, 200);
        const QString target = m_dir->filePath(QStringLiteral("slot.dat"));
        const QString otherName = m_dir->filePath(QStringLiteral("old slot.dat"));
        writeBytes(target, "old slot");
        // A second name of the old file shows that it was replaced, not written in place.
        std::filesystem::create_hard_link(QFile::encodeName(target).toStdString(),
                                          QFile::encodeName(otherName).toStdString());
        // Declared outside the block to outlive the source catalog, which is closed before the
        // compacted file is examined.
        QList<TreeRow> tree;
        QList<ItemRecord> kept;
        {
            CatalogDatabase catalog = openCatalog();
            // Uses up ranks 1 to 3 and then clears them, so that P_ gets 4 and C_ gets 5. A copy
            // that numbered its rows afresh would start at 1 and differ from the saved tree.
            for (const char* key : {"A_", "B_", "C_"})
                QVERIFY(
                    catalog.appendTreeRow(QStringLiteral("0_"), QString::fromLatin1(key), QStringLiteral("n"))
                        .ok());
            QVERIFY(catalog.clearTree().ok());
            QVERIFY(
                catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("P_"), QStringLiteral("parent"))
                    .ok());
            QVERIFY(catalog.appendTreeRow(QStringLiteral("P_"), QStringLiteral("C_"), QStringLiteral("child"))
                        .ok());
            // Removes six of the seven categories and keeps K0_. SQLite keeps the freed pages
            // inside the file for reuse, which gives the compaction something to drop.
            for (int c = 1; c < 7; ++c)
                QVERIFY(catalog.deleteCategoryItems(QStringLiteral("K%1_").arg(c)).ok());
            tree = catalog.readTree().value();
            kept = catalog.itemsOfCategory(QStringLiteral("K0_")).value();

            const Status compacted = catalog.compactInto(target);

            QVERIFY2(compacted.ok(), qPrintable(compacted.error().description()));
        }
        // Guards the setup itself: only if the ranks really have a gap does the comparison of the
        // trees below prove that they were kept.
        QCOMPARE(tree.constFirst().i, 4);
        QVERIFY(CatalogDatabase::checkIsCatalog(target).ok());
        Result<CatalogDatabase> compacted =
            CatalogDatabase::open(target, CatalogDatabase::Durability::Durable);
        QVERIFY(compacted.ok());
        QCOMPARE(compacted.value().readTree().value(), tree);
        QCOMPARE(compacted.value().itemsOfCategory(QStringLiteral("K0_")).value(), kept);
        QCOMPARE(compacted.value().itemIdsOfCategory(QStringLiteral("K1_")).value(), QStringList());
        // About one seventh of the rows is left, 429 of 3000. Asking for less than a third of the
        // size leaves room for the schema, the indexes and partly filled pages.
        QVERIFY(QFileInfo(target).size() * 3 < QFileInfo(m_path).size());
        QCOMPARE(readBytes(otherName), QByteArray("old slot"));
        QCOMPARE(entriesOf(m_dir->path()),
                 (QStringList{QStringLiteral("catalog.dat"), QStringLiteral("old slot.dat"),
                              QStringLiteral("slot.dat")}));
    }

    void failedCompactionLeavesTheTargetWhole_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("full disk") << QStringLiteral("full disk");
        QTest::newRow("immutable folder") << QStringLiteral("immutable folder");
        QTest::newRow("inside a batch") << QStringLiteral("batch");
        QTest::newRow("over its own file") << QStringLiteral("own file");
        // The copy is made but is no catalog a load would take: it must not take the slot's place.
        QTest::newRow("not a whole catalog") << QStringLiteral("no item table");
    }

    void failedCompactionLeavesTheTargetWhole()
    {
        QFETCH(QString, fault);
        fillItems(3000, 200);
        // The target gets a folder of its own, so that a small mount or an immutable flag affects
        // the target and not the source catalog.
        const QString folder = m_dir->filePath(QStringLiteral("slots"));
        QVERIFY(QDir().mkpath(folder));
        std::unique_ptr<TmpfsMount> mount;
        if (fault == QLatin1String("full disk")) {
            // The 3000 rows carry 400 characters of filler each, over a million bytes, so their
            // copy cannot fit into 256k, while the small template can be placed there first.
            mount = std::make_unique<TmpfsMount>(folder, QStringLiteral("size=256k"));
            if (!mount->isMounted())
                QSKIP("cannot mount a tmpfs here (needs root)");
        }
        const QString target =
            fault == QLatin1String("own file") ? m_path : folder + QStringLiteral("/slot.dat");
        // The order matters: the copy comes after the mount, which would otherwise hide it, and
        // before the folder becomes immutable, after which no file can be created in it.
        if (fault != QLatin1String("own file"))
            QVERIFY(
                QFile::copy(DataFiles::templateSource(test::programFolder() + QDir::separator()), target));
        std::unique_ptr<ImmutableFile> immutable;
        if (fault == QLatin1String("immutable folder")) {
            immutable = std::make_unique<ImmutableFile>(folder);
            if (!immutable->isActive())
                QSKIP("chattr +i is not possible here");
        }
        const QByteArray before = readBytes(target);
        const QStringList entriesBefore = entriesOf(folder);
        CatalogDatabase catalog = openCatalog();
        // Declared after the catalog, so it is destroyed first and ends its transaction while the
        // catalog is still open.
        std::unique_ptr<CatalogBatch> batch;
        if (fault == QLatin1String("batch"))
            batch = std::make_unique<CatalogBatch>(catalog);
        // Dropped only after opening, since open refuses a file without FTable. The change touches
        // the source, so the target's bytes are still comparable.
        if (fault == QLatin1String("no item table"))
            QVERIFY(connectionOf(catalog).execute("DROP TABLE FTable").ok());

        const Status result = catalog.compactInto(target);

        QVERIFY(!result.ok());
        QVERIFY(!result.error().description().isEmpty());
        QCOMPARE(readBytes(target), before);
        QCOMPARE(entriesOf(folder), entriesBefore);
        // A second listing, of the folder that holds the source: a temporary file left there by a
        // failed compaction would appear between the two names.
        QCOMPARE(entriesOf(m_dir->path()),
                 (QStringList{QStringLiteral("catalog.dat"), QStringLiteral("slots")}));
    }

    // A power cut after the rename must find the compacted catalog on disk, not an empty file of its name.
    void compactionFlushesBeforeItReplaces()
    {
        fillItems(300, 20);
        const QString target = m_dir->filePath(QStringLiteral("slot.dat"));
        writeBytes(target, "old slot");
        CatalogDatabase catalog = openCatalog();
        // Created after the fill, the old slot and the opening are done, directly before the one
        // call whose flushes and rename are of interest.
        test::FileSyncLog log;

        QVERIFY(catalog.compactInto(target).ok());

        // The answer is a text that describes what went wrong, and no text means success; it is
        // therefore passed on as the failure message.
        const QString problem = log.durablyReplaced(target);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

// Supplies a main with a QCoreApplication, so the tests run without a display. The moc file has to
// be included after it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestCatalogDatabase)
#include "tst_CatalogDatabase.moc"
