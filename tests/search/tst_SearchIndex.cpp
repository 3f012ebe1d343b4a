/*
 * Checks that the search index finds items by the words in their texts and in the path of their
 * category, and that it keeps up when rows, the tree or the whole catalog file change under it.
 * init() builds a small catalog, and aliasesFound() turns a typed text into the aliases of the
 * items found, which the tests compare. Changes are made through a CatalogDatabase opened for the
 * purpose, in inner blocks that close it before the next search. Four tests drive the reading
 * itself with refresh() and prepare(), to see it stopped, held back or done in parts.
 */
#include "CatalogDatabaseTestAccess.h"
#include "CatalogFixture.h"
#include "search/SearchIndex.h"
#include "search/SearchQuery.h"
#include "storage/CatalogBatch.h"
#include "tree/TreeStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace quillnest;
using namespace quillnest::test;
using namespace Qt::StringLiterals;

namespace {

// The file name is what follows the last slash of the path: "/srv/docs/old/lease 2019.PDF" gives
// "lease 2019.PDF". A path without a slash, such as "relative.txt" or one with backslashes,
// becomes the file name as a whole.
ItemRecord item(const char* category, const char* id, const char* alias, const char* path,
                const char* comment = "")
{
    const QString local = QString::fromUtf8(path);
    // The values are matched to the fields of ItemRecord by position, so their order here must
    // follow its declaration.
    return {QString::fromUtf8(category),
            QString::fromUtf8(id),
            QString::fromUtf8(alias),
            local.section(u'/', -1),
            local,
            QStringLiteral("2026-01-02 03:04:05"),
            QString::fromUtf8(comment)};
}

} // namespace

// The slots run in the order declared here, but none builds on another, since the catalog is made
// anew in between.
class tst_SearchIndex : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every data row too, so the twelve rows of
    // findsOverEveryCategory() get twelve catalogs.
    void init();
    void cleanup();
    void findsOverEveryCategory_data();
    void findsOverEveryCategory();
    void followsChangesOfRows();
    void followsTheTree();
    void readsAgainAFileReplaced();
    void stoppedRefreshGoesOn();
    void typingOnNarrowsTheLastResults();
    void pathsWithoutSlashes();
    void aLongCommandKeepsItsTurnsOfTheEventLoop();
    void aLoadedSlotIsSearched();
    void aStoppedReadOfChangedRowsGoesOn();
    void manyChangesAreReadInParts();

private:
    QStringList aliasesFound(const QString& typed);
    // Made in init() and gone after cleanup(); a test must not keep references into its session
    // any longer than that.
    std::unique_ptr<CatalogFixture> m_fixture;
};

// A check that fails in here keeps the test function from running, so no test meets a half-filled
// catalog.
void tst_SearchIndex::init()
{
    m_fixture = std::make_unique<CatalogFixture>();
    CategoryTreeModel& tree = m_fixture->session.tree();
    // k2 hangs under k1, which gives it the path "Legal\Old Papers". The parent has to be there
    // before the child that names it.
    tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("k1"), QStringLiteral("Legal"));
    tree.appendNode(QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("Old Papers"));
    tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("k3"), QStringLiteral("Music"));
    CatalogDatabase catalog = m_fixture->open();
    const ItemRecord items[] = {
        item("k1", "1#k1", "Copyright notice", "/srv/docs/copyright.txt"),
        item("k2", "2#k2", "Lease", "/srv/docs/old/lease 2019.PDF", "signed, with the copyright page"),
        item("k3", "3#k3", "Song", "/home/u/Music/Band/song.mp3"),
        item("k3", "4#k3", "年度报告", "/home/u/文档/报告.doc"),
        item("k3", "5#k3", "NoFolder", "relative.txt"),
    };
    // The lists the tests expect name the items in this order of insertion.
    for (const ItemRecord& record : items)
        QVERIFY(catalog.insertItem(record));
}

void tst_SearchIndex::cleanup()
{
    m_fixture.reset();
}

