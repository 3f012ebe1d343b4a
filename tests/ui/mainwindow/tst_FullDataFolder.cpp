// With the data folder on a disk too small for the import, every way files come in ends with a message that
// names the catalog and says how much went in, and every row and category the window shows is in the
// working catalog.
#include "CategoryNaming.h"
#include "ListedItems.h"
#include "MainWindowFixture.h"
#include "SmallCatalogDisk.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/DataFolders.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "ui/items/InputDialog.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <memory>

using namespace quillnest;
using quillnest::test::listedItems;

namespace {

// Enough paths to fill the small disk before the import is through.
constexpr int kFiles = 20000;

} // namespace

// Each data row takes one way of importing on a newly mounted small disk, lets the disk run full
// and then compares three things: the window, the catalog and the first message. The disk has to
// be mounted before the program starts and may go only after it has finished.
class TestFullDataFolder : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    std::unique_ptr<test::TmpfsMount> m_disk;
    QTemporaryDir m_files;
    // Counts the keys scripted so far in the current data row, so that a later call continues with
    // numbers not used yet.
    int m_keys = 0;

    CategoryTreeModel& tree() { return m_app.session->tree(); }

    // Queues two random numbers for each new category's key. Key 0 gets 0.0001 and 0.5, key 3 gets
    // 0.0031 and 0.503, so no two keys of a test share a pair. Must run before the command that
    // creates the categories.
    void scriptKeys(int count)
    {
        for (int n = 0; n < count; ++n, ++m_keys)
            m_app.fakes->random.expect({0.001 * m_keys + 0.0001, 0.5 + 0.001 * m_keys});
    }

    // Paths of files that need not be there: the file imports take them as they are.
    static QStringList manyPaths()
    {
        QStringList paths;
        paths.reserve(kFiles);
        // A hundred pages go into a box: n = 12345 becomes page 12345 in box 123.
        for (int n = 0; n < kFiles; ++n)
            paths << QStringLiteral(
                         "/srv/archive/scans of the year/box %1/page %2 of the scanned letters.tif")
                         .arg(n / 100)
                         .arg(n);
        return paths;
    }

    // Three folders of two sub-folders each, with long file names: more than the disk holds.
    QString folderTree()
    {
        // Makes 3 x 2 x 700 = 4200 empty files, which lie in m_files and not on the small disk.
        // What fills the disk is the catalog's record of their long paths. Scans, A, B and C hold
        // folders but no files of their own.
        const QString root = m_files.filePath(QStringLiteral("Scans"));
        const QString longName(120, u'n');
        for (const QString& top : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
            for (const QString& sub : {QStringLiteral("1"), QStringLiteral("2")}) {
                const QString folder = root + u'/' + top + u'/' + top + sub;
                QDir().mkpath(folder);
                for (int n = 0; n < 700; ++n)
                    test::writeBytes(folder + u'/' + longName + QString::number(n), {});
            }
        }
        return root;
    }

    // Setting the current index alone is no click, so the click handler is called as well; it
    // makes the list show the category.
    void select(const QModelIndex& node)
    {
        m_app.window->tree()->setCurrentIndex(node);
        m_app.window->categoryInteraction().nodeClicked(node);
    }

    static QList<QUrl> urlsOf(const QStringList& paths)
    {
        QList<QUrl> urls;
        urls.reserve(paths.size());
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        return urls;
    }

    // The enter event goes first, as in a real drag, where a widget has to accept the drag before
    // it is given the drop. sendEvent returns after the event is handled, so the data on the stack
    // outlives both events.
    void drop(QWidget* viewport, const QPoint& at, const QStringList& paths)
    {
        QMimeData data;
        data.setUrls(urlsOf(paths));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &dropped);
    }

    // Checks the Insert box of the clipboard's dialog once it shows, and inserts.
    void insertFromTheClipboard()
    {
        // Started before the command, because the dialog blocks inside runCommand and the timer
        // fires in the dialog's own event loop.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<InputDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            QTest::mouseClick(dialog->selectAll(), Qt::LeftButton);
            QTest::mouseClick(dialog->insertButton(), Qt::LeftButton);
            dialog->close();
        });
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_Imput_Clipboard")));
    }

    // Every list row is an item of the catalog, and the list shows all of `shown`'s items unless a drop on
    // the category left it alone; every category the folder import left holds exactly its folder's files;
    // the catalog holds nothing else.
    void verifyTheWindowShowsTheCatalog(const QString& shown, bool listShowsAll, const QString& imported,
                                        const QString& folder)
    {
        const QSet<QString> stored = test::catalogIds(m_app.session->ConnString());
        QSet<QString> listed;
        for (const ItemRecord& row : listedItems(m_app.session->items()))
            listed.insert(row.FileIndex);
        // A set drops duplicates, so equal sizes mean that no item is listed twice.
        QVERIFY(listed.size() == m_app.session->items().rowCount());
        // Catches a row that was shown although its write did not reach the catalog.
        QVERIFY(stored.contains(listed));
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog.ok());
        if (listShowsAll) {
            const QStringList ids = catalog.value().itemIdsOfCategory(shown).value();
            QCOMPARE(listed, QSet<QString>(ids.cbegin(), ids.cend()));
        }
        // Adds up the items of the shown category and of each imported one, for the comparison
        // with the whole catalog at the end.
        qsizetype rows = catalog.value().itemIdsOfCategory(shown).value().size();
        const QModelIndex top = tree().indexOfKey(imported);
        std::vector<std::pair<QModelIndex, QString>> below;
        // Without a folder import there is no top category, the walk does not start and the shown
        // category's items must be all there is.
        if (top.isValid())
            below.emplace_back(top, folder);
        while (!below.empty()) {
            // Copied out, not bound by reference, since pop_back destroys the entry.
            const auto [node, path] = below.back();
            below.pop_back();
            QStringList held;
            const QList<ItemRecord> items = catalog.value().itemsOfCategory(tree().keyOf(node)).value();
            for (const ItemRecord& item : items)
                held << item.LocalFile;
            rows += held.size();
            // The folder's path is rebuilt from the category names on the way down, such as
            // Scans/A/A1, and LocalFile must match it exactly.
            QStringList files;
            for (const QString& name : QDir(path).entryList(QDir::Files))
                files << path + u'/' + name;
            held.sort();
            files.sort();
            // Both lists are sorted first, as catalog and folder may give different orders. A
            // category holding just part of its folder's files fails here.
            QVERIFY2(held == files, qPrintable(path));
            // Goes by the tree's children, not the folder's, so a sub-folder that got no category
            // is not missed here.
            for (int row = 0; row < tree().rowCount(node); ++row) {
                const QModelIndex child = tree().index(row, 0, node);
                below.emplace_back(child, path + u'/' + tree().textOf(child));
            }
        }
        // A larger catalog would hold items in a category that the tree does not show.
        QCOMPARE(qsizetype(stored.size()), rows);
    }

