/*
 * Runs saves and loads of the category tree against real catalog files in a temporary data folder,
 * with message boxes and the clock faked. A test fills the tree and the working catalog, queues
 * the answers the boxes will get, calls the store, then compares the slot file, the working
 * catalog, the panels and the item list with what they held before. File contents are read back
 * through separate helpers, not through the store being tested. The answers must be queued and the
 * earlier state captured before the call.
 */
#include "FakePlatform.h"
#include "ForkedChild.h"
#include "ImmutableFile.h"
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
#include "tree/SnapshotSlots.h"
#include "tree/TreeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sqlite3.h>

using namespace quillnest;
using quillnest::test::FakeMessageBox;
using quillnest::test::FakePlatform;
using quillnest::test::ForkedChild;
using quillnest::test::ImmutableFile;
using quillnest::test::readBytes;
using quillnest::test::runSql;
using quillnest::test::TmpfsMount;
using quillnest::test::writeBytes;

namespace {

// Counts a table's rows over a read-only connection of its own. The result is -1 when the query
// yields no row, as with a missing table, so a check for 0 also proves that the table exists.
qint64 countOf(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // The table name is joined into the text because SQLite binds values only, not identifiers.
    const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    const qint64 number = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return number;
}

// Lists files ending in .partial that a save or load left behind. Hidden is included so that a
// name starting with a dot is found too.
QStringList partialsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden);
}

