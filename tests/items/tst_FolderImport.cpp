#include "CatalogFixture.h"
#include "HeldChanges.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/FolderImport.h"
#include "items/ItemRecords.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryKeys.h"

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
    test::FakePlatform* m_fakes = nullptr;
    AppContext* m_ctx = nullptr;
    CatalogSession* m_session = nullptr;
    double m_nextRandom = 0.1;

    QString root() const { return m_files->path() + QStringLiteral("/root"); }

    void scriptKeys(int count)
    {
        for (int n = 0; n < count; ++n) {
            m_fakes->random.expect({m_nextRandom, m_nextRandom});
            m_nextRandom += 0.001;
        }
    }

    void makeFolder(const QString& relative) { QVERIFY(QDir().mkpath(root() + u'/' + relative)); }
    void makeFile(const QString& relative) { test::writeBytes(root() + u'/' + relative, relative.toUtf8()); }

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
                files.append(item.Filename + u'#' +
                             QString::number(ItemRecords::itemNumberOf(item.FileIndex)));
                if (item.FileIndex != QString::number(ItemRecords::itemNumberOf(item.FileIndex)) + u'#' + key)
                    files.append(QStringLiteral("<bad identifier %1>").arg(item.FileIndex));
            }
            const QString parent = node.parent().isValid() ? tree.textOf(node.parent()) : QStringLiteral("-");
            lines.append(parent + QStringLiteral(" > ") + tree.textOf(node) + QStringLiteral(": ") +
                         files.join(QStringLiteral(", ")));
        }
        return lines;
    }

    // Three levels below the chosen folder, with names that sort differently by case.
    void buildTree()
    {
        makeFolder(QStringLiteral("sub1/sub1a/ddd"));
        makeFolder(QStringLiteral("Sub2"));
        makeFile(QStringLiteral("B.txt"));
        makeFile(QStringLiteral("a.txt"));
        makeFile(QStringLiteral(".hidden"));
        makeFolder(QStringLiteral(".hiddenFolder"));
        makeFile(QStringLiteral(".hiddenFolder/never.txt"));
        makeFile(QStringLiteral("sub1/x.md"));
        makeFile(QStringLiteral("sub1/X.md"));
        makeFile(QStringLiteral("sub1/sub1a/deep.txt"));
        makeFile(QStringLiteral("sub1/sub1a/ddd/z"));
        makeFile(QStringLiteral("Sub2/y.tar.gz"));
        // A link back up the tree, a link to a file, a dangling link and a pipe.
        QVERIFY(QFile::link(root(), root() + QStringLiteral("/sub1/up")));
        QVERIFY(QFile::link(root() + QStringLiteral("/a.txt"), root() + QStringLiteral("/filelink")));
        QVERIFY(QFile::link(root() + QStringLiteral("/gone"), root() + QStringLiteral("/dangling")));
        QCOMPARE(mkfifo(QFile::encodeName(root() + QStringLiteral("/pipe")).constData(), 0600), 0);
    }

    const QStringList kExpectedTree{
        QStringLiteral("- > root: a.txt#0, B.txt#1, filelink#2"),
        QStringLiteral("root > sub1: X.md#1, x.md#2"),
        QStringLiteral("root > Sub2: y.tar.gz#1"),
        QStringLiteral("sub1 > sub1a: deep.txt#1"),
        QStringLiteral("sub1a > ddd: z#1"),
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
        scriptKeys(5);
        m_fakes->folderChooser.expect(root());
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_session->panels().setText(StatusPanels::CategoryPath, QStringLiteral("Category : before"));
        m_session->setDataSaved(true);
        QStringList panelDuringWalk;
        m_fakes->busy.onProcessEvents(
            [&] { panelDuringWalk.append(m_session->panels().text(StatusPanels::CategoryPath)); });
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);

        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).AddDirectory(QModelIndex());

        QCOMPARE(collection(), kExpectedTree);
        QCOMPARE(outcome.categories, 5);
        QCOMPARE(outcome.items, qint64(8));
        QVERIFY(!outcome.canceled);
        QCOMPARE(test::heldChanges(holds), (QList<bool>{true, false}));
        QCOMPARE(panelDuringWalk,
                 (QStringList{QStringLiteral("Add Node -> ") + root() + QStringLiteral("/sub1"),
                              QStringLiteral("Add Node -> ") + root() + QStringLiteral("/Sub2"),
                              QStringLiteral("Add Node -> ") + root() + QStringLiteral("/sub1/sub1a"),
                              QStringLiteral("Add Node -> ") + root() + QStringLiteral("/sub1/sub1a/ddd")}));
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
        QCOMPARE(top.at(1), (ItemRecord{outcome.key, QStringLiteral("1#") + outcome.key, QStringLiteral("B"),
                                        QStringLiteral("B.txt"), root() + QStringLiteral("/B.txt"),
                                        top.at(1).InsertTime, QString()}));
        QVERIFY(!top.at(1).InsertTime.isEmpty());
        const QModelIndex sub2 = m_session->tree().index(1, 0, m_session->tree().indexOfKey(outcome.key));
        const QList<ItemRecord> below = itemsOf(m_session->tree().keyOf(sub2));
        QCOMPARE(below.size(), 1);
        QCOMPARE(below.at(0).DefineName, QStringLiteral("y.tar"));
        QCOMPARE(below.at(0).LocalFile, root() + QStringLiteral("/Sub2/y.tar.gz"));
    }

    void placeOfTheNewCategory_data()
    {
        QTest::addColumn<bool>("current");
        QTest::newRow("a category is current") << true;
        QTest::newRow("no category is current") << false;
    }

    void placeOfTheNewCategory()
    {
        QFETCH(bool, current);
        CategoryTreeModel& tree = m_session->tree();
        const QModelIndex a =
            tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("A"), QStringLiteral("a"));
        QVERIFY(tree.appendNode(QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("a1")).isValid());
        m_session->panels().setText(StatusPanels::CategoryKey, current ? QStringLiteral("A") : QString());
        scriptKeys(1);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), a);
        const QModelIndex added = tree.indexOfKey(outcome.key);
        QVERIFY(added.isValid());
        QCOMPARE(tree.textOf(added), QStringLiteral("root"));
        QCOMPARE(added.parent(), current ? a : QModelIndex());
        QCOMPARE(added.row(), current ? 1 : 1);
        QCOMPARE(itemsOf(outcome.key).size(), 0);
    }

    void cancelledChoiceAddsNothing()
    {
        m_fakes->folderChooser.expect(QString());
        m_session->setDataSaved(true);
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).AddDirectory(QModelIndex());
        QVERIFY(outcome.key.isEmpty());
        QCOMPARE(m_session->tree().nodeCount(), 0);
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
        QVERIFY(holds.isEmpty());
        QVERIFY(!m_session->DataSaved());
    }

    // The second sub-folder vanishes while the first one's category is being added.
    void vanishedFolderDoesNotStopTheWalk()
    {
        makeFolder(QStringLiteral("a/deeper"));
        makeFile(QStringLiteral("a/deeper/kept.txt"));
        makeFolder(QStringLiteral("b"));
        makeFolder(QStringLiteral("c"));
        makeFile(QStringLiteral("c/also.txt"));
        scriptKeys(4);
        bool removed = false;
        m_fakes->busy.onProcessEvents([&] {
            if (!removed)
                removed = QDir(root() + QStringLiteral("/b")).removeRecursively();
        });
        m_fakes->messageBox.expect(MessageBox::Ok);
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        QVERIFY(removed);
        QCOMPARE(collection(), (QStringList{QStringLiteral("- > root: "), QStringLiteral("root > a: "),
                                            QStringLiteral("root > c: also.txt#1"),
                                            QStringLiteral("a > deeper: kept.txt#1")}));
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        QCOMPARE(m_fakes->messageBox.shown().at(0).title, QStringLiteral("SSplitNode_Error"));
        QCOMPARE(m_fakes->messageBox.shown().at(0).text,
                 QDir::toNativeSeparators(root() + QStringLiteral("/b")) +
                     QStringLiteral(": File not found----53"));
        QCOMPARE(m_fakes->messageBox.shown().at(0).style, 64);
        QCOMPARE(m_fakes->messageBox.shown().at(1).text, QStringLiteral("Operation Finished!"));
        QCOMPARE(outcome.categories, 4);
    }

    void namesThatCannotBeStoredAreCounted()
    {
        makeFile(QStringLiteral("good.txt"));
        makeFolder(QStringLiteral("sub"));
        QList<QByteArray> badPaths;
        for (const char* bad : {"/bad\xff.txt", "/sub/also\xfe\xfd"})
            badPaths.append(QFile::encodeName(root()) + bad);
        // Qt cannot name these files, so its temporary folder could not remove them.
        const auto removeBad = qScopeGuard([&badPaths] {
            for (const QByteArray& path : badPaths)
                ::unlink(path.constData());
        });
        for (const QByteArray& path : badPaths) {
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
        QCOMPARE(m_fakes->messageBox.last().text,
                 QStringLiteral("2 file(s) were skipped: their names cannot be stored."));
    }

    void cancelKeepsWhatWasDone()
    {
        buildTree();
        scriptKeys(3);
        m_fakes->folderChooser.expect(root());
        m_fakes->busy.cancelAfterValues(2);
        m_session->setDataSaved(true);
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).AddDirectory(QModelIndex());
        QVERIFY(outcome.canceled);
        QCOMPARE(collection(), kExpectedTree.mid(0, 3));
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
        QVERIFY(!m_session->DataSaved());
        QCOMPARE(test::heldChanges(holds), (QList<bool>{true, false}));
        QVERIFY(!m_fakes->busy.isRunning());
    }

    void identifiersTakenElsewhereAreSkipped()
    {
        makeFile(QStringLiteral("one"));
        makeFile(QStringLiteral("two"));
        scriptKeys(1);
        // The key the import will make, with an item moved elsewhere that holds its number 1.
        const QString key =
            CategoryKeys::keyOf(m_fakes->clock.now(), m_nextRandom - 0.001, m_nextRandom - 0.001);
        {
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            QVERIFY(catalog.value()
                        .insertItem(ItemRecord{QStringLiteral("Other"), QStringLiteral("1#") + key,
                                               QStringLiteral("o"), QStringLiteral("o"), QStringLiteral("/o"),
                                               QStringLiteral("t"), QString()})
                        .ok());
        }
        m_fakes->messageBox.expect(MessageBox::Ok);
        const FolderImport::Outcome outcome = FolderImport(*m_ctx, *m_session).importFolder(root(), {});
        QCOMPARE(outcome.key, key);
        QCOMPARE(collection(), QStringList{QStringLiteral("- > root: one#0, two#2")});
    }
};

QTEST_GUILESS_MAIN(TestFolderImport)
#include "tst_FolderImport.moc"