private slots:
    void init()
    {
        m_keys = 0;
        const QString data = m_app.appData() + u'/' + QLatin1String(DataFolders::kDataFolderName);
        // Mounted on the path of the data folder before the start, so that the working catalog is
        // created on the small disk.
        m_disk = std::make_unique<test::TmpfsMount>(data, QLatin1String(test::SmallCatalogDisk::kSize));
        if (!m_disk->isMounted())
            QSKIP("a small tmpfs cannot be mounted here (needs root)");
        QVERIFY(m_app.start());
        QVERIFY(m_app.showWindow());
    }

    void cleanup()
    {
        // The program ends first, because a catalog still open would keep the disk busy.
        m_app.finish();
        m_disk.reset();
    }

    void everyImportEndsWithWhatWentIn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the file dialog") << QStringLiteral("dialog");
        QTest::newRow("the clipboard") << QStringLiteral("clipboard");
        QTest::newRow("a drop on the list") << QStringLiteral("list");
        QTest::newRow("a drop on the category") << QStringLiteral("category");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }

    void everyImportEndsWithWhatWentIn()
    {
        QFETCH(QString, path);
        // One key for "Letters", queued before the command below draws the numbers.
        scriptKeys(1);
        const QModelIndex letters =
            test::addAndName(*m_app.window, "meu_AddLastSibling", QStringLiteral("Letters"));
        QVERIFY(letters.isValid());
        const QString shown = tree().keyOf(letters);
        select(letters);
        // The dialog, the clipboard and the drop on the list name no category themselves, so
        // Letters must be the listed one before they run.
        QCOMPARE(m_app.session->items().listedCategory(), shown);

        // The box about what did not go in, and for the folder "Operation Finished!"; the categories' own
        // write after the walk may find the disk full too, and says so.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        // Three answers are the most that is expected; ways that show fewer boxes leave some over.
        m_app.fakes->messageBox.allowLeftovers();
        QString folder;
        if (path == QLatin1String("dialog")) {
            m_app.fakes->fileDialog.expect(manyPaths());
            QVERIFY(m_app.window->runCommand(QStringLiteral("meu_Input_Dialog")));
        } else if (path == QLatin1String("clipboard")) {
            m_app.fakes->clipboard.setContent(manyPaths());
            insertFromTheClipboard();
        } else if (path == QLatin1String("list")) {
            drop(m_app.window->list()->viewport(), QPoint(10, 10), manyPaths());
        } else if (path == QLatin1String("category")) {
            // The centre of the row of Letters, so that the drop meets the category itself and not
            // the empty part of the tree.
            QTreeView* view = m_app.window->tree();
            drop(view->viewport(), view->visualRect(letters).center(), manyPaths());
        } else {
            folder = folderTree();
            // One key for each category the folder can bring: Scans, three folders and six
            // sub-folders make ten.
            scriptKeys(10);
            m_app.fakes->folderChooser.expect(folder);
            QVERIFY(m_app.window->runCommand(QStringLiteral("meu_AddDirectory")));
        }
        QCoreApplication::processEvents();

        QString imported;
        for (const QModelIndex& node : tree().nodesInCollectionOrder()) {
            if (tree().textOf(node) == QLatin1String("Scans"))
                imported = tree().keyOf(node);
        }
        // A folder import must leave its top category even on a full disk, and the other ways must
        // not create one.
        QCOMPARE(imported.isEmpty(), folder.isEmpty());
        verifyTheWindowShowsTheCatalog(shown, path != QLatin1String("category"), imported, folder);
        // A failed check inside the helper returns from the helper alone, so this function has to
        // stop by itself.
        if (QTest::currentTestFailed())
            return;
        const auto& shownBoxes = m_app.fakes->messageBox.shown();
        QVERIFY(!shownBoxes.isEmpty());
        const QString told = shownBoxes.first().text;
        // The catalog held no items before the import, so all the ids in it went in now. With 900
        // of them the message must say " 900 file(s) went in, ".
        const qsizetype stored = test::catalogIds(m_app.session->ConnString()).size();
        QVERIFY2(
            told.startsWith(
                QStringLiteral("The items could not be written into %1: ").arg(m_app.session->ConnString())),
            qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral(" %1 file(s) went in, ").arg(stored)), qPrintable(told));
        // Zero would mean that the disk was full from the start, and the case of a partly finished
        // import would go untested.
        QVERIFY2(stored > 0, qPrintable(told));
        if (!folder.isEmpty())
            QCOMPARE(shownBoxes.at(1).text, QStringLiteral("Operation Finished!"));
        // The panel counts the rows of the list, not of the catalog; the two can differ after a
        // drop on the category.
        QCOMPARE(m_app.session->panels().text(StatusPanels::ObjectCount),
                 m_app.session->panels().objectCountText(m_app.session->items().rowCount()));
    }
};

QTEST_MAIN(TestFullDataFolder)
#include "tst_FullDataFolder.moc"