// Reads the stored tree in table order, with names exactly as written. A file that does not open
// as a catalog gives an empty list, which looks the same as an empty tree.
QList<TreeRow> rowsIn(const QString& path)
{
    Result<CatalogDatabase> catalog = CatalogDatabase::open(path, CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return {};
    QList<TreeRow> rows = catalog.value().readTree().value();
    // The row number is cleared so that the result compares with rows built by row(), which carry
    // 0 there.
    for (TreeRow& row : rows)
        row.i = 0;
    return rows;
}

// Derives the text fields from the id, so items with different ids differ in them too: "shown"
// gives "alias shown", "shown.txt" and "/data/shown.txt".
ItemRecord itemOf(const QString& category, const QString& id)
{
    return {category,
            id,
            QStringLiteral("alias ") + id,
            id + QStringLiteral(".txt"),
            QStringLiteral("/data/") + id + QStringLiteral(".txt"),
            QStringLiteral("3/14/2026"),
            QStringLiteral("comment ") + id};
}

// Builds an expected row with number 0, matching what rowsIn() returns. Top-level rows name "0_"
// as their parent.
TreeRow row(const char* parent, const char* key, const QString& text)
{
    return {0, QString::fromUtf8(parent), QString::fromUtf8(key), text};
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so no test sees
// the files or the session of another.
class TestTreeStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePlatform> m_fakes;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<CatalogSession> m_session;
    // Path of the working catalog. prepareDataFolder() sets it, and sets it again when a test
    // moves to a mounted folder.
    QString m_working;

    // The path follows the current DataPath, so a value taken before prepareDataFolder() switches
    // folders would point into the old one.
    QString slot(int number) const { return DataFiles::slotFile(m_context->DataPath, number); }
    // The store's save and load take the bare file name, not the path.
    QString slotName(int number) const { return QFileInfo(slot(number)).fileName(); }
    CategoryTreeModel& tree() { return m_session->tree(); }
    // Each call makes a new store, so anything that lasts from a save to a later load must be in
    // the context, the session or the files.
    TreeStore store() { return TreeStore(*m_context, *m_session); }

    // Makes the data folder (a folder of its own, or a mount) ready as start-up leaves it.
    void prepareDataFolder(const QString& folder)
    {
        // The trailing separator is part of the value: the full disk test appends a file name
        // straight to it.
        m_context->DataPath = folder + QDir::separator();
        m_context->settings = Settings(DataFiles::settingsFile(m_context->DataPath));
        const QString source = DataFiles::templateSource(test::programFolder() + QDir::separator());
        // QFile::copy does not overwrite, so the folder must not hold these files yet.
        QVERIFY(QFile::copy(source, DataFiles::templateCopy(m_context->DataPath)));
        m_working = DataFiles::workingCatalog(m_context->DataPath);
        QVERIFY(QFile::copy(source, m_working));
        // A copy takes over the permissions of its source. Without this step a read-only template
        // would give a working catalog that the tests cannot write.
        for (const QString& file : {DataFiles::templateCopy(m_context->DataPath), m_working})
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        m_session->setConnString(m_working);
    }

    // Inserts items straight into a catalog file, past the session, with ids numbered from 0:
    // category "A11_" and count 3 give "A11_-0" to "A11_-2".
    void addItems(const QString& path, const QString& category, int count)
    {
        CatalogDatabase catalog = CatalogDatabase::open(path, CatalogDatabase::Durability::Scratch).value();
        // One batch spans all the inserts and is committed once at the end, which matters for the
        // test that adds 20000 items.
        CatalogBatch batch(catalog);
        for (int n = 0; n < count; ++n)
            QVERIFY(catalog.insertItem(itemOf(category, QStringLiteral("%1-%2").arg(category).arg(n))).ok());
        QVERIFY(batch.commit().ok());
    }

    // Two top-level categories with two levels below each, names padded as the user may leave them.
    void buildTwoRoots()
    {
        // Parents are added before their children because a child names its parent by key. Depth
        // first, the finished tree reads A_, A0_, A1_, A11_, A2_, B_, B1_, B11_: eight nodes.
        QVERIFY(tree()
                    .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("A_"),
                                QStringLiteral(" Alpha "))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("A_"), QStringLiteral("A1_"), QStringLiteral("New Category "))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("A1_"), QStringLiteral("A11_"), QStringLiteral("deep a"))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("A_"), QStringLiteral("A2_"), QStringLiteral("second a"))
                    .isValid());
        QVERIFY(
            tree()
                .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("B_"), QStringLiteral("Beta"))
                .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("B_"), QStringLiteral("B1_"), QStringLiteral("b one"))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("B1_"), QStringLiteral("B11_"), QStringLiteral("  deep b"))
                    .isValid());
        // Added last but shown first among A's children: the save follows the display, not the collection.
        QVERIFY(tree()
                    .insertNode(tree().indexOfKey(QStringLiteral("A_")), 0, QStringLiteral("A0_"),
                                QStringLiteral("first a"))
                    .isValid());
    }

    // Gives the panels, the list and the current item values that differ from those a load leaves,
    // so both an unwanted reset and a missing one show up. The count of 7 does not match the
    // single listed item, so a recount would be noticed as well.
    void setScreen()
    {
        m_session->panels().setText(StatusPanels::CategoryPath, QStringLiteral("Category : Beta\\b one"));
        m_session->panels().setText(StatusPanels::CategoryKey, QStringLiteral("B1_"));
        m_session->panels().setText(StatusPanels::ObjectCount, m_session->panels().objectCountText(7));
        m_session->items().setItems({itemOf(QStringLiteral("B1_"), QStringLiteral("shown"))});
        m_session->setCurrentItem(QStringLiteral("shown"));
    }

    // Holds only after setScreen(), whose values are repeated here. The tree rows must be taken
    // before the call under test.
    void verifyScreenUnchanged(const QList<TreeRow>& treeBefore)
    {
        QCOMPARE(tree().rowsDepthFirst(), treeBefore);
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryPath),
                 QStringLiteral("Category : Beta\\b one"));
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryKey), QStringLiteral("B1_"));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), m_session->panels().objectCountText(7));
        QCOMPARE(m_session->items().rowCount(), 1);
        QCOMPARE(m_session->CurrentItem(), QStringLiteral("shown"));
    }

    // The panels and the list as a load leaves them, whatever tree it brought.
    void verifyPanelsAndListCleared()
    {
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryPath), QStringLiteral("Category : "));
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryKey), QString());
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("0 Objects"));
        QCOMPARE(m_session->items().rowCount(), 0);
        QCOMPARE(m_session->CurrentItem(), QString());
    }

    // Queues the OK for the next confirmation, so it has to come before the save.
    void confirmSave() { m_fakes->messageBox.expect(MessageBox::Ok); }

    // Expects the box that asks before a save. Pass it while that box is still the last one shown,
    // or the texts will not match.
    void verifyConfirmation(const FakeMessageBox::Shown& box)
    {
        QCOMPARE(box.text, QStringLiteral("All records in your Database will be Replaced, Are you sure?"));
        QCOMPARE(box.style, 33);
        QCOMPARE(box.title, m_context->ProductName);
    }