// The index answers with row numbers, so the records are read from the catalog in a second step.
// No test has to refresh the index first: find() is expected to take in what changed before it
// answers.
QStringList tst_SearchIndex::aliasesFound(const QString& typed)
{
    SearchIndex& index = m_fixture->session.search();
    Result<std::vector<qint64>> found = index.find(SearchQuery(typed));
    // QVERIFY by default leaves its function with a plain return, which does not fit one that
    // returns a list. The error becomes a list entry instead, and the caller's QCOMPARE fails and
    // shows it.
    if (!found)
        return {QStringLiteral("error: ") + found.error().description()};
    CatalogDatabase catalog = m_fixture->open();
    Result<QList<ItemRecord>> records = catalog.itemsAtRows(found.value());
    QStringList aliases;
    for (const ItemRecord& record : records.value())
        aliases << record.DefineName;
    return aliases;
}

void tst_SearchIndex::findsOverEveryCategory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("aliases");

    QTest::newRow("word in alias, path and comment, every category")
        << "COPYRIGHT" << QStringList{u"Copyright notice"_s, u"Lease"_s};
    QTest::newRow("category path, with its separator") << "legal\\old" << QStringList{u"Lease"_s};
    QTest::newRow("top category holds its children")
        << "legal" << QStringList{u"Copyright notice"_s, u"Lease"_s};
    // Three items are in Music, but Song alone also has "band", so both words must be found in an
    // item.
    QTest::newRow("two words in different texts") << "music band" << QStringList{u"Song"_s};
    QTest::newRow("one word nowhere") << "music zzz" << QStringList{};
    // The blank splits this into "old/lease" and "2". The first word runs over the border between
    // folder and file name, so the two must be searched as one path.
    QTest::newRow("across the last slash") << "old/lease 2" << QStringList{u"Lease"_s};
    QTest::newRow("slash ends the word") << "docs/" << QStringList{u"Copyright notice"_s, u"Lease"_s};
    QTest::newRow("folder only") << "/srv/docs" << QStringList{u"Copyright notice"_s, u"Lease"_s};
    // The alias ends in "notice" and the path begins with "/srv". Texts simply strung together
    // would match here.
    QTest::newRow("not across texts") << "notice/srv" << QStringList{};
    // 文档 is in the folder and 年度 in the alias of the same item.
    QTest::newRow("chinese in folder and alias") << "文档 年度" << QStringList{u"年度报告"_s};
    QTest::newRow("path without folder") << "relative" << QStringList{u"NoFolder"_s};
    QTest::newRow("file name differs from nothing") << "song.mp3" << QStringList{u"Song"_s};
}

void tst_SearchIndex::findsOverEveryCategory()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, aliases);
    QCOMPARE(aliasesFound(typed), aliases);
}

// The blocks build on one another: each search depends on the changes made in the blocks before
// it.
void tst_SearchIndex::followsChangesOfRows()
{
    // This first search fills the index, so that what follows tests changes to a filled index and
    // not a first read.
    QCOMPARE(aliasesFound(QStringLiteral("song")), QStringList{u"Song"_s});
    {
        CatalogDatabase catalog = m_fixture->open();
        QVERIFY(catalog.setAlias(QStringLiteral("3#k3"), QStringLiteral("Anthem")));
        QVERIFY(catalog.setComment(QStringLiteral("1#k1"), QStringLiteral("keep forever")));
        QVERIFY(catalog.insertItem(item("k1", "6#k1", "Will", "/srv/docs/will.txt")));
        QVERIFY(catalog.deleteItem(QStringLiteral("2#k2")));
    }
    QCOMPARE(aliasesFound(QStringLiteral("anthem")), QStringList{u"Anthem"_s});
    QCOMPARE(aliasesFound(QStringLiteral("forever")), QStringList{u"Copyright notice"_s});
    // Lease had "docs" in its path too; its absence shows that the deletion arrived.
    QCOMPARE(aliasesFound(QStringLiteral("docs")), (QStringList{u"Copyright notice"_s, u"Will"_s}));

    {
        // A category moved: its items now carry the other category's path.
        CatalogDatabase catalog = m_fixture->open();
        QVERIFY(catalog.moveItem(QStringLiteral("6#k1"), QStringLiteral("k3")));
    }
    QCOMPARE(aliasesFound(QStringLiteral("legal")), QStringList{u"Copyright notice"_s});

    {
        // What a rolled back batch did is read again, and is not there.
        CatalogDatabase catalog = m_fixture->open();
        // The transaction has to be opened on the very connection that makes the changes, which is
        // why the test reaches into the catalog for it.
        SqliteConnection& connection = CatalogDatabaseTestAccess::connection(catalog);
        QVERIFY(connection.execute("BEGIN"));
        QVERIFY(catalog.insertItem(item("k1", "7#k1", "Ghost", "/srv/ghost")));
        QVERIFY(catalog.deleteCategoryItems(QStringLiteral("k3")));
        QVERIFY(connection.execute("ROLLBACK"));
    }
    QCOMPARE(aliasesFound(QStringLiteral("ghost")), QStringList{});
    // Four items are in k3: the renamed Song, 年度报告, NoFolder and Will, which was moved there. The
    // rolled back deletion took none of them.
    QCOMPARE(aliasesFound(QStringLiteral("music")).size(), 4);

    {
        CatalogDatabase catalog = m_fixture->open();
        QVERIFY(catalog.deleteCategoryItems(QStringLiteral("k3")));
    }
    // An empty text finds every item. One is left, as Lease was deleted before and Will went with
    // k3.
    QCOMPARE(aliasesFound(QString()), QStringList{u"Copyright notice"_s});
    {
        CatalogDatabase catalog = m_fixture->open();
        QVERIFY(catalog.clearItems());
    }
    QCOMPARE(aliasesFound(QString()), QStringList{});
}

