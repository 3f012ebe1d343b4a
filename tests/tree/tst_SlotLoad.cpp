/*
 * Tests loading and saving catalog slots with real SQLite files in a temporary data folder. A slot
 * is made from the empty template plus some SQL, a small catalog is put on screen, and
 * TreeStore::LoadData() must then either replace the tree, the items and the working catalog as a
 * whole or leave them alone. The slot file stays unchanged either way. Files are compared by their
 * bytes, by their schema and by the stored values. Tree changes reach the working catalog from the
 * event loop, so tests call processEvents() before they look at that file or save it.
 */
#include "FakePlatform.h"
#include "ListedItems.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "TmpfsMount.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "tree/TreeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace quillnest;
using quillnest::test::FakePlatform;
using quillnest::test::listedItems;
using quillnest::test::numberFrom;
using quillnest::test::readBytes;
using quillnest::test::runSql;

namespace {

// The text of every row a query gives, its columns joined by "|"; the file is read as one that cannot
// change, so a file in WAL mode gets no "-wal" or "-shm" from the reading.
QStringList linesOf(const QString& path, const char* sql)
{
    // The path is percent-encoded because a question mark, hash or percent sign in it would
    // otherwise be read as part of the URI. An immutable database is opened without locks and
    // without its "-wal", so rows that are still in the log do not show here.
    const QByteArray uri = "file:" + path.toUtf8().toPercentEncoding("/") + "?mode=ro&immutable=1";
    sqlite3* db = nullptr;
    QStringList lines;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, so it is closed on this path
        // as well.
        sqlite3_close(db);
        return {QStringLiteral("<unreadable>")};
    }
    sqlite3_stmt* statement = nullptr;
    // An error becomes a line of the result. A comparison then fails with SQLite's message in the
    // output instead of passing on two empty lists.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        lines << QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        // NULL and empty text both come out as an empty column here; valuesOf() is the one to use
        // where the difference matters.
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            columns << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        lines << columns.join(QLatin1Char('|'));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return lines;
}

// What a file brings besides its rows: every schema object, the header's journal mode bytes, the user
// version and the application id.
QStringList shapeOf(const QString& path)
{
    // Sorted by type and name, because the order of the rows in sqlite_master depends on how the
    // schema was created.
    QStringList shape =
        linesOf(path, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    const QByteArray header = readBytes(path).left(100);
    // The SQLite header is 100 bytes long; bytes 18 and 19 hold its write and read versions, 1 for
    // a rollback journal and 2 for WAL. The file must hold at least a header, as at() does not
    // allow an index past the end.
    shape << QStringLiteral("journal %1 %2").arg(int(header.at(18))).arg(int(header.at(19)));
    shape << linesOf(path, "PRAGMA user_version") << linesOf(path, "PRAGMA application_id");
    return shape;
}

// Every value of the three tables as its type and its bytes in hex, in row order.
QStringList valuesOf(const QString& path, const char* table)
{
    // Builds one SQL expression per column, so that a value shows as "text:41" for an A and NULL
    // as "null:". Hex works on the stored bytes, which keeps invalid UTF-8, embedded zero bytes
    // and blobs comparable where a conversion to QString would change them.
    QByteArray columns;
    const bool tree = qstrcmp(table, "TreeviewTable") == 0;
    const QList<QByteArray> names =
        tree ? QList<QByteArray>{"parent", "key", "text"}
             : QList<QByteArray>{"TreeviewNode", "FileIndex",  "DefineName", "Filename",
                                 "LocalFile",    "InsertTime", "Comment"};
    for (const QByteArray& name : names) {
        if (!columns.isEmpty())
            columns += ", ";
        columns += "typeof(\"" + name + "\") || ':' || hex(\"" + name + "\")";
    }
    // The tree's own rank, i, sets the order but is not part of the result, so two files may
    // number their rows differently and still be equal. The other two tables have no rank and go
    // by rowid.
    const QByteArray sql =
        "SELECT " + columns + " FROM " + table + (tree ? " ORDER BY i" : " ORDER BY rowid");
    return linesOf(path, sql.constData());
}

TreeRow row(const char* parent, const char* key, const QString& text)
{
    return {0, QString::fromUtf8(parent), QString::fromUtf8(key), text};
}

} // namespace

