/*
 * Checks the import of a folder tree, in which folders become categories and their files become
 * items, using real files and a real catalog. A test builds folders under root(), queues the
 * random numbers for the keys and the message box answers, and starts the walk with
 * AddDirectory(), which asks for the folder, or importFolder(), which is given it. collection()
 * then puts the session's category tree and the catalog's rows into lines that can be compared.
 * For the failure cases verifyEveryCategoryHoldsItsFolder() compares the catalog with the folders
 * on disk. The walk adds all sub-folders of a folder before it goes below the first of them, and
 * the expected orders rest on that.
 */
#include "CatalogFixture.h"
#include "FakeBusy.h"
#include "ForkedChild.h"
#include "HeldChanges.h"
#include "SmallCatalogDisk.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/FolderImport.h"
#include "items/ItemRecords.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryKeys.h"
#include "tree/WorkingTreeWriter.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillnest;

// Each case gets a working catalog copied from the template, a session on it, the fake desktop and a folder
// tree to import, built fresh in init().
class TestFolderImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::CatalogFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_files;
    // These pointers lead into m_fixture and are good from init() until cleanup().
    test::FakePlatform* m_fakes = nullptr;
    AppContext* m_ctx = nullptr;
    CatalogSession* m_session = nullptr;
    // The next number scriptKeys() will queue. It grows from call to call so that the categories
    // of one test get different keys.
    double m_nextRandom = 0.1;

    // The imported folder lies one level below the temporary one, which leaves room beside it for
    // things the walk must not reach.
    QString root() const { return m_files->path() + QStringLiteral("/root"); }

    // A new category draws two random numbers for its key, so one pair is queued per category: 0.1
    // twice, then 0.101 twice, and so on. The count is the number of categories the walk starts
    // on, including those it takes back later.
    void scriptKeys(int count)
    {
        for (int n = 0; n < count; ++n) {
            m_fakes->random.expect({m_nextRandom, m_nextRandom});
            m_nextRandom += 0.001;
        }
    }

    // Parent folders are made as needed. A QVERIFY that fails here leaves just this helper: the
    // test is marked as failed but runs on.
    void makeFolder(const QString& relative) { QVERIFY(QDir().mkpath(root() + u'/' + relative)); }
    void makeFile(const QString& relative) { test::writeBytes(root() + u'/' + relative, relative.toUtf8()); }

    // Reads through a handle of its own, so the checks see what is stored in the file and not what
    // the session remembers. A catalog that does not open gives an empty list, which then shows up
    // as missing items.
    QList<ItemRecord> itemsOf(const QString& key)
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_session->ConnString(), CatalogDatabase::Durability::Scratch);
        if (!catalog)
            return {};
        return catalog.value().itemsOfCategory(key).value();
    }

    // "name: file#number, ..." of every category in the order the categories were added.
    QStringList collection()
    {
        QStringList lines;
        const CategoryTreeModel& tree = m_session->tree();
        for (const QModelIndex& node : tree.nodesInCollectionOrder()) {
            QStringList files;
            const QString key = tree.keyOf(node);
            for (const ItemRecord& item : itemsOf(key)) {
                // The item numbered 1 for B.txt appears as "B.txt#1".
                files.append(item.Filename + u'#' +
                             QString::number(ItemRecords::itemNumberOf(item.FileIndex)));
                // The number alone would hide a wrong key behind it. The identifier is rebuilt
                // from number and key, and one that differs adds an extra entry, so the comparison
                // of the line fails.
                if (item.FileIndex != QString::number(ItemRecords::itemNumberOf(item.FileIndex)) + u'#' + key)
                    files.append(QStringLiteral("<bad identifier %1>").arg(item.FileIndex));
            }
            // A top-level category has no parent and is written with "-" in its place.
            const QString parent = node.parent().isValid() ? tree.textOf(node.parent()) : QStringLiteral("-");
            lines.append(parent + QStringLiteral(" > ") + tree.textOf(node) + QStringLiteral(": ") +
                         files.join(QStringLiteral(", ")));
        }
        return lines;
    }

    // The folder a category of the import stands for, from the names of the categories above it.
    QString folderOf(const QModelIndex& node) const
    {
        QStringList names;
        // The climb stops below the top-level category, because that one stands for the chosen
        // folder and root() already gives its full path. For ddd the names are sub1, sub1a and
        // ddd. This holds just for an import that was placed at the top level.
        for (QModelIndex at = node; at.parent().isValid(); at = at.parent())
            names.prepend(m_session->tree().textOf(at));
        names.prepend(root());
        return names.join(u'/');
    }

    // What a failure must leave: each category holds exactly its folder's files, or stands for a folder
    // that could not be read, and the catalog holds no row outside them.
    void verifyEveryCategoryHoldsItsFolder(const QStringList& unread = {})
    {
        // Sums the rows found through the categories. At the end it must equal the number of rows
        // in the whole catalog; a larger number there means that items were left behind without
        // their category.
        qint64 rows = 0;
        for (const QModelIndex& node : m_session->tree().nodesInCollectionOrder()) {
            const QString folder = folderOf(node);
            QStringList held;
            for (const ItemRecord& item : itemsOf(m_session->tree().keyOf(node)))
                held.append(item.LocalFile);
            rows += held.size();
            QStringList files;
            // For a folder that could not be read the expected list stays empty, so its category
            // must hold nothing, whatever the folder contains.
            if (!unread.contains(folder)) {
                // This listing leaves out hidden files, as the import does.
                for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
                    files.append(folder + u'/' + name);
            }
            // Both sides are sorted because the import numbers files in an order of its own; here
            // just the set of files matters.
            held.sort();
            files.sort();
            QVERIFY2(held == files, qPrintable(folder));
        }
        QCOMPARE(qint64(test::catalogIds(m_session->ConnString()).size()), rows);
    }

    // Three levels below the chosen folder, with names that sort differently by case.
    void buildTree()
    {
        makeFolder(QStringLiteral("sub1/sub1a/ddd"));
        makeFolder(QStringLiteral("Sub2"));
        makeFile(QStringLiteral("B.txt"));
        makeFile(QStringLiteral("a.txt"));
        // Hidden files and folders stay out of the import, and so does what lies below a hidden
        // folder.
        makeFile(QStringLiteral(".hidden"));
        makeFolder(QStringLiteral(".hiddenFolder"));
        makeFile(QStringLiteral(".hiddenFolder/never.txt"));
        makeFile(QStringLiteral("sub1/x.md"));
        // These two names differ just by case, so the tree needs a file system that tells them
        // apart.
        makeFile(QStringLiteral("sub1/X.md"));
        makeFile(QStringLiteral("sub1/sub1a/deep.txt"));
        makeFile(QStringLiteral("sub1/sub1a/ddd/z"));
        makeFile(QStringLiteral("Sub2/y.tar.gz"));
        // Both sibling folders have sub-folders: the walk finishes the first branch before the second.
        makeFolder(QStringLiteral("Sub2/s2a"));
        makeFile(QStringLiteral("Sub2/s2a/w.txt"));
        // A link back up the tree, a link to a folder outside it, a link to a file, a dangling link and a
        // pipe.
        QVERIFY(QFile::link(root(), root() + QStringLiteral("/sub1/up")));
        // This folder lies beside root() and can be reached just through the link "elsewhere".
        // Links to folders get no category, which also keeps "sub1/up" from leading the walk round
        // in a circle.
        const QString outside = m_files->path() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/farther")));
        test::writeBytes(outside + QStringLiteral("/far.txt"), "far");
        test::writeBytes(outside + QStringLiteral("/farther/farthest.txt"), "farthest");
        QVERIFY(QFile::link(outside, root() + QStringLiteral("/elsewhere")));
        // A link to a file does count as a file and is expected as "filelink#2".
        QVERIFY(QFile::link(root() + QStringLiteral("/a.txt"), root() + QStringLiteral("/filelink")));
        QVERIFY(QFile::link(root() + QStringLiteral("/gone"), root() + QStringLiteral("/dangling")));
        // A pipe is neither a folder nor a regular file, so it must not become an item.
        QCOMPARE(mkfifo(QFile::encodeName(root() + QStringLiteral("/pipe")).constData(), 0600), 0);
    }

    // The chosen folder numbers its items from 0, the folders below it from 1. Names are ordered
    // without regard to case, so a.txt comes before B.txt and sub1 before Sub2; X.md precedes x.md
    // where just the case differs. The lines stand in the order the categories are added, so Sub2
    // comes before sub1a.
    const QStringList kExpectedTree{
        QStringLiteral("- > root: a.txt#0, B.txt#1, filelink#2"),
        QStringLiteral("root > sub1: X.md#1, x.md#2"),
        QStringLiteral("root > Sub2: y.tar.gz#1"),
        QStringLiteral("sub1 > sub1a: deep.txt#1"),
        QStringLiteral("sub1a > ddd: z#1"),
        QStringLiteral("Sub2 > s2a: w.txt#1"),
    };

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        QVERIFY(m_fixture->dir.isValid());
        m_fakes = &m_fixture->fakes;
        m_ctx = &m_fixture->ctx;
        m_session = &m_fixture->session;
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(m_files->isValid());
        QVERIFY(QDir().mkpath(root()));
        // One test object runs all the slots, so the number has to be set back here for each test
        // to begin with the same keys.
        m_nextRandom = 0.1;
    }

    void cleanup()
    {
        m_files.reset();
        m_fixture.reset();
    }

    void threeLevelsInTheWalksOrder()
    {
        buildTree();
        // One pair for each of the six folders, the chosen one included.
        scriptKeys(6);
        m_fakes->folderChooser.expect(root());
        m_fakes->messageBox.expect(MessageBox::Ok);
        // The walk writes its progress into this panel and has to put the earlier text back at the
        // end.
        m_session->panels().setText(StatusPanels::CategoryPath, QStringLiteral("Category : before"));
        m_session->setDataSaved(true);
        QStringList panelDuringWalk;
        // The fake calls this each time the walk lets events run, which is when a user would see
        // the panel. Each call notes the text shown at that moment.
        m_fakes->busy.onProcessEvents(
            [&] { panelDuringWalk.append(m_session->panels().text(StatusPanels::CategoryPath)); });
        // Set up before the import so that it catches the commands being held at the start as well
        // as released at the end.
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);

        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).AddDirectory(QModelIndex());

        QCOMPARE(collection(), kExpectedTree);
        QCOMPARE(outcome.categories, 6);
        // The items per folder, in the expected order, are 3 + 2 + 1 + 1 + 1 + 1 = 9.
        QCOMPARE(outcome.items, qint64(9));
        QVERIFY(!outcome.canceled);
        // The categories' rows went in before the answer, whose box lets no event loop turn here.
        QVERIFY(!m_session->treeWriter().isPending());
        QCOMPARE(test::heldChanges(holds), (QList<bool>{true, false}));
        // Five texts for six categories: the chosen folder itself is not announced. Both
        // first-level folders come first, then everything below sub1, then what is below Sub2.
        QCOMPARE(panelDuringWalk,
                 (QStringList{QStringLiteral("Add Node -> ") + root() + QStringLiteral("/sub1"),
                              QStringLiteral("Add Node -> ") + root() + QStringLiteral("/Sub2"),
                              QStringLiteral("Add Node -> ") + root() + QStringLiteral("/sub1/sub1a"),
                              QStringLiteral("Add Node -> ") + root() + QStringLiteral("/sub1/sub1a/ddd"),
                              QStringLiteral("Add Node -> ") + root() + QStringLiteral("/Sub2/s2a")}));
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryPath), QStringLiteral("Category : before"));
        QVERIFY(!m_session->DataSaved());
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("Operation Finished!"));
        QCOMPARE(m_fakes->messageBox.last().style, 64);
        QCOMPARE(m_fakes->messageBox.last().title, m_ctx->ProductName);
        QCOMPARE(m_fakes->busy.waitDepth(), 0);
        QVERIFY(!m_fakes->busy.isRunning());

        // Every field of one item of the chosen folder and one below it.
        const QList<ItemRecord> top = itemsOf(outcome.key);
        // Position 1 holds number 1 because this folder counts from 0. The insert time is taken
        // from the row itself, so this comparison cannot check it; the next line does.
        QCOMPARE(top.at(1), (ItemRecord{outcome.key, QStringLiteral("1#") + outcome.key, QStringLiteral("B"),
                                        QStringLiteral("B.txt"), root() + QStringLiteral("/B.txt"),
                                        top.at(1).InsertTime, QString()}));
        QVERIFY(!top.at(1).InsertTime.isEmpty());
        // Row 1 below the chosen folder is Sub2, since sub1 was added first.
        const QModelIndex sub2 = m_session->tree().index(1, 0, m_session->tree().indexOfKey(outcome.key));
        const QList<ItemRecord> below = itemsOf(m_session->tree().keyOf(sub2));
        QCOMPARE(below.size(), 1);
        // Just the last extension is cut off: "y.tar.gz" becomes "y.tar".
        QCOMPARE(below.at(0).DefineName, QStringLiteral("y.tar"));
        QCOMPARE(below.at(0).LocalFile, root() + QStringLiteral("/Sub2/y.tar.gz"));
    }

    void placeOfTheNewCategory_data()
    {
        QTest::addColumn<bool>("current");
        QTest::newRow("a category is current") << true;
        QTest::newRow("no category is current") << false;
    }

    // The same index is passed in both cases. Whether the new category goes below it is decided by
    // the CategoryKey panel: with a key there it becomes a child of the index, with an empty panel
    // it goes to the top level.
    void placeOfTheNewCategory()
    {
        QFETCH(bool, current);
        CategoryTreeModel& tree = m_session->tree();
        const QModelIndex a =
            tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("A"), QStringLiteral("a"));
        // Gives "a" a child, so that a new category placed below it must come after an existing
        // one.
        QVERIFY(tree.appendNode(QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("a1")).isValid());
        m_session->panels().setText(StatusPanels::CategoryKey, current ? QStringLiteral("A") : QString());
        scriptKeys(1);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), a);
        const QModelIndex added = tree.indexOfKey(outcome.key);
        QVERIFY(added.isValid());
        QCOMPARE(tree.textOf(added), QStringLiteral("root"));
        QCOMPARE(added.parent(), current ? a : QModelIndex());
        // The row is 1 either way, for different reasons: below "a" it follows "a1", and at the
        // top level it follows "a" itself.
        QCOMPARE(added.row(), current ? 1 : 1);
        QCOMPARE(itemsOf(outcome.key).size(), 0);
    }

    void cancelledChoiceAddsNothing()
    {
        // An empty path is how the folder chooser reports a cancel.
        m_fakes->folderChooser.expect(QString());
        m_session->setDataSaved(true);
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).AddDirectory(QModelIndex());
        QVERIFY(outcome.key.isEmpty());
        QCOMPARE(m_session->tree().nodeCount(), 0);
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
        // The commands are held just once a folder has been chosen, so a cancelled choice sends no
        // signal.
        QVERIFY(holds.isEmpty());
        // The flag is cleared although nothing was added, as with a cancelled file import.
        QVERIFY(!m_session->DataSaved());
    }

    // Seven sub-folders vanish while the first one's category is being added: they are said once at the
    // end, the first few by name, and each keeps its category, empty, where its folder was listed.
    void vanishedFoldersDoNotStopTheWalk()
    {
        makeFolder(QStringLiteral("a/deeper"));
        makeFile(QStringLiteral("a/deeper/kept.txt"));
        QStringList vanishing;
        for (int n = 0; n < 7; ++n) {
            makeFolder(QStringLiteral("b%1").arg(n));
            vanishing.append(root() + QStringLiteral("/b%1").arg(n));
        }
        makeFolder(QStringLiteral("c"));
        makeFile(QStringLiteral("c/also.txt"));
        // The chosen folder, a, deeper, c and the seven vanishing ones make 11. The vanished
        // folders still need keys, because they were listed before they were removed.
        scriptKeys(11);
        bool removed = false;
        m_fakes->busy.onProcessEvents([&] {
            // The removal stands to the left of the "or", so it runs for every folder even after
            // the flag has become true. The flag shows later that the folders really were removed
            // during the walk.
            for (const QString& folder : std::as_const(vanishing))
                removed = QDir(folder).removeRecursively() || removed;
        });
        // Two answers are needed: one for the report of the unread folders and one for the closing
        // message.
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        QVERIFY(removed);
        QStringList expected{QStringLiteral("- > root: "), QStringLiteral("root > a: ")};
        for (int n = 0; n < 7; ++n)
            expected.append(QStringLiteral("root > b%1: ").arg(n));
        // "deeper" comes last because the walk adds all sub-folders of root before it goes below
        // a.
        expected << QStringLiteral("root > c: also.txt#1") << QStringLiteral("a > deeper: kept.txt#1");
        QCOMPARE(collection(), expected);
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        // The message counts all seven folders but names five; the outcome below lists them all.
        QCOMPARE(m_fakes->messageBox.shown().at(0).text,
                 QStringLiteral("7 folder(s) could not be read (File not found), and their categories are "
                                "empty. The first of them:\n") +
                     vanishing.mid(0, 5).join(u'\n'));
        QCOMPARE(m_fakes->messageBox.shown().at(0).style, int(MessageBox::Exclamation));
        QCOMPARE(m_fakes->messageBox.shown().at(1).text, QStringLiteral("Operation Finished!"));
        QCOMPARE(outcome.categories, 11);
        QCOMPARE(outcome.unread, vanishing);
    }

    // A sub-folder the user may not read keeps its category, empty, and is named once at the end. Root reads
    // every folder, so the walk runs in a child that has given up root.
    void anUnreadableFolderKeepsAnEmptyCategory()
    {
        for (const QString& folder :
             {QStringLiteral("open"), QStringLiteral("locked"), QStringLiteral("next")})
            makeFolder(folder);
        makeFile(QStringLiteral("open/seen.txt"));
        makeFile(QStringLiteral("locked/secret.txt"));
        makeFile(QStringLiteral("next/also.txt"));
        const QString locked = root() + QStringLiteral("/locked");
        // After the change of user the child is neither owner nor group of these files, so it
        // depends on the rights given to others.
        const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                              QFile::WriteOther | QFile::ExeOther;
        // The child must be able to pass through the temporary folders, which are private to their
        // owner when created. The catalog's folder needs write rights too, since SQLite puts its
        // journal beside the database.
        for (const QString& path : {m_files->path(), root(), root() + QStringLiteral("/open"),
                                    root() + QStringLiteral("/next"), m_fixture->dir.path()})
            QVERIFY(QFile::setPermissions(path, everyone));
        QVERIFY(QFile::setPermissions(m_session->ConnString(), everyone));
        // Takes away all rights. The parent folder can still be listed, so the walk sees "locked"
        // but cannot look inside.
        QVERIFY(QFile::setPermissions(locked, {}));
        // Gives the rights back however the test ends, so that the temporary folder can be
        // removed.
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(locked, everyone); });
        // The child answers; these are its copies.
        scriptKeys(4);
        // The child uses up its own copies of the queued numbers and answers, and those in this
        // process stay unused. They have to be allowed as leftovers here.
        m_fakes->random.allowLeftovers();
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.allowLeftovers();

        // A check that fails in the child would not reach the parent's test result, so the child
        // reports by its return value: 1 for the outcome, 2 for the categories and items, 3 for
        // the messages, 90 if it could not give up root.
        const int result = test::ForkedChild::run([&]() -> int {
            constexpr uid_t kNobody = 65534;
            // The group has to be changed first: once the user is no longer root, the process may
            // not change its group. Without root there is nothing to give up, and the walk runs as
            // it is.
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                return 90;
            const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
            if (outcome.unread != QStringList{locked} || outcome.categories != 4)
                return 1;
            if (collection() != QStringList{QStringLiteral("- > root: "), QStringLiteral("root > locked: "),
                                            QStringLiteral("root > next: also.txt#1"),
                                            QStringLiteral("root > open: seen.txt#1")})
                return 2;
            const auto& shown = m_fakes->messageBox.shown();
            if (shown.size() != 2 ||
                shown.at(0).text !=
                    QStringLiteral("1 folder(s) could not be read (Permission denied), and their "
                                   "categories are empty. The first of them:\n") +
                        locked ||
                shown.at(1).text != QStringLiteral("Operation Finished!"))
                return 3;
            return 0;
        });
        if (result == -1000 || result == 90)
            QSKIP("no child without root's rights can be made here");
        QCOMPARE(result, 0);
    }

    // The data folder fills up half-way: the walk goes on to its end, and every category it leaves holds
    // all of its folder's files.
    void aFullDiskLeavesEveryCategoryWhole()
    {
        test::SmallCatalogDisk disk(m_fixture->dir.filePath(QStringLiteral("disk")), *m_session);
        if (!disk.isMounted())
            QSKIP("a small tmpfs cannot be mounted here (needs root)");
        // Three folders of two sub-folders each, with long file names: more than the disk holds.
        const QString longName(120, u'n');
        // Counts just the long-named files, 3 x 2 x 700 = 4200. The three short ones directly in
        // A, B and C are left out.
        int files = 0;
        for (const QString& top : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
            makeFolder(top);
            makeFile(top + u'/' + top + QStringLiteral(".txt"));
            for (const QString& sub : {QStringLiteral("1"), QStringLiteral("2")}) {
                const QString folder = top + u'/' + top + sub;
                makeFolder(folder);
                for (int n = 0; n < 700; ++n, ++files)
                    makeFile(folder + u'/' + longName + QString::number(n));
            }
        }
        // The chosen folder, three folders and six sub-folders make ten. A folder whose files do
        // not fit has still drawn its numbers.
        scriptKeys(10);
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});

        verifyEveryCategoryHoldsItsFolder();
        const qint64 stored = test::catalogIds(m_session->ConnString()).size();
        // The outcome must count rows that stayed in the catalog, not rows that were tried and
        // then taken back with their folder.
        QCOMPARE(outcome.items, stored);
        // Shows that the disk did fill up part of the way; otherwise the test would pass without
        // meeting the failure.
        QVERIFY2(stored > 0 && stored < files, qPrintable(QString::number(stored)));
        // The category index, built after the rows, is there: the lists of the categories need it.
        QCOMPARE(test::numberFrom(m_session->ConnString(), "SELECT count(*) FROM sqlite_master WHERE "
                                                           "name = 'FTable_TreeviewNode'"),
                 1);
        // A category removed because its files did not fit must not be counted either.
        QCOMPARE(outcome.categories, m_session->tree().nodeCount());
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        const QString told = m_fakes->messageBox.shown().at(0).text;
        QVERIFY2(told.startsWith(
                     QStringLiteral("The items could not be written into %1: ").arg(m_session->ConnString())),
                 qPrintable(told));
        // The space in front of the number matters: with 40 rows stored, "140 file(s)" would
        // otherwise match as well.
        QVERIFY2(told.contains(QStringLiteral(" %1 file(s) went in, ").arg(stored)), qPrintable(told));
        // Just the beginning of the folder's path is compared, because the place where the disk
        // runs full is not fixed.
        QVERIFY2(told.contains(QStringLiteral(" folder(s) were left out, the first of them:\n") + root()),
                 qPrintable(told));
        QCOMPARE(m_fakes->messageBox.shown().at(0).style, int(MessageBox::Exclamation));
        QCOMPARE(m_fakes->messageBox.shown().at(1).text, QStringLiteral("Operation Finished!"));
    }

    // Into an empty catalog the category index is built after the rows; one the catalog refuses (here a
    // table holds its name) is said, naming the catalog, and the items stay.
    void aCategoryIndexThatCannotBeWrittenIsTold()
    {
        // In SQLite a table and an index cannot share a name, so building the index fails while
        // inserting rows still works.
        QVERIFY(test::runSql(m_session->ConnString(), "DROP INDEX FTable_TreeviewNode; "
                                                      "CREATE TABLE FTable_TreeviewNode (x)"));
        makeFile(QStringLiteral("a.txt"));
        makeFile(QStringLiteral("b.txt"));
        scriptKeys(1);
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        // The index comes after the rows, so its failure must not undo the items already stored.
        QCOMPARE(outcome.items, 2);
        QCOMPARE(test::catalogIds(m_session->ConnString()).size(), 2);
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        const QString told = m_fakes->messageBox.shown().at(0).text;
        QVERIFY2(told.startsWith(QStringLiteral("The category index could not be written into %1: ")
                                     .arg(m_session->ConnString())),
                 qPrintable(told));
        QCOMPARE(m_fakes->messageBox.shown().at(0).style, int(MessageBox::Exclamation));
        QCOMPARE(m_fakes->messageBox.shown().at(1).text, QStringLiteral("Operation Finished!"));
    }

    // A folder whose item is refused loses its category, and its run ends there: no later sibling, nothing
    // below the siblings before it. The walk goes on with the next folders and finishes.
    void aRefusedItemEndsItsRunAndTheWalkGoesOn()
    {
        makeFolder(QStringLiteral("a/a1/deep"));
        makeFile(QStringLiteral("a/a1/one.txt"));
        makeFile(QStringLiteral("a/a1/deep/below.txt"));
        makeFolder(QStringLiteral("a/a2"));
        makeFolder(QStringLiteral("a/a3"));
        makeFile(QStringLiteral("a/a2/fine.txt"));
        makeFile(QStringLiteral("a/a2/refused.txt"));
        makeFile(QStringLiteral("a/a3/never.txt"));
        makeFolder(QStringLiteral("b/b1"));
        makeFile(QStringLiteral("b/b1/two.txt"));
        // Refuses just the item whose path ends in "/refused.txt". In a/a2 the file fine.txt comes
        // before it and must be taken back with the folder.
        QVERIFY(test::refuseInsertInCatalog(m_session->ConnString(), "%/refused.txt"));
        // Keys are drawn for root, a, b, a1, a2 and b1. The category of a2 is removed again, and
        // a3 and deep are not started.
        scriptKeys(6);
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        QCOMPARE(collection(), (QStringList{QStringLiteral("- > root: "), QStringLiteral("root > a: "),
                                            QStringLiteral("root > b: "), QStringLiteral("a > a1: one.txt#1"),
                                            QStringLiteral("b > b1: two.txt#1")}));
        verifyEveryCategoryHoldsItsFolder();
        // These are root, a, b, a1 and b1; the two items are one.txt and two.txt.
        QCOMPARE(outcome.categories, 5);
        QCOMPARE(outcome.items, qint64(2));
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        const QString told = m_fakes->messageBox.shown().at(0).text;
        QVERIFY2(told.startsWith(QStringLiteral("The items could not be written into %1: refused (")
                                     .arg(m_session->ConnString())),
                 qPrintable(told));
        // The four files that stayed out are fine.txt, refused.txt, never.txt and below.txt. The
        // folder that failed is named first, then its later sibling, then the folder below the
        // earlier sibling a1.
        QVERIFY2(
            told.endsWith(QStringLiteral("). 2 file(s) went in, 4 did not. 3 folder(s) were left out, the "
                                         "first of them:\n") +
                          root() + QStringLiteral("/a/a2\n") + root() + QStringLiteral("/a/a3\n") + root() +
                          QStringLiteral("/a/a1/deep")),
            qPrintable(told));
        QCOMPARE(m_fakes->messageBox.shown().at(1).text, QStringLiteral("Operation Finished!"));
    }

    void namesThatCannotBeStoredAreCounted()
    {
        makeFile(QStringLiteral("good.txt"));
        makeFolder(QStringLiteral("sub"));
        QList<QByteArray> badPaths;
        // The bytes 0xff, 0xfe and 0xfd do not occur in UTF-8. The names are put together as bytes
        // because a QString could not carry them unchanged.
        for (const char* bad : {"/bad\xff.txt", "/sub/also\xfe\xfd"})
            badPaths.append(QFile::encodeName(root()) + bad);
        // Qt cannot name these files, so its temporary folder could not remove them.
        const auto removeBad = qScopeGuard([&badPaths] {
            // The guard is set before the files are made, so it also cleans up if creating the
            // second one fails; removing a file that is not there does no harm.
            for (const QByteArray& path : badPaths)
                ::unlink(path.constData());
        });
        for (const QByteArray& path : badPaths) {
            // The file is created by the system call, which takes the bytes of the name as they
            // are.
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        scriptKeys(2);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        QCOMPARE(collection(),
                 (QStringList{QStringLiteral("- > root: good.txt#0"), QStringLiteral("root > sub: ")}));
        QCOMPARE(outcome.skipped, 2);
        // This is the last message shown, so no "Operation Finished!" follows it.
        QCOMPARE(m_fakes->messageBox.last().text,
                 QStringLiteral("2 file(s) were skipped: their names cannot be stored."));
    }

    void cancelKeepsWhatWasDone()
    {
        buildTree();
        // Just three categories are started before the cancel takes effect: the chosen folder,
        // sub1 and Sub2.
        scriptKeys(3);
        m_fakes->folderChooser.expect(root());
        m_fakes->busy.cancelAfterValues(2);
        m_session->setDataSaved(true);
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).AddDirectory(QModelIndex());
        QVERIFY(outcome.canceled);
        // The categories added before the cancel stay and keep all their items; what lies below
        // sub1 and Sub2 is missing.
        QCOMPARE(collection(), kExpectedTree.mid(0, 3));
        // A cancelled walk ends without a message, not even the closing one.
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
        QVERIFY(!m_session->DataSaved());
        QCOMPARE(test::heldChanges(holds), (QList<bool>{true, false}));
        QVERIFY(!m_fakes->busy.isRunning());
    }

    // The window hears from the walk only when its busy seam says it is time: a walk of many folders then
    // neither runs the window's events nor sets its status text and progress at every folder.
    void eventsAndProgressOnlyWhenDue()
    {
        // Stands in for a desktop on which the time for an update does not come during the walk;
        // everything else behaves as in FakeBusy.
        class NeverDue : public test::FakeBusy
        {
        public:
            bool eventsDue() override { return false; }
            bool progressDue() override { return false; }
        };
        NeverDue busy;
        // Replaces the fixture's fake for this test, so the calls have to be read from this object
        // and not from m_fakes.
        m_ctx->platform.busy = &busy;
        buildTree();
        scriptKeys(6);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QStringList texts;
        // Records each text as it is set, so a progress text that was overwritten at once would
        // still be found.
        connect(&m_session->panels(), &StatusPanels::textChanged, this,
                [&texts](int, const QString& text) { texts.append(text); });
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        QCOMPARE(collection(), kExpectedTree);
        QCOMPARE(outcome.items, qint64(9));
        QVERIFY2(!busy.calls().contains(QStringLiteral("processEvents")),
                 qPrintable(busy.calls().join(u',')));
        // One progress value is set in the whole walk although none is due, so that step does not
        // wait for progressDue().
        QCOMPARE(busy.calls().filter(QStringLiteral("setValue")), QStringList{QStringLiteral("setValue 2")});
        QCOMPARE(texts.filter(QStringLiteral("Add Node")), QStringList());
        QVERIFY(!busy.isRunning());
    }

    void identifiersTakenElsewhereAreSkipped()
    {
        makeFile(QStringLiteral("one"));
        makeFile(QStringLiteral("two"));
        // Queues the pair for the one category and moves m_nextRandom on by 0.001. Taking that
        // step off again below, with the same fake clock, gives the key the import is going to
        // make.
        scriptKeys(1);
        // The key the import will make, with an item moved elsewhere that holds its number 1.
        const QString key =
            CategoryKeys::keyOf(m_fakes->clock.now(), m_nextRandom - 0.001, m_nextRandom - 0.001);
        {
            // The block closes this handle before the import opens the catalog.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            // The item belongs to the category "Other" but carries an identifier made from the new
            // key. Looking just at the new category's own items would miss it.
            QVERIFY(catalog.value()
                        .insertItem(ItemRecord{QStringLiteral("Other"), QStringLiteral("1#") + key,
                                               QStringLiteral("o"), QStringLiteral("o"), QStringLiteral("/o"),
                                               QStringLiteral("t"), QString()})
                        .ok());
        }
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        QCOMPARE(outcome.key, key);
        // "one" takes number 0. Number 1 is in use elsewhere, so "two" moves on to 2 and nothing
        // is refused or overwritten.
        QCOMPARE(collection(), QStringList{QStringLiteral("- > root: one#0, two#2")});
    }
};

// Runs with a QCoreApplication and no GUI, which is enough because the desktop is faked.
QTEST_GUILESS_MAIN(TestFolderImport)
#include "tst_FolderImport.moc"