// No row of an item changes here. The paths the index searches have to follow the tree model
// alone, first a rename and then a move.
void tst_SearchIndex::followsTheTree()
{
    CategoryTreeModel& tree = m_fixture->session.tree();
    QCOMPARE(aliasesFound(QStringLiteral("papers")), QStringList{u"Lease"_s});
    QVERIFY(tree.setData(tree.indexOfKey(QStringLiteral("k2")), QStringLiteral("Contracts")));
    QCOMPARE(aliasesFound(QStringLiteral("papers")), QStringList{});
    QCOMPARE(aliasesFound(QStringLiteral("legal\\contracts")), QStringList{u"Lease"_s});
    QVERIFY(tree.moveNode(tree.indexOfKey(QStringLiteral("k2")), tree.indexOfKey(QStringLiteral("k3"))));
    QCOMPARE(aliasesFound(QStringLiteral("music\\contracts")), QStringList{u"Lease"_s});
    QCOMPARE(m_fixture->session.search().categoryPathOf(QStringLiteral("k2")),
             QStringLiteral("Music\\Contracts"));
}

void tst_SearchIndex::readsAgainAFileReplaced()
{
    QCOMPARE(aliasesFound(QStringLiteral("song")), QStringList{u"Song"_s});
    // A file put in place by rename tells no rows: the load says so.
    const QString working = m_fixture->session.ConnString();
    // The copy lies beside the working file because rename() works only within one file system.
    const QString other = working + QStringLiteral(".other");
    QVERIFY(QFile::copy(DataFiles::templateSource(m_fixture->ctx.ProgramFolder), other));
    // QFile::copy() hands on the permissions of its source, so write access is set in case the
    // template is read-only.
    QVERIFY(QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner));
    {
        Result<CatalogDatabase> catalog = CatalogDatabase::open(other, CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog);
        // The new item has "song" in its path, so the same search finds something in both files
        // and the alias tells which one was read.
        QVERIFY(catalog.value().insertItem(item("k1", "9#k1", "Replacement", "/x/song")));
    }
    // std::rename() replaces an existing target on POSIX systems, whereas QFile::rename() refuses
    // to.
    QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(working).constData()) == 0);
    m_fixture->session.search().catalogReplaced();
    QCOMPARE(aliasesFound(QStringLiteral("song")), QStringList{u"Replacement"_s});
}