class TestSlotLoad : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the session goes before the context, the fakes
    // and finally the folder that holds its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePlatform> m_fakes;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<CatalogSession> m_session;
    QString m_working;

    QString slot(int number) const { return DataFiles::slotFile(m_context->DataPath, number); }
    // LoadData() and SaveData() take the bare file name, whereas errors report the full path from
    // slot().
    QString slotName(int number) const { return QFileInfo(slot(number)).fileName(); }
    QString emptyCatalog() const { return DataFiles::templateCopy(m_context->DataPath); }
    CategoryTreeModel& tree() { return m_session->tree(); }
    // A new store for each call: what must last between a load and a save lives in the context and
    // the session.
    TreeStore store() { return TreeStore(*m_context, *m_session); }

    void makeSlot(const QString& path, const QByteArray& sql)
    {
        // QFile::copy() does not overwrite, so a slot can be made once per test. It also copies
        // the permissions, and a read-only source would stop the SQL below, hence the next line.
        QVERIFY(QFile::copy(emptyCatalog(), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(runSql(path, sql), sql.constData());
    }

    // The catalog on screen before a load: two categories and one item, listed and current.
    void showCatalog()
    {
        QVERIFY(
            tree()
                .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("W_"), QStringLiteral("w"))
                .isValid());
        QVERIFY(
            tree().appendNode(QStringLiteral("W_"), QStringLiteral("W1_"), QStringLiteral("w1")).isValid());
        // Lets the two new categories be written to the working catalog now. Otherwise that write
        // could come after a test has taken its copy of the file's bytes, and the later comparison
        // would fail for the wrong reason.
        QCoreApplication::processEvents();
        CatalogDatabase catalog =
            CatalogDatabase::open(m_working, CatalogDatabase::Durability::Scratch).value();
        const ItemRecord item{QStringLiteral("W_"),
                              QStringLiteral("w-1"),
                              QStringLiteral("alias"),
                              QStringLiteral("f.txt"),
                              QStringLiteral("/f.txt"),
                              QStringLiteral("3/14/2026"),
                              QString()};
        QVERIFY(catalog.insertItem(item).ok());
        // The item belongs to W_, so the list shows exactly one row. The tests take that count and
        // the current item w-1 as signs that a refused load left the screen alone.
        QVERIFY(m_session->items().showCategory(m_working, item.TreeviewNode));
        m_session->setCurrentItem(item.FileIndex);
    }

    // Saving asks first. This answers one box, so it has to come before each call of SaveData().
    void confirmSave() { m_fakes->messageBox.expect(MessageBox::Ok); }

    // The data folder as start-up leaves it: the template's copy and a working catalog from it.
    void useDataFolder(const QString& folder)
    {
        // The folder is stored with its separator at the end, in the same form in which the
        // program folder is passed on the next line.
        m_context->DataPath = folder + QDir::separator();
        const QString source = DataFiles::templateSource(test::programFolder() + QDir::separator());
        QVERIFY(QFile::copy(source, emptyCatalog()));
        m_working = DataFiles::workingCatalog(m_context->DataPath);
        QVERIFY(QFile::copy(source, m_working));
        for (const QString& file : {emptyCatalog(), m_working})
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        // Points the session at the new file. A test that changes to another folder calls this
        // function again, before it puts anything on screen.
        m_session->setConnString(m_working);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fakes = std::make_unique<FakePlatform>();
        m_context = std::make_unique<AppContext>();
        m_context->platform = m_fakes->platform();
        m_context->ProductName = QStringLiteral("Quillnest Test");
        m_session = std::make_unique<CatalogSession>();
        useDataFolder(m_dir->path());
    }

    void cleanup()
    {
        // The session goes while the fakes and the folder still exist; the next init() replaces
        // the folder and the context.
        m_session.reset();
        m_fakes.reset();
    }

    // A slot brings its rows and nothing else: whatever else it holds stays behind, or the whole slot is
    // refused and nothing changes. Either way no load and no save runs anything of the slot's.
    void hostileSlotsLoadTheirRowsOnlyOrAreRefused_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<bool>("refused");
        // Two top-level categories with one child each, three items spread over A_, A1_ and B1_,
        // and one backup row. The ranks are written out so that the order of the tree does not
        // depend on automatic numbering.
        const QByteArray rows =
            "INSERT INTO TreeviewTable (i, parent, key, text) VALUES (1, '0_', 'A_', 'a'), (2, 'A_', 'A1_', "
            "'a1'), (3, '0_', 'B_', 'b'), (4, 'B_', 'B1_', 'b1');"
            "INSERT INTO FTable VALUES ('A_', 'i1', 'one', 'one.txt', '/one.txt', 't', 'c'),"
            " ('A1_', 'i2', 'two', 'two.txt', '/two.txt', 't', ''), ('B1_', 'i3', 'three', 'x', '/x', 't', "
            "'');"
            "INSERT INTO FBackup VALUES ('A_', 'i1', 'one', 'one.txt', '/one.txt', 't', 'c');";
        // The trigger exists before the rows go in, but the items are inserted after the tree rows
        // and so survive in the slot. Carried into the working catalog, it would empty the item
        // table at the next added category.
        QTest::newRow("trigger on insert")
            << "CREATE TRIGGER t AFTER INSERT ON TreeviewTable BEGIN DELETE FROM FTable; END;" + rows
            << false;
        // Created last, since it blocks any deletion from the tree table from then on.
        QTest::newRow("trigger on delete")
            << rows +
                   "CREATE TRIGGER t BEFORE DELETE ON TreeviewTable BEGIN SELECT RAISE(ABORT, 'held'); END;"
            << false;
        QTest::newRow("trigger on an item update")
            << rows + "CREATE TRIGGER t AFTER UPDATE ON FTable BEGIN DELETE FROM FTable; END;" << false;
        // The mode is stored in the file's header, so a plain copy of the file would pass it on to
        // the working catalog.
        QTest::newRow("WAL journal mode") << "PRAGMA journal_mode = WAL;" + rows << false;
        QTest::newRow("user version and application id")
            << "PRAGMA user_version = 77; PRAGMA application_id = 1234;" + rows << false;
        QTest::newRow("extra table, view and index")
            << rows + "CREATE TABLE Extra (x); INSERT INTO Extra VALUES (1); CREATE VIEW V AS SELECT * FROM "
                      "FTable; CREATE INDEX FTable_Comment ON FTable (Comment);"
            << false;
        // SQL names ignore case, so this slot is valid and has to be matched the same way.
        // Dropping the table drops its index too, and the loaded catalog must have that index
        // again.
        QTest::newRow("columns named in other case")
            << "DROP TABLE FTable; CREATE TABLE ftable (TREEVIEWNODE TEXT, fileindex TEXT UNIQUE, DefineNAME "
               "TEXT, filename TEXT, LOCALFILE TEXT, inserttime TEXT, COMMENT TEXT);" +
                   rows
            << false;
        QTest::newRow("an older template: no category index, no AUTOINCREMENT")
            << "DROP INDEX FTable_TreeviewNode; DROP TABLE TreeviewTable; CREATE TABLE TreeviewTable (i "
               "INTEGER "
               "PRIMARY KEY, parent TEXT, key TEXT UNIQUE, text TEXT);" +
                   rows
            << false;
        // Pages that are sound, but the index of the tree's keys is another, empty one: the tree's rows
        // are what the load goes by, or later writes by key would miss them.
        QTest::newRow("index of keys that lies")
            << rows + "CREATE TABLE Extra (k TEXT UNIQUE); CREATE TEMP TABLE r AS SELECT name, rootpage FROM "
                      "sqlite_master WHERE name IN ('sqlite_autoindex_TreeviewTable_1', "
                      "'sqlite_autoindex_Extra_1'); PRAGMA writable_schema = ON; UPDATE sqlite_master SET "
                      "rootpage = (SELECT rootpage FROM r WHERE r.name <> sqlite_master.name) WHERE name IN "
                      "('sqlite_autoindex_TreeviewTable_1', 'sqlite_autoindex_Extra_1');"
            << false;
        // The mark is the key of a row here. C_ cannot be placed clearly, as its parent could be
        // the top level or that row.
        QTest::newRow("top-level mark as a key")
            << rows + "INSERT INTO TreeviewTable (i, parent, key, text) VALUES (5, '0_', '0_', 'mark'), (6, "
                      "'0_', 'C_', 'c');"
            << true;
        // The table is rebuilt without UNIQUE, or SQLite itself would reject the second A1_ while
        // the slot is being made.
        QTest::newRow("duplicate tree key")
            << "DROP TABLE TreeviewTable; CREATE TABLE TreeviewTable (i INTEGER PRIMARY KEY, parent TEXT, "
               "key "
               "TEXT, text TEXT);" +
                   rows + "INSERT INTO TreeviewTable (i, parent, key, text) VALUES (9, 'B_', 'A1_', 'again');"
            << true;
        // Same method for items: without UNIQUE, i2 can stand in both A1_ and B_. Changes find an
        // item by its identifier and could then hit the wrong one.
        QTest::newRow("duplicate item identifier")
            << "DROP TABLE FTable; CREATE TABLE FTable (TreeviewNode TEXT, FileIndex TEXT, DefineName TEXT, "
               "Filename TEXT, LocalFile TEXT, InsertTime TEXT, Comment TEXT);" +
                   rows + "INSERT INTO FTable VALUES ('B_', 'i2', 'twice', 'y', '/y', 't', '');"
            << true;
        // With a TEXT column the rank can be a word, and "last" gives no position among the
        // siblings.
        QTest::newRow("rank that is no number")
            << "DROP TABLE TreeviewTable; CREATE TABLE TreeviewTable (i TEXT, parent TEXT, key TEXT, text "
               "TEXT);" +
                   rows + "INSERT INTO TreeviewTable VALUES ('last', 'B_', 'B2_', 'b2');"
            << true;
        // The view gives the same columns as the table would, so a check that merely selects from
        // it would not notice the difference.
        QTest::newRow("view in place of a table")
            << rows + "DROP TABLE FBackup; CREATE VIEW FBackup AS SELECT * FROM FTable;" << true;
    }

    void hostileSlotsLoadTheirRowsOnlyOrAreRefused()
    {
        QFETCH(QByteArray, sql);
        QFETCH(bool, refused);
        makeSlot(slot(0), sql);
        showCatalog();
        // Marked as saved beforehand, so that a refused load can be seen to leave the mark as it
        // was.
        m_session->setDataSaved(true);
        // These copies are taken before the load; a refusal is judged by nothing having moved away
        // from them.
        const QList<TreeRow> treeBefore = tree().rowsDepthFirst();
        const QByteArray workingBefore = readBytes(m_working);
        const QByteArray slotBefore = readBytes(slot(0));
        const QStringList templateShape = shapeOf(emptyCatalog());
        if (refused)
            m_fakes->messageBox.expect(MessageBox::Ok);

        const Status loaded = store().LoadData(slotName(0));
        // Anything a load has left waiting in the event loop runs now, before the files are
        // compared.
        QCoreApplication::processEvents();

        QCOMPARE(readBytes(slot(0)), slotBefore);
        // The exact list of files also shows that no temporary file, journal, "-wal" or "-shm" was
        // left behind, neither for the slot nor for the working catalog.
        QCOMPARE(test::entriesOf(m_dir->path()),
                 (QStringList{QStringLiteral("Data0.dat"), QStringLiteral("Temp.dat"),
                              QStringLiteral("default.dat")}));
        if (refused) {
            QCOMPARE(loaded.error().number(), qint64(Error::NotACatalog));
            // The error names the slot, because that is the file that cannot be used.
            QCOMPARE(loaded.error().path(), slot(0));
            QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("DataBase Not Found ! "));
            QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("Error"));
            QCOMPARE(tree().rowsDepthFirst(), treeBefore);
            QCOMPARE(m_session->items().rowCount(), 1);
            QCOMPARE(m_session->CurrentItem(), QStringLiteral("w-1"));
            QVERIFY(m_session->DataSaved());
            QCOMPARE(readBytes(m_working), workingBefore);
            return;
        }
        QVERIFY2(loaded.ok(), qPrintable(loaded.error().description()));
        const QList<TreeRow> loadedTree{
            row("0_", "A_", QStringLiteral("a")), row("A_", "A1_", QStringLiteral("a1")),
            row("0_", "B_", QStringLiteral("b")), row("B_", "B1_", QStringLiteral("b1"))};
        QCOMPARE(tree().rowsDepthFirst(), loadedTree);
        // The working catalog gets its schema, journal mode, user version and application id from
        // the template, whatever the slot had.
        QCOMPARE(shapeOf(m_working), templateShape);
        // Types and bytes must match, so the values may not be converted on their way through the
        // load.
        QCOMPARE(valuesOf(m_working, "FTable"), valuesOf(slot(0), "FTable"));
        // A list shown again reads the file the load put in the working catalog's place.
        QCOMPARE(m_session->items().rowCount(), 0);
        QVERIFY(m_session->items().showCategory(m_working, QStringLiteral("A_")));
        QCOMPARE(listedItems(m_session->items()),
                 (QList<ItemRecord>{{QStringLiteral("A_"), QStringLiteral("i1"), QStringLiteral("one"),
                                     QStringLiteral("one.txt"), QStringLiteral("/one.txt"),
                                     QStringLiteral("t"), QStringLiteral("c")}}));

        // A change that updates items and one that rewrites tree rows, then a save: all rows go on.
        {
            CatalogDatabase catalog =
                CatalogDatabase::open(m_working, CatalogDatabase::Durability::Scratch).value();
            QVERIFY(catalog.setComment(QStringLiteral("i3"), QStringLiteral("edited")).ok());
        }
        // The move is written by key. With a key index taken over from the slot whose entries do
        // not match the table, that write would not find the row of A1_.
        QVERIFY(tree().moveNode(tree().indexOfKey(QStringLiteral("A1_")),
                                tree().indexOfKey(QStringLiteral("B_"))));
        QCoreApplication::processEvents();
        confirmSave();
        QVERIFY(store().SaveData(slotName(1)));

        // The saved slot has the template's shape again, so saving does not pass on the extras of
        // the first slot either.
        QCOMPARE(shapeOf(slot(1)), templateShape);
        QCOMPARE(linesOf(slot(1), "SELECT FileIndex, Comment FROM FTable ORDER BY FileIndex"),
                 (QStringList{QStringLiteral("i1|c"), QStringLiteral("i2|"), QStringLiteral("i3|edited")}));
        // Backup rows are not shown anywhere in the tree or the list, but they must still go
        // through the load and the save.
        QCOMPARE(linesOf(slot(1), "SELECT count(*) FROM FBackup"), QStringList{QStringLiteral("1")});
        // Emptied first, so that the rows compared below can only have come from slot 1. A1_ comes
        // after B1_ because a moved node becomes the last child.
        tree().clear();
        QVERIFY(store().LoadData(slotName(1)).ok());
        QCOMPARE(
            tree().rowsDepthFirst(),
            (QList<TreeRow>{row("0_", "A_", QStringLiteral("a")), row("0_", "B_", QStringLiteral("b")),
                            row("B_", "B1_", QStringLiteral("b1")), row("B_", "A1_", QStringLiteral("a1"))}));
    }

    // A slot whose pages were damaged after its save (a bad sector, another program's write) is refused
    // whole, wherever the damage lies: in an item page the copy reads, in an index, or inside a record the
    // copy would take over as it is, byte for byte.
    void damagedSlotsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<int>("items");
        // With 3000 items the table and its index need many pages, and the page destroyed is the
        // root of the named object. The last case uses three items so that the whole table fits on
        // one leaf page.
        QTest::newRow("an item page") << QByteArray("FTable") << 3000;
        QTest::newRow("an index page") << QByteArray("FTable_TreeviewNode") << 3000;
        QTest::newRow("a record") << QByteArray() << 3;
    }

    void damagedSlotsAreRefused()
    {
        QFETCH(QByteArray, object);
        QFETCH(int, items);
        // The recursive query counts from 1 to the wanted number and makes one item of each: id1,
        // alias 1, f1 and so on, all in category A_.
        const QByteArray rows = "INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'A_', 'a');"
                                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                                QByteArray::number(items) +
                                ") INSERT INTO FTable SELECT 'A_', 'id' || x, 'alias ' || x, 'f' || x, "
                                "'/data/file ' || x, 't', ''"
                                " FROM n;";
        makeSlot(slot(0), rows);
        const qint64 pageSize = numberFrom(slot(0), "PRAGMA page_size");
        const QByteArray table = object.isEmpty() ? QByteArray("FTable") : object;
        // SQLite numbers pages from 1, and the root page is where the tree of a table or index
        // begins.
        const qint64 root =
            numberFrom(slot(0), "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
        QByteArray bytes = readBytes(slot(0));
        // Page 1 holds the file header and the schema. Damage there would test something else, so
        // the root must lie behind it and inside the file.
        QVERIFY(root > 1 && root * pageSize <= bytes.size());
        // Page numbers start at 1 and offsets at 0: with pages of 4096 bytes, page 3 starts at
        // byte 8192.
        const qint64 page = (root - 1) * pageSize;
        if (object.isEmpty()) {
            // The first record of the one leaf page says its header is longer than the whole record.
            QCOMPARE(int(bytes.at(page)), 0x0d);
            // The list of cell positions starts 8 bytes into a leaf page, two bytes each, high
            // byte first: 0x0f and 0xd8 give 4056. The casts to uchar keep bytes above 0x7f from
            // turning negative.
            const qint64 cell = page + (uchar(bytes.at(page + 8)) << 8 | uchar(bytes.at(page + 9)));
            // A cell starts with the record's length and the rowid, one byte each for values this
            // small, so the third byte is the length of the record's header. 0x70 is 112, while
            // the first record has about 35 bytes.
            bytes[cell + 2] = char(0x70);
        } else {
            // The whole page gets the same byte, 0x5a, which is no page type of SQLite, so the
            // damage shows as soon as the page is read as part of a tree.
            bytes.replace(page, pageSize, QByteArray(pageSize, '\x5a'));
        }
        test::writeBytes(slot(0), bytes);
        showCatalog();
        m_session->setDataSaved(true);
        const QList<TreeRow> treeBefore = tree().rowsDepthFirst();
        const QByteArray workingBefore = readBytes(m_working);
        m_fakes->messageBox.expect(MessageBox::Ok);

        const Status loaded = store().LoadData(slotName(0));

        QCOMPARE(loaded.error().number(), qint64(Error::NotACatalog));
        QCOMPARE(loaded.error().path(), slot(0));
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("DataBase Not Found ! "));
        QCOMPARE(tree().rowsDepthFirst(), treeBefore);
        QCOMPARE(m_session->CurrentItem(), QStringLiteral("w-1"));
        QVERIFY(m_session->DataSaved());
        QCOMPARE(readBytes(m_working), workingBefore);
        // The load does not try to repair the slot: it keeps its damaged bytes exactly.
        QCOMPARE(readBytes(slot(0)), bytes);
        QCOMPARE(test::entriesOf(m_dir->path()),
                 (QStringList{QStringLiteral("Data0.dat"), QStringLiteral("Temp.dat"),
                              QStringLiteral("default.dat")}));
    }

    // A data folder too full for the new working catalog: the load says so, naming the working catalog
    // rather than the temporary that never took its place, and nothing changes.
    void aFullDiskDuringALoadNamesTheWorkingCatalogAndChangesNothing()
    {
        const QString folder = m_dir->filePath(QStringLiteral("small"));
        // A small file system of its own can be filled without touching the disk of the machine.
        // Mounting needs rights that a normal run lacks, so the test is skipped there.
        test::TmpfsMount mount(folder, QStringLiteral("size=2m"));
        if (!mount.isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // Replaces the folder set up by init(), so that the slot, the template's copy and the
        // working catalog all share the limited space.
        useDataFolder(folder);
        QByteArray rows = "INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'A_', 'a');";
        rows += "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) INSERT INTO "
                "FTable SELECT 'A_', 'id' || x, 'alias ' || x, 'f' || x, '/data/file ' || x, 't', '' FROM n;";
        makeSlot(slot(0), rows);
        // This writes to the working catalog, so it has to happen while there is still room.
        showCatalog();
        const QList<TreeRow> treeBefore = tree().rowsDepthFirst();
        const QByteArray workingBefore = readBytes(m_working);
        // Room for a little, not for the slot's rows once more.
        const qint64 room = QStorageInfo(folder).bytesAvailable();
        test::writeBytes(folder + QStringLiteral("/filler"),
                         QByteArray(room - QFileInfo(slot(0)).size() / 4, 'f'));
        m_fakes->messageBox.expect(MessageBox::Ok);

        const Status loaded = store().LoadData(slotName(0));

        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error().path(), m_working);
        // A different box from the one for a refused slot: the slot is sound here, so the text
        // carries the error's description instead of saying that no database was found.
        QCOMPARE(m_fakes->messageBox.last().text,
                 QStringLiteral("LoadData Error: ") + loaded.error().description());
        QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("LoadData_Error"));
        QCOMPARE(tree().rowsDepthFirst(), treeBefore);
        QCOMPARE(m_session->items().rowCount(), 1);
        QCOMPARE(readBytes(m_working), workingBefore);
        // The half-written temporary file must be gone, or it would go on taking up space on a
        // disk that is already full.
        QCOMPARE(test::entriesOf(folder),
                 (QStringList{QStringLiteral("Data0.dat"), QStringLiteral("Temp.dat"),
                              QStringLiteral("default.dat"), QStringLiteral("filler")}));
    }

    // A slot saved with no categories holds no rows: the catalog it loads is empty, and so is the screen.
    void aSlotWithoutRowsLoadsAnEmptyCatalog()
    {
        // The empty SQL leaves the slot with the template's tables and no rows.
        makeSlot(slot(2), {});
        // Something is on screen first, so that the empty tree and list below are the result of
        // the load and not of the set-up.
        showCatalog();

        QVERIFY(store().LoadData(slotName(2)).ok());

        QVERIFY(tree().isEmpty());
        QCOMPARE(m_session->items().rowCount(), 0);
        QCOMPARE(m_session->CurrentItem(), QString());
        QCOMPARE(linesOf(m_working, "SELECT count(*) FROM FTable"), QStringList{QStringLiteral("0")});
        QCOMPARE(shapeOf(m_working), shapeOf(emptyCatalog()));
    }

    // A slot in WAL mode whose last rows are still in its "-wal" (another program had it open when it was
    // copied here): those rows load too, and the slot's files stay as they were.
    void rowsStillInASlotsWalLoad()
    {
        const QString source = m_dir->filePath(QStringLiteral("elsewhere.dat"));
        QVERIFY(QFile::copy(emptyCatalog(), source));
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner));
        // This connection plays the other program. It has to stay open while the files are copied,
        // because closing the last connection writes the log back into the database and removes
        // it.
        sqlite3* open = nullptr;
        QCOMPARE(sqlite3_open_v2(source.toUtf8().constData(), &open, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // Automatic checkpoints are turned off, so the two inserts stay in the log and the main
        // file does not get them.
        QCOMPARE(sqlite3_exec(
                     open,
                     "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; INSERT INTO TreeviewTable "
                     "(parent, key, text) VALUES ('0_', 'W_', 'in the wal'); INSERT INTO FTable "
                     "(TreeviewNode, FileIndex) VALUES ('W_', 'w1')",
                     nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QVERIFY(QFile::copy(source, slot(1)));
        // SQLite finds a log by its name, so the copy must be called like the slot with "-wal"
        // added.
        QVERIFY(QFile::copy(source + QStringLiteral("-wal"), slot(1) + QStringLiteral("-wal")));
        sqlite3_close(open);
        const QByteArray slotBefore = readBytes(slot(1));
        const QByteArray walBefore = readBytes(slot(1) + QStringLiteral("-wal"));

        QVERIFY(store().LoadData(slotName(1)).ok());

        QCOMPARE(tree().rowsDepthFirst(), QList<TreeRow>{row("0_", "W_", QStringLiteral("in the wal"))});
        QCOMPARE(linesOf(m_working, "SELECT FileIndex FROM FTable"), QStringList{QStringLiteral("w1")});
        // Opening the slot in place for writing could merge the log into it. Unchanged bytes in
        // both files show that the load took the rows without doing that.
        QCOMPARE(readBytes(slot(1)), slotBefore);
        QCOMPARE(readBytes(slot(1) + QStringLiteral("-wal")), walBefore);
    }

    // Texts that are no UTF-8 and NULLs are the user's data as another program left it: the rows nobody
    // changes keep their bytes through a load, changes to other rows, and a save.
    void untouchedRowsKeepTheirBytes()
    {
        // A zero byte, a byte that is invalid in UTF-8, NULL, padding, a blob and an empty blob:
        // each would change if it passed through a QString or were trimmed. The NULL category of
        // the backup row must not get it dropped either.
        makeSlot(slot(0),
                 "INSERT INTO TreeviewTable (i, parent, key, text) VALUES (1, '0_', 'A_', "
                 "CAST(x'00FF41' AS TEXT)), (2, 'A_', 'B_', NULL), (3, '0_', 'C_', ' padded ');"
                 "INSERT INTO FTable VALUES ('A_', 'i1', CAST(x'00FF41' AS TEXT), NULL, '/a', NULL, "
                 "x'00ff'), ('C_', 'i2', 'two', 'two', '/two', 't', CAST(x'C328' AS TEXT));"
                 "INSERT INTO FBackup VALUES (NULL, 'i1', CAST(x'00FF41' AS TEXT), NULL, NULL, NULL, "
                 "x'');");
        const QStringList treeBefore = valuesOf(slot(0), "TreeviewTable");

        QVERIFY(store().LoadData(slotName(0)).ok());
        QCoreApplication::processEvents();
        // Although the tree on screen holds converted and trimmed names, the load must not write
        // those back over the stored ones.
        QCOMPARE(valuesOf(m_working, "TreeviewTable"), treeBefore);
        // One category renamed, one added: their rows change, no other.
        QVERIFY(tree().setData(tree().indexOfKey(QStringLiteral("C_")), QStringLiteral("renamed")));
        QVERIFY(
            tree().appendNode(QStringLiteral("A_"), QStringLiteral("D_"), QStringLiteral("new")).isValid());
        QCoreApplication::processEvents();
        confirmSave();
        QVERIFY(store().SaveData(slotName(1)));

        const QStringList treeAfter = valuesOf(slot(1), "TreeviewTable");
        QCOMPARE(treeAfter.size(), 4);
        // The first two rows are A_ and B_, which nobody touched, so their odd name and their NULL
        // are still there.
        QCOMPARE(treeAfter.mid(0, 2), treeBefore.mid(0, 2));
        // Parent, key and text of the renamed category. The padding went with the old name.
        QCOMPARE(treeAfter.at(2), QStringLiteral("text:305F|text:435F|text:72656E616D6564"));
        // The added category is on screen below A_ but has the highest rank, so it was written
        // behind the others and the existing rows were not renumbered.
        QCOMPARE(treeAfter.at(3), QStringLiteral("text:415F|text:445F|text:6E6577"));
        for (const char* table : {"FTable", "FBackup"})
            QCOMPARE(valuesOf(slot(1), table), valuesOf(slot(0), table));
    }

    // A key the tree cannot hold as stored (spaces around it, bytes that are no UTF-8) is stored as the tree
    // holds it, so that the changes written row by row after the load find its row.
    void keysTheTreeCannotHoldAsStoredAreSettledAtTheLoad()
    {
        // The parents are spelled differently from the keys they mean: "K_ " has to find " K_ ",
        // and the row of M_ names its parent by the same invalid bytes.
        makeSlot(slot(0),
                 "INSERT INTO TreeviewTable (i, parent, key, text) VALUES (1, '0_', ' K_ ', 'k'),"
                 " (2, 'K_ ', CAST(x'4CFF5F' AS TEXT), 'l'), (3, CAST(x'4CFF5F' AS TEXT), 'M_', 'm');");

        QVERIFY(store().LoadData(slotName(0)).ok());
        // Decoding UTF-8 puts U+FFFD in the place of an invalid byte, so this is the key under
        // which the tree knows the second row.
        const QString odd = QStringLiteral("L\uFFFD_");
        // Two renames and a removal are each written by key. If the file still had the keys as
        // first stored, these writes would match no row, and the changes would be lost without an
        // error.
        QVERIFY(tree().setData(tree().indexOfKey(QStringLiteral("K_")), QStringLiteral("k renamed")));
        QVERIFY(tree().setData(tree().indexOfKey(odd), QStringLiteral("l renamed")));
        QVERIFY(tree().removeNode(tree().indexOfKey(QStringLiteral("M_"))));
        QCoreApplication::processEvents();

        // Nothing is waiting any more, so what is read next is the finished state of the file.
        QVERIFY(!m_session->treeWriter().isPending());
        CatalogDatabase catalog =
            CatalogDatabase::open(m_working, CatalogDatabase::Durability::Scratch).value();
        QList<TreeRow> written = catalog.readTree().value();
        // The ranks in the file are of no interest here; they are set to 0 to match the rows
        // below.
        for (TreeRow& each : written)
            each.i = 0;
        // The second row is written out in full because its key is already a QString, while row()
        // takes plain character strings.
        QCOMPARE(written, (QList<TreeRow>{row("0_", "K_", QStringLiteral("k renamed")),
                                          {0, QStringLiteral("K_"), odd, QStringLiteral("l renamed")}}));
    }
};

QTEST_GUILESS_MAIN(TestSlotLoad)
#include "tst_SlotLoad.moc"