private slots:
    // The order matters: the context takes its platform from the fakes, and prepareDataFolder()
    // needs both the context and the session.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_fakes = std::make_unique<FakePlatform>();
        m_context = std::make_unique<AppContext>();
        m_context->platform = m_fakes->platform();
        m_context->ProductName = QStringLiteral("Quillnest Test");
        m_session = std::make_unique<CatalogSession>();
        prepareDataFolder(m_dir->path());
    }

    // The session goes before the fakes. The context and the folder stay until the next init()
    // replaces them, and replacing the QTemporaryDir removes its files.
    void cleanup()
    {
        m_session.reset();
        m_fakes.reset();
    }

    // Names keep their padding in the files and lose it only in the tree, so the saved rows and
    // the rows on screen after the load are compared with different lists.
    void roundTripKeepsTheTreeItsOrderAndKeys()
    {
        buildTwoRoots();
        addItems(m_working, QStringLiteral("A11_"), 3);
        setScreen();
        const QList<TreeRow> saved = tree().rowsDepthFirst();
        confirmSave();

        QVERIFY(store().SaveData(slotName(2)));

        verifyConfirmation(m_fakes->messageBox.last());
        QVERIFY(m_session->DataSaved());
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryPath),
                 QStringLiteral("Category : Beta\\b one"));
        // A0_ comes right after A_ although it was added last, because the rows are written in
        // display order.
        const QList<TreeRow> written{
            row("0_", "A_", QStringLiteral(" Alpha ")),        row("A_", "A0_", QStringLiteral("first a")),
            row("A_", "A1_", QStringLiteral("New Category ")), row("A1_", "A11_", QStringLiteral("deep a")),
            row("A_", "A2_", QStringLiteral("second a")),      row("0_", "B_", QStringLiteral("Beta")),
            row("B_", "B1_", QStringLiteral("b one")),         row("B1_", "B11_", QStringLiteral("  deep b")),
        };
        QCOMPARE(rowsIn(slot(2)), written);
        QCOMPARE(countOf(slot(2), "FTable"), 3);
        QVERIFY(CatalogDatabase::checkIsCatalog(slot(2)).ok());
        QCOMPARE(partialsIn(m_dir->path()), QStringList());

        // Another catalog on screen and on disk, then the slot back.
        tree().clear();
        // A different tree is put on screen, so the rows found after the load can only have come
        // from the slot.
        QVERIFY(
            tree()
                .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("Z_"), QStringLiteral("z"))
                .isValid());
        // The old file has to go first, since QFile::copy fails when the target exists.
        QVERIFY(QFile::remove(m_working));
        QVERIFY(QFile::copy(DataFiles::templateCopy(m_context->DataPath), m_working));
        m_session->setDataSaved(false);
        setScreen();

        QVERIFY(store().LoadData(slotName(2)).ok());

        verifyPanelsAndListCleared();
        QVERIFY(!m_session->DataSaved());
        QList<TreeRow> trimmed = written;
        // " Alpha " is expected back as "Alpha", and "  deep b" as "deep b".
        for (TreeRow& each : trimmed)
            each.text = each.text.trimmed();
        QCOMPARE(tree().rowsDepthFirst(), trimmed);
        QCOMPARE(tree().keyOf(tree().index(0, 0)), QStringLiteral("A_"));
        // Row 1 under A_ is A1_, because A0_ holds row 0.
        QCOMPARE(tree().textOf(tree().index(1, 0, tree().index(0, 0))), QStringLiteral("New Category"));
        QCOMPARE(countOf(m_working, "FTable"), 3);
        // The working catalog still has the padded names: the trimming is done on the way into the
        // tree, not in the file.
        QCOMPARE(rowsIn(m_working), written);
    }

    // Saving with no nodes clears the items, the tree rows and the backup rows, in the working
    // catalog as well as in the slot. The tables themselves must remain, as countOf() would give
    // -1 without them.
    void savingAnEmptyTreeEmptiesTheCatalog()
    {
        addItems(m_working, QStringLiteral("K_"), 4);
        QVERIFY(runSql(m_working,
                       "INSERT INTO FBackup (FileIndex) VALUES ('kept'); INSERT INTO TreeviewTable "
                       "(parent, key, text) VALUES ('0_', 'OLD_', 'old')"));
        confirmSave();

        QVERIFY(store().SaveData(slotName(0)));

        for (const QString& file : {m_working, slot(0)}) {
            QCOMPARE(countOf(file, "TreeviewTable"), 0);
            QCOMPARE(countOf(file, "FTable"), 0);
            QCOMPARE(countOf(file, "FBackup"), 0);
        }
        QVERIFY(m_session->DataSaved());
    }

    // An import into an empty catalog builds the category index last; a run killed before that left a
    // working catalog without it, and the slot saved from it must still have the template's shape.
    void aSaveGivesTheSlotTheCategoryIndexBack()
    {
        buildTwoRoots();
        addItems(m_working, QStringLiteral("A11_"), 3);
        QVERIFY(runSql(m_working, "DROP INDEX FTable_TreeviewNode"));
        confirmSave();

        QVERIFY(store().SaveData(slotName(1)));

        // Name, type and table are all matched, so an index of that name on another table would
        // not count.
        QCOMPARE(test::numberFrom(slot(1),
                                  "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                                  "'FTable_TreeviewNode' AND tbl_name = 'FTable'"),
                 1);
        QCOMPARE(countOf(slot(1), "FTable"), 3);
    }

    // Cancel must stop the save before it touches a file, which is why both files are compared
    // byte for byte.
    void cancelChangesNothing()
    {
        buildTwoRoots();
        addItems(m_working, QStringLiteral("A_"), 2);
        // The slot is given content first, so that an overwrite or a removal could be seen.
        writeBytes(slot(1), readBytes(DataFiles::templateCopy(m_context->DataPath)));
        const QByteArray workingBefore = readBytes(m_working);
        const QByteArray slotBefore = readBytes(slot(1));
        m_fakes->messageBox.expect(MessageBox::Cancel);

        QVERIFY(!store().SaveData(slotName(1)));

        verifyConfirmation(m_fakes->messageBox.last());
        // The confirmation is the only box: cancelling is not reported as an error.
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QCOMPARE(readBytes(m_working), workingBefore);
        QCOMPARE(readBytes(slot(1)), slotBefore);
        QVERIFY(!m_session->DataSaved());
    }

    // Each value picks a branch in the test below. A shape without a branch of its own falls into
    // the last one, which writes a blank key, so a new row needs a new branch.
    void badSlotsChangeNothing_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("zero bytes") << QStringLiteral("empty");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("truncated") << QStringLiteral("truncated");
        QTest::newRow("other tables") << QStringLiteral("other tables");
        QTest::newRow("parent missing") << QStringLiteral("parent missing");
        QTest::newRow("duplicate keys") << QStringLiteral("duplicate keys");
        QTest::newRow("duplicate once trimmed") << QStringLiteral("duplicate trimmed");
        QTest::newRow("parent after its child") << QStringLiteral("parent after child");
        QTest::newRow("blank key") << QStringLiteral("blank key");
    }

    // The slot is refused before anything changes: screen, working catalog, saved flag and the
    // slot itself stay as they were.
    void badSlotsChangeNothing()
    {
        QFETCH(QString, shape);
        const QString bad = slot(3);
        const QString emptyCatalog = DataFiles::templateCopy(m_context->DataPath);
        // Starts from a valid empty catalog and applies the SQL, so the only thing wrong with the
        // slot is what the SQL put there.
        auto catalogWith = [&](const QByteArray& sql) {
            QVERIFY(QFile::copy(emptyCatalog, bad));
            QFile::setPermissions(bad, QFile::ReadOwner | QFile::WriteOwner);
            QVERIFY(runSql(bad, sql));
        };
        if (shape == QLatin1String("empty")) {
            // SQLite opens a zero-byte file as an empty database, so a successful open alone would
            // not reject this one.
            writeBytes(bad, {});
        } else if (shape == QLatin1String("text")) {
            // At 3000 bytes the text is longer than SQLite's 100-byte file header, so it has to be
            // refused for its content and not for its length.
            writeBytes(bad, QByteArray("Data0.dat is my shopping list\n").repeated(100));
        } else if (shape == QLatin1String("truncated")) {
            catalogWith("INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'A_', 'a')");
            // Enough items to spread the file over many pages. Cutting it in half then keeps the
            // header at the start and loses later pages.
            addItems(bad, QStringLiteral("A_"), 3000);
            const QByteArray whole = readBytes(bad);
            writeBytes(bad, whole.left(whole.size() / 2));
        } else if (shape == QLatin1String("other tables")) {
            QVERIFY(
                runSql(bad, "CREATE TABLE Recipes (name TEXT); INSERT INTO Recipes VALUES ('soup')", true));
        } else if (shape == QLatin1String("parent missing")) {
            // A_ and B_ are in order; only C_ names a parent, GONE_, that has no row.
            catalogWith(
                "INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'A_', 'a'), ('A_', 'B_', 'b'),"
                " ('GONE_', 'C_', 'c')");
        } else if (shape == QLatin1String("duplicate keys")) {
            // The template's table refuses a second key, another program's need not.
            catalogWith(
                "DROP TABLE TreeviewTable; CREATE TABLE TreeviewTable (i INTEGER PRIMARY KEY, parent TEXT, "
                "key TEXT, text TEXT); INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'A_', "
                "'a'), ('0_', 'A_', 'again')");
        } else if (shape == QLatin1String("duplicate trimmed")) {
            // "A_" and " A_ " are different to the table, so the insert succeeds, but they become
            // the same key once trimmed.
            catalogWith("INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'A_', 'a'), ('0_', ' A_ "
                        "', 'b')");
        } else if (shape == QLatin1String("parent after child")) {
            // The explicit numbers 5 and 9 put the child ahead of its parent in table order,
            // although both rows exist.
            catalogWith("INSERT INTO TreeviewTable (i, parent, key, text) VALUES (5, 'B_', 'C_', 'child'), "
                        "(9, '0_', 'B_', 'parent')");
        } else {
            // The key is two blanks, which trimming turns into nothing.
            catalogWith("INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', '  ', 'no key')");
        }
        buildTwoRoots();
        addItems(m_working, QStringLiteral("A_"), 2);
        setScreen();
        // Set to true so that a refused load which reset the flag would be caught.
        m_session->setDataSaved(true);
        const QList<TreeRow> treeBefore = tree().rowsDepthFirst();
        const QByteArray workingBefore = readBytes(m_working);
        const QByteArray slotBefore = readBytes(bad);
        m_fakes->messageBox.expect(MessageBox::Ok);

        const Status loaded = store().LoadData(slotName(3));

        QCOMPARE(loaded.error().number(), qint64(Error::NotACatalog));
        // The check alone must give the same error as the load.
        QCOMPARE(CatalogDatabase::checkSlot(bad).error().number(), qint64(Error::NotACatalog));
        const auto& box = m_fakes->messageBox.last();
        QCOMPARE(box.text, QStringLiteral("DataBase Not Found ! "));
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.style, 48);
        verifyScreenUnchanged(treeBefore);
        QVERIFY(m_session->DataSaved());
        QCOMPARE(readBytes(m_working), workingBefore);
        QCOMPARE(readBytes(bad), slotBefore);
        QCOMPARE(partialsIn(m_dir->path()), QStringList());
    }

    // The slot here is a good one, so the load gets past the check and fails while copying. The
    // message then carries the error's description instead of saying that no database was found.
    void failedCopyOnLoadChangesNothing()
    {
        confirmSave();
        QVERIFY(store().SaveData(slotName(0)));
        buildTwoRoots();
        setScreen();
        const QList<TreeRow> treeBefore = tree().rowsDepthFirst();
        const QByteArray workingBefore = readBytes(m_working);
        // An immutable folder allows no file to be created, renamed or removed in it, while files
        // already there can still be read.
        ImmutableFile frozen(m_dir->path());
        if (!frozen.isActive())
            QSKIP("chattr +i is not possible here");
        m_fakes->messageBox.expect(MessageBox::Ok);

        const Status loaded = store().LoadData(slotName(0));

        QVERIFY(!loaded.ok());
        const auto& box = m_fakes->messageBox.last();
        QCOMPARE(box.text, QStringLiteral("LoadData Error: ") + loaded.error().description());
        QCOMPARE(box.title, QStringLiteral("LoadData_Error"));
        QCOMPARE(box.style, 48);
        verifyScreenUnchanged(treeBefore);
        QCOMPARE(readBytes(m_working), workingBefore);
    }

    // Loading a slot that has no file creates it from the template. The slot and the working
    // catalog both end up byte for byte equal to the template, and the five items are gone.
    void neverSavedSlotStartsFromTheTemplate()
    {
        buildTwoRoots();
        addItems(m_working, QStringLiteral("A_"), 5);
        setScreen();
        QVERIFY(!QFile::exists(slot(1)));

        QVERIFY(store().LoadData(slotName(1)).ok());

        const QByteArray empty = readBytes(DataFiles::templateCopy(m_context->DataPath));
        QCOMPARE(readBytes(slot(1)), empty);
        QCOMPARE(readBytes(m_working), empty);
        QVERIFY(tree().isEmpty());
        verifyPanelsAndListCleared();
        QVERIFY(!m_session->DataSaved());
    }

    // No name here starts or ends with a blank, because a load trims names and the comparison
    // would then fail. Keep to this when adding rows.
    void namesThatNeedCareSurvive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" '; DROP TABLE FTable; --");
        QTest::newRow("backslashes") << QStringLiteral("C:\\Users\\a\\");
        QTest::newRow("newline inside") << QStringLiteral("line one\nline two");
        QTest::newRow("254 characters") << QString(254, u'x');
        QTest::newRow("255 characters") << QString(255, u'y');
        QTest::newRow("Chinese") << QStringLiteral("我的文件 目录");
    }

    // The same name is used for a parent and its child, so both levels make the round trip.
    void namesThatNeedCareSurvive()
    {
        QFETCH(QString, name);
        QVERIFY(tree().appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("P_"), name).isValid());
        QVERIFY(tree().appendNode(QStringLiteral("P_"), QStringLiteral("C_"), name).isValid());
        confirmSave();
        QVERIFY(store().SaveData(slotName(0)));
        // Without this, the rows compared below could be the ones that never left the screen.
        tree().clear();

        QVERIFY(store().LoadData(slotName(0)).ok());

        QCOMPARE(tree().rowsDepthFirst(), (QList<TreeRow>{row("0_", "P_", name), row("P_", "C_", name)}));
    }

    void failedSlotWriteKeepsTheOldSlot_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("immutable slot") << QStringLiteral("immutable");
        QTest::newRow("folder in its place") << QStringLiteral("folder");
        QTest::newRow("full disk") << QStringLiteral("full");
    }

    // Whatever stops the slot from being written, the user gets one error, the old slot keeps its
    // content and no partial file remains.
    void failedSlotWriteKeepsTheOldSlot()
    {
        QFETCH(QString, fault);
        std::unique_ptr<TmpfsMount> mount;
        if (fault == QLatin1String("full")) {
            const QString folder = m_dir->filePath(QStringLiteral("small"));
            mount = std::make_unique<TmpfsMount>(folder, QStringLiteral("size=2m"));
            if (!mount->isMounted())
                QSKIP("cannot mount a tmpfs here (needs root)");
            // Moves the whole setup onto the small mount. It must come before the slot path is
            // taken below, since that path follows the data folder.
            prepareDataFolder(folder);
        }
        const QString old = slot(2);
        if (fault == QLatin1String("folder")) {
            // A folder with the slot's name cannot be replaced by a file.
            QVERIFY(QDir().mkpath(old));
        } else {
            QVERIFY(QFile::copy(DataFiles::templateCopy(m_context->DataPath), old));
            QVERIFY(
                runSql(old, "INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'OLD_', 'old')"));
        }
        buildTwoRoots();
        // The full disk case needs a working catalog big enough for half its size to be a useful
        // margin.
        addItems(m_working, QStringLiteral("A_"), fault == QLatin1String("full") ? 2000 : 10);
        std::unique_ptr<ImmutableFile> frozen;
        if (fault == QLatin1String("immutable")) {
            // Frozen only after the old content is in place, as an immutable file can no longer be
            // written.
            frozen = std::make_unique<ImmutableFile>(old);
            if (!frozen->isActive())
                QSKIP("chattr +i is not possible here");
        }
        if (fault == QLatin1String("full")) {
            // Room for the tree's write, none for the catalog's copy in the slot.
            const qint64 room = QStorageInfo(m_context->DataPath).bytesAvailable();
            // Half the catalog's size stays free. With 1,600,000 bytes available and a catalog of
            // 400,000, the filler takes 1,400,000 and leaves 200,000.
            const qint64 leave = QFileInfo(m_working).size() / 2;
            writeBytes(m_context->DataPath + QStringLiteral("filler"), QByteArray(room - leave, 'f'));
        }
        const QByteArray slotBefore = readBytes(old);
        // Two answers are queued, one for the confirmation and one for the error box.
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.expect(MessageBox::Ok);

        QVERIFY(!store().SaveData(slotName(2)));

        // One failed write, one message: the confirmation and then this.
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        const auto& box = m_fakes->messageBox.last();
        QCOMPARE(box.title, QStringLiteral("CompactJetDatabase Error"));
        QCOMPARE(box.style, 64);
        // The text must have a number, two blanks and then a description that is not blank.
        QVERIFY2(QRegularExpression(QStringLiteral("^Err\\.Number:\\d+  \\S")).match(box.text).hasMatch(),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(slotName(2)), qPrintable(box.text));
        QVERIFY(!m_session->DataSaved());
        QCOMPARE(readBytes(old), slotBefore);
        if (fault != QLatin1String("folder"))
            QCOMPARE(rowsIn(old), (QList<TreeRow>{row("0_", "OLD_", QStringLiteral("old"))}));
        // Looks in the current data folder, which is the mount in the full disk case.
        QCOMPARE(partialsIn(m_context->DataPath), QStringList());
    }

    // Ends a save at different moments and checks that the slot is always a whole catalog holding
    // either the old tree or the new one, never a mixture.
    void killedSaveLeavesOldOrNewSlot()
    {
        const QString target = slot(1);
        QVERIFY(QFile::copy(DataFiles::templateCopy(m_context->DataPath), target));
        QVERIFY(runSql(target, "INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', 'OLD_', 'old')"));
        buildTwoRoots();
        // Many items make the save long enough for the alarms to strike at different stages.
        addItems(m_working, QStringLiteral("A_"), 20000);
        const QList<TreeRow> oldTree{row("0_", "OLD_", QStringLiteral("old"))};
        const QList<TreeRow> newTree = tree().rowsDepthFirst();
        const QByteArray workingBefore = readBytes(m_working);
        bool sawNew = false;
        // Delays in milliseconds; -1 runs without an alarm. The alarm is set in microseconds with
        // 1 added, so 0 becomes 1 and 2 becomes 2001: ualarm(0) would cancel the alarm instead of
        // firing it.
        for (int delayMs : {0, 1, 2, 4, 8, 16, 32, 64, 128, -1}) {
            // An interrupted save may have changed the working catalog, so each round starts from
            // the same bytes. The slot is not restored: after a round that replaced it, later
            // rounds start from the new tree.
            writeBytes(m_working, workingBefore);
            const int result = ForkedChild::run([&] {
                if (delayMs >= 0) {
                    // The child ends itself; how far the save got by then varies, and any point must do.
                    std::signal(SIGALRM, SIG_DFL);
                    ::ualarm(useconds_t(delayMs) * 1000 + 1, 0);
                }
                // Queued inside the child, so the parent's fake collects no unused answers over
                // the rounds.
                m_fakes->messageBox.expect(MessageBox::Ok);
                return store().SaveData(slotName(1)) ? 0 : 1;
            });
            // Only the run without an alarm has to succeed; the others may be killed or may finish
            // in time.
            if (delayMs < 0)
                QCOMPARE(result, 0);
            QVERIFY2(CatalogDatabase::checkIsCatalog(target).ok(), qPrintable(QString::number(delayMs)));
            const QList<TreeRow> found = rowsIn(target);
            QVERIFY2(found == oldTree || found == newTree, qPrintable(QString::number(delayMs)));
            sawNew = sawNew || found == newTree;
        }
        // Without this, a save that never replaced the slot would pass every round above.
        QVERIFY(sawNew);
    }

    // Slots are counted from 0 but labelled from 1, so saving slot 2 gives a label starting with "
    // 3.". Slot 1 gets no label here and reads back as an empty string.
    void slotButtonsSaveLabelAndLoad()
    {
        QVERIFY(m_context->settings.writeSlotLabel(0, QStringLiteral("1. Null")).ok());
        QVERIFY(m_context->settings.writeSlotLabel(3, QStringLiteral("4. Null")).ok());
        // A fixed clock makes the time in the label exact.
        m_fakes->clock.set(QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)));
        SnapshotSlots snapshots(*m_context, *m_session);
        buildTwoRoots();
        confirmSave();

        const std::optional<QString> label = snapshots.save(2);

        QCOMPARE(label, std::optional<QString>(QStringLiteral(" 3. 2026-03-14 15:09:26")));
        // Stored quoted, so the label comes back with its leading blank.
        const QString stored = QStringLiteral(" 3. 2026-03-14 15:09:26");
        QCOMPARE(snapshots.labels(),
                 (QStringList{QStringLiteral("1. Null"), QString(), stored, QStringLiteral("4. Null")}));
        // A second Settings object reads the file again, which proves that the label was written
        // to disk and not just kept in memory.
        Settings reread(m_context->settings.file());
        QVERIFY(reread.read().ok());
        QCOMPARE(reread.slotLabel(2), stored);
        QCOMPARE(rowsIn(slot(2)), tree().rowsDepthFirst());

        // The clock moves on before the cancelled save, so a label written by mistake would differ
        // from the old one.
        m_fakes->clock.set(QDateTime(QDate(2027, 12, 1), QTime(8, 7, 6)));
        m_fakes->messageBox.expect(MessageBox::Cancel);
        QCOMPARE(snapshots.save(0), std::nullopt);
        QCOMPARE(snapshots.labels().at(0), QStringLiteral("1. Null"));
        // Single digits are padded to two, as in 08:07:06.
        QCOMPARE(SnapshotSlots::labelFor(3, m_fakes->clock.now()), QStringLiteral(" 4. 2027-12-01 08:07:06"));

        // The tree is emptied so that the eight nodes counted below must come from the slot.
        tree().clear();
        QVERIFY(snapshots.load(2).ok());
        QCOMPARE(tree().nodeCount(), 8);
        QCOMPARE(snapshots.labels().at(2), stored);
    }
};

// The guiless main runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTreeStore)
#include "tst_TreeStore.moc"