void tst_SearchIndex::stoppedRefreshGoesOn()
{
    {
        CatalogDatabase catalog = m_fixture->open();
        // Declared after the catalog and therefore destroyed before it, so the batch ends while
        // its connection is still there.
        CatalogBatch batch(catalog);
        // There must be rows enough for the callback below to be asked twice with some left over.
        // The ids run from 100#k3 to 10099#k3, clear of the five from init().
        for (int n = 0; n < 10000; ++n)
            QVERIFY(catalog.insertItem(
                item("k3", QByteArray::number(100 + n).append("#k3").constData(), "Bulk", "/bulk/file")));
    }
    SearchIndex& index = m_fixture->session.search();
    int steps = 0;
    // The callback says yes once and no the second time. Being stopped is no failure: refresh()
    // still succeeds, and isCurrent() tells that rows are missing.
    QVERIFY(index.refresh([&](qint64) { return ++steps < 2; }));
    QVERIFY(!index.isCurrent());
    {
        // A row the stopped read had already passed changes meanwhile.
        CatalogDatabase catalog = m_fixture->open();
        QVERIFY(catalog.setAlias(QStringLiteral("1#k1"), QStringLiteral("Changed meanwhile")));
    }
    // The exact count shows that going on neither skips rows nor takes them twice.
    QCOMPARE(aliasesFound(QStringLiteral("bulk")).size(), 10000);
    QCOMPARE(aliasesFound(QStringLiteral("meanwhile")), QStringList{u"Changed meanwhile"_s});
    QVERIFY(index.isCurrent());
}

void tst_SearchIndex::typingOnNarrowsTheLastResults()
{
    QCOMPARE(aliasesFound(QStringLiteral("co")), (QStringList{u"Copyright notice"_s, u"Lease"_s}));
    QCOMPARE(aliasesFound(QStringLiteral("cop")), (QStringList{u"Copyright notice"_s, u"Lease"_s}));
    // A second word narrows as well: both items have "cop", but "page" is only in the comment of
    // Lease.
    QCOMPARE(aliasesFound(QStringLiteral("cop page")), QStringList{u"Lease"_s});
    // Fewer letters find more again.
    QCOMPARE(aliasesFound(QStringLiteral("o")).size(), 5);
    QCOMPARE(aliasesFound(QStringLiteral("song")), QStringList{u"Song"_s});
    {
        // A change between two keystrokes: the next one looks at the whole catalog again.
        CatalogDatabase catalog = m_fixture->open();
        // The last result held Song alone, which has no "songb". Narrowing that result would miss
        // the new item.
        QVERIFY(catalog.insertItem(item("k1", "8#k1", "Songbook", "/srv/songbook.pdf")));
    }
    QCOMPARE(aliasesFound(QStringLiteral("songb")), QStringList{u"Songbook"_s});
}

void tst_SearchIndex::pathsWithoutSlashes()
{
    {
        CatalogDatabase catalog = m_fixture->open();
        QVERIFY(catalog.clearItems());
        // With no slash to split at, item() stores the whole path as the file name.
        QVERIFY(catalog.insertItem(item("k1", "1#k1", "Windows", "C:\\Docs\\report.doc")));
        QVERIFY(catalog.insertItem(item("k1", "2#k1", "Nowhere", "")));
    }
    QCOMPARE(aliasesFound(QStringLiteral("docs\\report")), QStringList{u"Windows"_s});
    // Both are found by their category, even the one whose path is empty.
    QCOMPARE(aliasesFound(QStringLiteral("legal")), (QStringList{u"Windows"_s, u"Nowhere"_s}));
    QCOMPARE(aliasesFound(QStringLiteral("x/y")), QStringList{});
}

void tst_SearchIndex::aLongCommandKeepsItsTurnsOfTheEventLoop()
{
    CatalogSession& session = m_fixture->session;
    SearchIndex& index = session.search();
    session.holdCommands();
    QVERIFY(!index.prepare());
    // The wait runs the event loop, so a read that ignored the held commands would have had time
    // to fill the table.
    QTest::qWait(50);
    QVERIFY(index.isBuilding());
    QCOMPARE(index.table().size(), 0);
    session.releaseCommands();
    QTRY_VERIFY(!index.isBuilding());
    QCOMPARE(index.table().size(), 5);
}

void tst_SearchIndex::aLoadedSlotIsSearched()
{
    QCOMPARE(aliasesFound(QStringLiteral("song")), QStringList{u"Song"_s});
    // A slot of other items, loaded as the Load dialog loads it.
    AppContext& ctx = m_fixture->ctx;
    ctx.DataPath = m_fixture->dir.path() + QDir::separator();
    const QString templateFile = DataFiles::templateSource(ctx.ProgramFolder);
    QVERIFY(QFile::copy(templateFile, DataFiles::templateCopy(ctx.DataPath)));
    const QString slot = DataFiles::slotFile(ctx.DataPath, 0);
    QVERIFY(QFile::copy(templateFile, slot));
    QVERIFY(QFile::setPermissions(slot, QFile::ReadOwner | QFile::WriteOwner));
    {
        Result<CatalogDatabase> catalog = CatalogDatabase::open(slot, CatalogDatabase::Durability::Durable);
        QVERIFY(catalog);
        // The slot brings a category of its own, and the last search shows that the paths come
        // from the loaded tree as well.
        QVERIFY(catalog.value().appendTreeRow(u"0_"_s, u"s1"_s, u"Saved"_s));
        QVERIFY(catalog.value().insertItem(item("s1", "1#s1", "Songs of the slot", "/slot/songs.txt")));
    }
    // Nothing here calls catalogReplaced(), unlike in readsAgainAFileReplaced(): the load has to
    // tell the index itself.
    QVERIFY(TreeStore(ctx, m_fixture->session).LoadData(QFileInfo(slot).fileName()));
    QCOMPARE(aliasesFound(QStringLiteral("song")), QStringList{u"Songs of the slot"_s});
    QCOMPARE(aliasesFound(QStringLiteral("saved")), QStringList{u"Songs of the slot"_s});
}

void tst_SearchIndex::aStoppedReadOfChangedRowsGoesOn()
{
    SearchIndex& index = m_fixture->session.search();
    // The index is current from here on, so the rows added next are read as changes and not as
    // part of a first read.
    QVERIFY(index.refresh());
    {
        CatalogDatabase catalog = m_fixture->open();
        CatalogBatch batch(catalog);
        for (int n = 0; n < 10000; ++n)
            QVERIFY(catalog.insertItem(
                item("k3", QByteArray::number(100 + n).append("#k3").constData(), "Bulk", "/bulk/file")));
    }
    int steps = 0;
    QVERIFY(index.refresh([&](qint64) { return ++steps < 2; }));
    QVERIFY(!index.isCurrent());
    {
        // One row the stopped read passed and one it did not reach go meanwhile.
        CatalogDatabase catalog = m_fixture->open();
        // 101#k3 was the second row inserted and 10099#k3 the last, which leaves 10000 - 2 = 9998.
        QVERIFY(catalog.deleteItem(QStringLiteral("101#k3")));
        QVERIFY(catalog.deleteItem(QStringLiteral("10099#k3")));
    }
    QCOMPARE(aliasesFound(QStringLiteral("bulk")).size(), 9998);
    QVERIFY(index.isCurrent());
}

void tst_SearchIndex::manyChangesAreReadInParts()
{
    SearchIndex& index = m_fixture->session.search();
    QVERIFY(!index.prepare());
    // Attached before the event loop turns, so the end of the build cannot slip past it.
    QSignalSpy changed(&index, &SearchIndex::changed);
    QTRY_VERIFY(!index.isBuilding());
    QVERIFY(!changed.isEmpty());
    // There is a description to ask for only when there is a failure, hence the test inside the
    // message.
    QVERIFY2(!index.buildFailure(),
             qPrintable(index.buildFailure() ? index.buildFailure()->description() : QString()));
    QVERIFY(index.prepare());
    {
        CatalogDatabase catalog = m_fixture->open();
        CatalogBatch batch(catalog);
        for (int n = 0; n < 30000; ++n)
            QVERIFY(catalog.insertItem(
                item("k3", QByteArray::number(100 + n).append("#k3").constData(), "Bulk", "/bulk/file")));
    }
    // An import's worth of rows: read with the whole table, in parts while the window goes on.
    QVERIFY(!index.prepare());
    QVERIFY(index.isBuilding());
    // Without this the signals of the first build would satisfy the check after the second.
    changed.clear();
    QTRY_VERIFY_WITH_TIMEOUT(!index.isBuilding(), 20000);
    QVERIFY(!changed.isEmpty());
    QVERIFY(index.prepare());
    QCOMPARE(aliasesFound(QStringLiteral("bulk")).size(), 30000);
    // An item from before the import is still found, so reading the table again lost nothing.
    QCOMPARE(aliasesFound(QStringLiteral("legal\\old")), QStringList{u"Lease"_s});
}

// The waiting tests need the event loop of a QCoreApplication, but no window.
QTEST_GUILESS_MAIN(tst_SearchIndex)
#include "tst_SearchIndex.moc"
