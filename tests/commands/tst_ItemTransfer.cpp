/*
 * Runs the copy and move commands on files in a temporary folder and checks the result in four
 * places: the disk, the catalog, the session's list and what the user was shown. Tests mostly
 * follow one path: catalogue files, list them, tell the fakes which folder is chosen and which
 * boxes to expect, run the command, then compare. A copy leaves the catalog as it was, while a
 * move also has to change the location of the item in the catalog and in the list. Expected
 * records are therefore read before the run and edited by hand. Cases that need a special file or
 * mount skip themselves where the system cannot provide it.
 */
#include "CaseBlindMount.h"
#include "CatalogFixture.h"
#include "ImmutableFile.h"
#include "ListedItems.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "commands/ItemTransfer.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "storage/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using namespace quillnest;
using quillnest::test::listedItems;
using Kind = ItemTransfer::Kind;

// Lets a Kind be put into a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ItemTransfer::Kind)

namespace {

const QString kShown = QStringLiteral("S11110101010101111_");
// Holds both kinds of quote, so the checks of the category panel also show that the name passes
// through unchanged.
const QString kCategoryName = QStringLiteral("Reports 'Q1' \"draft\"");

} // namespace

class TestItemTransfer : public QObject
{
    Q_OBJECT

private:
    // Owns the fakes, the context and the session that the raw pointers below refer to, so those
    // are valid just from init() to cleanup().
    std::unique_ptr<test::CatalogFixture> m_fixture;
    test::FakePlatform* m_fakes = nullptr;
    AppContext* m_ctx = nullptr;
    CatalogSession* m_session = nullptr;
    // Number of the last item added. It goes into the record, the insert time and the comment, so
    // no two items of a test look alike.
    qint64 m_next = 0;

    QString path(const QString& relative) const
    {
        return QDir::toNativeSeparators(m_fixture->dir.filePath(relative));
    }
    // Creates the folder if it is not there yet and returns it with a trailing separator, so a
    // file name can be appended directly.
    QString folder(const QString& relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative) + QDir::separator();
    }
    // A file with its own content, catalogued with a comment and an insert time of its own.
    QString addFile(const QString& relative, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        test::writeBytes(path(relative), content);
        return addItem(path(relative));
    }
    // Catalogues a path without touching the disk, so it serves for folders and for paths on a
    // machine that does not answer. The counter goes up first: the first item of a test has "time
    // 1" and "comment 1".
    QString addItem(const QString& localFile)
    {
        ++m_next;
        ItemRecord record =
            ItemRecords::MakeItemRecord(kShown, m_next, localFile, QStringLiteral("time %1").arg(m_next));
        record.Comment = QStringLiteral("comment %1").arg(m_next);
        CatalogDatabase catalog = m_fixture->open();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // string.
        if (!ItemRecords::InsertItem(catalog, record))
            qFatal("an item could not be inserted");
        return record.FileIndex;
    }
    void listItems() { QVERIFY(ItemRecords::SelectDatas(*m_ctx, *m_session, kShown)); }
    // Takes the rows as the list holds them at this moment; a test that changes the list after the
    // selection has to call this beforehand.
    QList<ItemTransfer::SelectedRow> rows(const QList<int>& numbers) const
    {
        return ItemTransfer::selectedRows(m_session->items(), numbers);
    }
    QList<ItemRecord> catalogItems() { return m_fixture->open().itemsOfCategory(kShown).value(); }
    // Builds a new command object for the run and selects the rows from the list as it is now.
    ItemTransfer::Outcome run(Kind kind, const QList<int>& numbers)
    {
        ItemTransfer transfer(*m_ctx, *m_session);
        return kind == Kind::Copy ? transfer.copyTo(rows(numbers)) : transfer.moveTo(rows(numbers));
    }
    // The list shows exactly what the catalog holds, row for row.
    void verifyListMatchesCatalog() { QCOMPARE(listedItems(m_session->items()), catalogItems()); }
    static void addKindColumn() { QTest::addColumn<Kind>("kind"); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        m_fakes = &m_fixture->fakes;
        m_ctx = &m_fixture->ctx;
        m_session = &m_fixture->session;
        m_next = 0;
        // The closing panel text is expected to carry this node's name, so the category has to be
        // in the tree.
        QVERIFY(m_session->tree()
                    .appendNode(CategoryTreeModel::topLevelParent(), kShown, kCategoryName)
                    .isValid());
        m_session->panels().setText(StatusPanels::CategoryKey, kShown);
        // A marker: a test that still finds it knows that the panel was not written to.
        m_session->panels().setText(StatusPanels::CategoryPath, QStringLiteral("before"));
    }

    void cleanup() { m_fixture.reset(); }

    // One row of each sort is copied: a file that is there, one that is gone, and one on a machine
    // that does not answer. The fourth item is not selected and must not show up anywhere.
    void threeSelectedItemsCopied()
    {
        addFile(QStringLiteral("src/report.txt"), "report");
        const QString missing = addFile(QStringLiteral("src/gone.txt"), "gone");
        addItem(QStringLiteral("//server/share/x"));
        addFile(QStringLiteral("src/unselected.txt"), "unselected");
        listItems();
        // Removed after the listing, so the row still points to a file that no longer exists.
        QVERIFY(QFile::remove(path(QStringLiteral("src/gone.txt"))));
        // A copy needs a current item to start at all. Here it is the missing file, which shows
        // that the current item does not decide what is copied.
        m_session->setCurrentItem(missing);
        m_session->setDataSaved(true);
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        m_fakes->ping.expect(QStringLiteral("server"), false);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QSignalSpy panels(&m_session->panels(), &StatusPanels::textChanged);
        const QList<ItemRecord> before = catalogItems();

        // The rows are given as 2, 0, 1, but the texts below come in the order report, gone, so
        // the list's order is the one that counts.
        const ItemTransfer::Outcome outcome = run(Kind::Copy, {2, 0, 1});

        QCOMPARE(outcome.transferred, 1);
        QCOMPARE(outcome.failed, 2);
        QCOMPARE(test::entriesOf(destination), QStringList{QStringLiteral("report.txt")});
        QCOMPARE(test::readBytes(destination + QStringLiteral("report.txt")), QByteArray("report"));
        QCOMPARE(test::readBytes(path(QStringLiteral("src/report.txt"))), QByteArray("report"));
        QCOMPARE(catalogItems(), before);
        verifyListMatchesCatalog();
        // A copy changes no record, so the catalog does not become unsaved.
        QVERIFY(m_session->DataSaved());
        // The unreachable row shows no progress of its own.
        QStringList shownTexts;
        for (const QList<QVariant>& change : std::as_const(panels))
            shownTexts << change.at(1).toString();
        // The last text puts the category back into the panel once the run is over.
        QCOMPARE(shownTexts,
                 (QStringList{QStringLiteral("Copying : report"), QStringLiteral("Copying : gone"),
                              QStringLiteral("Category : ") + kCategoryName}));
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("2 file(s) were not copied."));
        QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("Quillnest"));
        // Each row ends with a value, a processing of events and a question about cancelling, also
        // when its file failed. The unreachable third row goes without a label but still counts,
        // so the progress reaches its total of 3.
        QCOMPARE(m_fakes->busy.calls(),
                 (QStringList{QStringLiteral("start Quillnest|Copying : |3"),
                              QStringLiteral("setLabelText Copying : report"), QStringLiteral("setValue 1"),
                              QStringLiteral("processEvents"), QStringLiteral("wasCanceled"),
                              QStringLiteral("setLabelText Copying : gone"), QStringLiteral("setValue 2"),
                              QStringLiteral("processEvents"), QStringLiteral("wasCanceled"),
                              QStringLiteral("setValue 3"), QStringLiteral("processEvents"),
                              QStringLiteral("wasCanceled"), QStringLiteral("finish")}));
    }

    void threeSelectedItemsMoved()
    {
        const QString moved = addFile(QStringLiteral("src/report.txt"), "report");
        addFile(QStringLiteral("src/gone.txt"), "gone");
        addItem(QStringLiteral("//server/share/x"));
        addFile(QStringLiteral("src/unselected.txt"), "unselected");
        listItems();
        QVERIFY(QFile::remove(path(QStringLiteral("src/gone.txt"))));
        m_session->setDataSaved(true);
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        m_fakes->ping.expect(QStringLiteral("server"), false);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QList<ItemRecord> expected = catalogItems();
        // Item numbers follow the order of adding, so index 0 is report.txt, the one file that can
        // be moved.
        expected[0].LocalFile = destination + QStringLiteral("report.txt");

        const ItemTransfer::Outcome outcome = run(Kind::Move, {0, 1, 2});

        QCOMPARE(outcome.transferred, 1);
        QCOMPARE(outcome.failed, 2);
        QCOMPARE(test::entriesOf(destination), QStringList{QStringLiteral("report.txt")});
        QCOMPARE(test::readBytes(destination + QStringLiteral("report.txt")), QByteArray("report"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("src/report.txt"))));
        QCOMPARE(test::readBytes(path(QStringLiteral("src/unselected.txt"))), QByteArray("unselected"));
        // Only the moved item's location changed, in the catalog and in the list.
        QCOMPARE(catalogItems(), expected);
        verifyListMatchesCatalog();
        QCOMPARE(m_session->items().item(0).FileIndex, moved);
        // One changed location is enough to make the catalog unsaved, even though two of the three
        // files failed.
        QVERIFY(!m_session->DataSaved());
        QVERIFY(!m_session->commandsHeld());
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryPath),
                 QStringLiteral("Category : ") + kCategoryName);
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("2 file(s) were not moved."));
        // The wait state encloses the whole run, progress included, and has to be closed as the
        // very last call.
        QCOMPARE(m_fakes->busy.calls().first(), QStringLiteral("beginWait"));
        QCOMPARE(m_fakes->busy.calls().last(), QStringLiteral("endWait"));
    }

    void everyFileArrives_data()
    {
        addKindColumn();
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("copy says it finished")
            << Kind::Copy << QStringList{QStringLiteral("Operation Finished!")};
        QTest::newRow("move says nothing") << Kind::Move << QStringList{};
    }

    void everyFileArrives()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, messages);
        // Set for both kinds, though the copy is the one that is known to need it.
        m_session->setCurrentItem(addFile(QStringLiteral("a/one.txt"), "one"));
        addFile(QStringLiteral("b/two.txt"), "two");
        listItems();
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        // One answer is prepared for each message in the data row. A move has none, so a box it
        // showed would meet an unprepared fake.
        for (qsizetype n = 0; n < messages.size(); ++n)
            m_fakes->messageBox.expect(MessageBox::Ok);

        QCOMPARE(run(kind, {0, 1}).transferred, 2);

        QCOMPARE(test::entriesOf(destination),
                 (QStringList{QStringLiteral("one.txt"), QStringLiteral("two.txt")}));
        QStringList shown;
        for (const test::FakeMessageBox::Shown& box : m_fakes->messageBox.shown()) {
            shown << box.text;
            // A finished copy is reported as information with a single OK button, not as a warning
            // or a question.
            QCOMPARE(box.style, MessageBox::OkOnly | MessageBox::Information);
        }
        QCOMPARE(shown, messages);
        verifyListMatchesCatalog();
    }

    void aFileOfTheSameNameInTheDestination_data()
    {
        addKindColumn();
        QTest::newRow("copy") << Kind::Copy;
        QTest::newRow("move") << Kind::Move;
    }

    // A file that was there before is replaced without a question; the run's own file never is.
    void aFileOfTheSameNameInTheDestination()
    {
        QFETCH(Kind, kind);
        m_session->setCurrentItem(addFile(QStringLiteral("a/report.txt"), "first"));
        addFile(QStringLiteral("b/report.txt"), "second");
        listItems();
        const QString destination = folder(QStringLiteral("dest"));
        // Different from both sources, so the content found afterwards tells which of the three
        // files won.
        test::writeBytes(destination + QStringLiteral("report.txt"), "there before");
        m_fakes->folderChooser.expect(destination);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QList<ItemRecord> expected = catalogItems();
        // The second item keeps its old location because its file was not moved.
        if (kind == Kind::Move)
            expected[0].LocalFile = destination + QStringLiteral("report.txt");

        // Row 0 replaces the older file. Row 1 then meets a file that this run put there and has
        // to fail, or the first one would be lost.
        const ItemTransfer::Outcome outcome = run(kind, {0, 1});

        QCOMPARE(outcome.failed, 1);
        QCOMPARE(test::entriesOf(destination), QStringList{QStringLiteral("report.txt")});
        QCOMPARE(test::readBytes(destination + QStringLiteral("report.txt")), QByteArray("first"));
        // The refused file must still be at its source, for a move as well as for a copy.
        QCOMPARE(test::readBytes(path(QStringLiteral("b/report.txt"))), QByteArray("second"));
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("a/report.txt"))), kind == Kind::Copy);
        QCOMPARE(catalogItems(), expected);
        verifyListMatchesCatalog();
        QCOMPARE(m_fakes->messageBox.last().text, kind == Kind::Copy
                                                      ? QStringLiteral("1 file(s) were not copied.")
                                                      : QStringLiteral("1 file(s) were not moved."));
    }

    void aFileAlreadyInTheDestination_data()
    {
        addKindColumn();
        QTest::addColumn<QString>("message");
        // A copy onto itself copies nothing; a move there has nothing to do and succeeds.
        QTest::newRow("copy fails") << Kind::Copy << QStringLiteral("1 file(s) were not copied.");
        QTest::newRow("move keeps it") << Kind::Move << QString();
    }

    void aFileAlreadyInTheDestination()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        // The file lies in the very folder that is chosen as the destination, so source and target
        // are the same path.
        m_session->setCurrentItem(addFile(QStringLiteral("dest/report.txt"), "report"));
        listItems();
        const QList<ItemRecord> before = catalogItems();
        m_fakes->folderChooser.expect(folder(QStringLiteral("dest")));
        if (!message.isEmpty())
            m_fakes->messageBox.expect(MessageBox::Ok);

        (void)run(kind, {0});

        // The content is checked as well as the name, since opening the target for writing would
        // empty the source.
        QCOMPARE(test::readBytes(path(QStringLiteral("dest/report.txt"))), QByteArray("report"));
        QCOMPARE(test::entriesOf(path(QStringLiteral("dest"))), QStringList{QStringLiteral("report.txt")});
        // Holds for the move too: the location it would write is the one already stored.
        QCOMPARE(catalogItems(), before);
        verifyListMatchesCatalog();
        if (!message.isEmpty())
            QCOMPARE(m_fakes->messageBox.last().text, message);
    }

    void copyWithoutACurrentItemDoesNothing()
    {
        addFile(QStringLiteral("a/one.txt"), "one");
        // No current item was set by this test, unlike the other copy tests.
        listItems();
        // The strict fakes fail on any dialog, box or progress.
        const ItemTransfer::Outcome outcome = run(Kind::Copy, {0});
        QCOMPARE(outcome.transferred + outcome.failed, 0);
        QCOMPARE(m_fakes->folderChooser.timesAsked(), 0);
        QVERIFY(m_fakes->busy.calls().isEmpty());
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryPath), QStringLiteral("before"));
    }

    void noDestination_data()
    {
        addKindColumn();
        QTest::addColumn<bool>("immutable");
        QTest::newRow("copy, choice cancelled") << Kind::Copy << false;
        QTest::newRow("move, choice cancelled") << Kind::Move << false;
        QTest::newRow("copy, folder cannot be written") << Kind::Copy << true;
        QTest::newRow("move, folder cannot be written") << Kind::Move << true;
    }

    // Either ends the command before any file is touched.
    void noDestination()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, immutable);
        m_session->setCurrentItem(addFile(QStringLiteral("a/one.txt"), "one"));
        listItems();
        m_session->setDataSaved(true);
        const QString destination = folder(QStringLiteral("dest"));
        // Declared outside the branch so that the lock lasts until the test ends, after the checks
        // on the folder.
        std::unique_ptr<test::ImmutableFile> locked;
        if (immutable) {
            locked = std::make_unique<test::ImmutableFile>(destination);
            if (!locked->isActive())
                QSKIP("chattr +i is not available here");
            m_fakes->folderChooser.expect(destination);
            m_fakes->messageBox.expect(MessageBox::Ok);
        } else {
            // The user closed the folder dialog without choosing, which ends the command without a
            // message.
            m_fakes->folderChooser.expect(QString());
        }
        const QList<ItemRecord> before = catalogItems();

        (void)run(kind, {0});

        QCOMPARE(test::readBytes(path(QStringLiteral("a/one.txt"))), QByteArray("one"));
        QVERIFY(test::entriesOf(destination).isEmpty());
        QCOMPARE(catalogItems(), before);
        QVERIFY(m_session->DataSaved());
        // The folder is judged before the progress starts, so no progress may flash up for a run
        // that does nothing.
        QVERIFY(m_fakes->busy.calls().isEmpty());
        QCOMPARE(m_fakes->messageBox.shown().size(), immutable ? 1 : 0);
        if (immutable)
            QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("protected  mode"));
    }

    void aCataloguedFolder_data()
    {
        addKindColumn();
        QTest::newRow("copy") << Kind::Copy;
        QTest::newRow("move") << Kind::Move;
    }

    void aCataloguedFolder()
    {
        QFETCH(Kind, kind);
        // Creating the inner folder creates src/album as well, which the next line relies on.
        test::writeBytes(folder(QStringLiteral("src/album/disc 1")) + QStringLiteral("track.mp3"), "track");
        test::writeBytes(path(QStringLiteral("src/album/cover.jpg")), "cover");
        m_session->setCurrentItem(addItem(path(QStringLiteral("src/album"))));
        listItems();
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        if (kind == Kind::Copy)
            m_fakes->messageBox.expect(MessageBox::Ok);
        QList<ItemRecord> expected = catalogItems();
        // The new location is the folder itself, without a trailing separator and without the
        // names of the files inside.
        if (kind == Kind::Move)
            expected[0].LocalFile = destination + QStringLiteral("album");

        // A folder counts as one transferred item, however many files it holds.
        QCOMPARE(run(kind, {0}).transferred, 1);

        QCOMPARE(test::readBytes(destination + QStringLiteral("album/disc 1/track.mp3")),
                 QByteArray("track"));
        QCOMPARE(test::readBytes(destination + QStringLiteral("album/cover.jpg")), QByteArray("cover"));
        // A moved folder must be gone from its source as a whole, not just emptied of its files.
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("src/album"))), kind == Kind::Copy);
        QCOMPARE(catalogItems(), expected);
        verifyListMatchesCatalog();
    }

    void canceledAfterTheFirstFile_data()
    {
        addKindColumn();
        QTest::newRow("copy") << Kind::Copy;
        QTest::newRow("move") << Kind::Move;
    }

    // What was done stays, nothing more happens, and nothing says the run finished.
    void canceledAfterTheFirstFile()
    {
        QFETCH(Kind, kind);
        m_session->setCurrentItem(addFile(QStringLiteral("a/one.txt"), "one"));
        addFile(QStringLiteral("a/two.txt"), "two");
        addFile(QStringLiteral("a/three.txt"), "three");
        listItems();
        m_session->setDataSaved(true);
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        // The cancel takes effect after the first progress value, and that value is set once the
        // first row is done. So one.txt has arrived and two.txt has not been started.
        m_fakes->busy.cancelAfterValues(1);
        QList<ItemRecord> expected = catalogItems();
        if (kind == Kind::Move)
            expected[0].LocalFile = destination + QStringLiteral("one.txt");

        const ItemTransfer::Outcome outcome = run(kind, {0, 1, 2});

        // The outcome has to tell a cancelled run from a finished one, as the count of 1 alone
        // would not.
        QVERIFY(outcome.canceled);
        QCOMPARE(outcome.transferred, 1);
        QCOMPARE(test::entriesOf(destination), QStringList{QStringLiteral("one.txt")});
        QCOMPARE(QFileInfo::exists(path(QStringLiteral("a/one.txt"))), kind == Kind::Copy);
        QCOMPARE(test::readBytes(path(QStringLiteral("a/two.txt"))), QByteArray("two"));
        QCOMPARE(catalogItems(), expected);
        verifyListMatchesCatalog();
        // This also holds for the cancelled copy, although a copy that runs to its end leaves the
        // flag set.
        QVERIFY(!m_session->DataSaved());
        // Neither the finished message nor a count of files that were left over may appear.
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
        QCOMPARE(m_session->panels().text(StatusPanels::CategoryPath),
                 QStringLiteral("Category : ") + kCategoryName);
        QVERIFY(!m_fakes->busy.isRunning());
    }

    void quotesInNames_data()
    {
        addKindColumn();
        QTest::newRow("copy") << Kind::Copy;
        QTest::newRow("move") << Kind::Move;
    }

    void quotesInNames()
    {
        QFETCH(Kind, kind);
        // The quotes, the semicolon and the two dashes would end or cut off an SQL statement that
        // was pieced together from text.
        const QString name = QStringLiteral("it's \"quoted\"; -- x.txt");
        m_session->setCurrentItem(addFile(QStringLiteral("o'neil \"src\"/") + name, "quoted"));
        listItems();
        const QString destination = folder(QStringLiteral("to 'the' \"end\""));
        m_fakes->folderChooser.expect(destination);
        if (kind == Kind::Copy)
            m_fakes->messageBox.expect(MessageBox::Ok);
        QList<ItemRecord> expected = catalogItems();
        // The path is compared character by character, so a doubled or dropped quote in the stored
        // location would show.
        if (kind == Kind::Move)
            expected[0].LocalFile = destination + name;

        QCOMPARE(run(kind, {0}).transferred, 1);

        QCOMPARE(test::readBytes(destination + name), QByteArray("quoted"));
        QCOMPARE(catalogItems(), expected);
        verifyListMatchesCatalog();
    }

    // The file goes back where the catalog still says it is, and the run stops with the reason.
    void aRefusedUpdateMovesTheFileBack()
    {
        addFile(QStringLiteral("a/one.txt"), "one");
        // The identifier limits the refusal to this item, so the update of one.txt before it
        // succeeds.
        const QString refused = addFile(QStringLiteral("a/two.txt"), "two");
        addFile(QStringLiteral("a/three.txt"), "three");
        listItems();
        QVERIFY(
            test::refuseInCatalog(m_fixture->session.ConnString(), "UPDATE", "the catalog refused", refused));
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QList<ItemRecord> expected = catalogItems();
        // The first move stands although the run stops later; there is no rollback of what was
        // already done.
        expected[0].LocalFile = destination + QStringLiteral("one.txt");

        // Row 0 moves, row 1 is moved and then brought back because its update is refused, and row
        // 2 is not tried any more.
        const ItemTransfer::Outcome outcome = run(Kind::Move, {0, 1, 2});

        QCOMPARE(outcome.transferred, 1);
        QCOMPARE(test::entriesOf(destination), QStringList{QStringLiteral("one.txt")});
        QCOMPARE(test::readBytes(path(QStringLiteral("a/two.txt"))), QByteArray("two"));
        QCOMPARE(test::readBytes(path(QStringLiteral("a/three.txt"))), QByteArray("three"));
        QCOMPARE(catalogItems(), expected);
        verifyListMatchesCatalog();
        // One box with the reason is shown, and no second one that counts the files left behind.
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QVERIFY2(m_fakes->messageBox.last().text.startsWith(
                     QStringLiteral("Error Description: the catalog refused")),
                 qPrintable(m_fakes->messageBox.last().text));
        QVERIFY(!m_fakes->busy.isRunning());
        // The wait state must be closed on the way out through the error as well, or the program
        // would go on looking busy.
        QCOMPARE(m_fakes->busy.waitDepth(), 0);
    }

    // No file moves when its item could not follow it.
    void aCatalogThatDoesNotOpen()
    {
        addFile(QStringLiteral("a/one.txt"), "one");
        listItems();
        // Changed after the listing, so the rows are there but the catalog cannot be opened when
        // the move asks for it.
        m_session->setConnString(path(QStringLiteral("no such folder/working.dat")));
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        m_fakes->messageBox.expect(MessageBox::Ok);

        (void)run(Kind::Move, {0});

        QCOMPARE(test::readBytes(path(QStringLiteral("a/one.txt"))), QByteArray("one"));
        QVERIFY(test::entriesOf(destination).isEmpty());
        QVERIFY(m_fakes->messageBox.last().text.startsWith(QStringLiteral("Error Description: ")));
        // The catalog is opened after the folder is chosen but before the progress and the wait
        // state begin, so a failure leaves nothing to close.
        QVERIFY(m_fakes->busy.calls().isEmpty());
    }

    void noRowSelected_data()
    {
        addKindColumn();
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("copy still finishes")
            << Kind::Copy << QStringList{QStringLiteral("Operation Finished!")};
        QTest::newRow("move says nothing") << Kind::Move << QStringList{};
    }

    void noRowSelected()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, messages);
        // An item is current but no row is selected; being current does not make it part of the
        // run.
        m_session->setCurrentItem(addFile(QStringLiteral("a/one.txt"), "one"));
        listItems();
        m_session->setDataSaved(true);
        m_fakes->folderChooser.expect(folder(QStringLiteral("dest")));
        for (qsizetype n = 0; n < messages.size(); ++n)
            m_fakes->messageBox.expect(MessageBox::Ok);

        (void)run(kind, {});

        QVERIFY(test::entriesOf(path(QStringLiteral("dest"))).isEmpty());
        // A move clears the flag even with nothing to move, while a copy leaves it set.
        QCOMPARE(m_session->DataSaved(), kind == Kind::Copy);
        QStringList shown;
        for (const test::FakeMessageBox::Shown& box : m_fakes->messageBox.shown())
            shown << box.text;
        QCOMPARE(shown, messages);
    }

    void aRowThatLeftTheListIsNotTransferred_data()
    {
        addKindColumn();
        QTest::addColumn<QString>("message");
        QTest::newRow("copy") << Kind::Copy << QStringLiteral("1 file(s) were not copied.");
        QTest::newRow("move") << Kind::Move << QStringLiteral("1 file(s) were not moved.");
    }

    // The row was deleted after the user selected it: its file stays where it is and counts as not done.
    void aRowThatLeftTheListIsNotTransferred()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        m_session->setCurrentItem(addFile(QStringLiteral("a/one.txt"), "one"));
        const QString gone = addFile(QStringLiteral("a/two.txt"), "two");
        addFile(QStringLiteral("a/three.txt"), "three");
        listItems();
        // Taken before the row is removed, as the command would hold it while the list changes
        // underneath.
        const QList<ItemTransfer::SelectedRow> selected = rows({0, 1, 2});
        // Removed from the list and then from the catalog, so the two still agree in the
        // comparison at the end.
        m_session->items().removeItemRows({1});
        QVERIFY(m_fixture->open().deleteItem(gone).ok());
        const QString destination = folder(QStringLiteral("dest"));
        m_fakes->folderChooser.expect(destination);
        m_fakes->messageBox.expect(MessageBox::Ok);

        // Calls the command directly because run() would select the rows anew from the shortened
        // list.
        ItemTransfer transfer(*m_ctx, *m_session);
        const ItemTransfer::Outcome outcome =
            kind == Kind::Copy ? transfer.copyTo(selected) : transfer.moveTo(selected);

        // After the removal three.txt sits at row 1 and no longer at row 2. It still arrives, so a
        // selected row is recognised by its item and not by its number.
        QCOMPARE(outcome.transferred, 2);
        QCOMPARE(outcome.failed, 1);
        QCOMPARE(test::entriesOf(destination),
                 (QStringList{QStringLiteral("one.txt"), QStringLiteral("three.txt")}));
        QCOMPARE(test::readBytes(path(QStringLiteral("a/two.txt"))), QByteArray("two"));
        verifyListMatchesCatalog();
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_fakes->messageBox.last().text, message);
    }

    // Both contents let a move to another file system fail: a pipe has no content to copy, and the
    // large folder runs out of space on the way.
    void aFolderThatCannotMoveWholeStays_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("a folder holding a pipe") << QStringLiteral("pipe");
        QTest::newRow("a folder larger than the other disk") << QStringLiteral("large");
    }

    // Moved to another disk, the folder either arrives whole or stays whole where it was.
    void aFolderThatCannotMoveWholeStays()
    {
        QFETCH(QString, content);
        const QString album = folder(QStringLiteral("src/album"));
        test::writeBytes(album + QStringLiteral("cover.jpg"), "cover");
        if (content == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(album + QStringLiteral("player control")).constData(), 0600) ==
                    0);
        } else {
            // Four files of 20 KiB make 80 KiB, more than the 64 KiB of the mount below. One or
            // more of them fit, so a partial copy is possible and has to be cleared away.
            for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3"})
                test::writeBytes(album + QLatin1String(name), QByteArray(20 * 1024, 't'));
        }
        const QString destination = folder(QStringLiteral("other disk"));
        // A file system of its own, which a plain rename cannot cross, so the folder has to be
        // copied and then removed. The object keeps the mount alive until the test ends.
        test::TmpfsMount mount(destination, QStringLiteral("size=64k"));
        if (!mount.isMounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // Added before the folder, so it is row 0 and is moved first. It is small enough to fit
        // and shows that the mount takes files at all.
        const QString other = addFile(QStringLiteral("src/single.txt"), "single");
        m_session->setCurrentItem(addItem(path(QStringLiteral("src/album"))));
        listItems();
        // Remembered to prove that no file was taken out of the folder before the failure was
        // noticed.
        const QStringList albumBefore = test::entriesOf(album);
        m_fakes->folderChooser.expect(destination);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QList<ItemRecord> expected = catalogItems();
        expected[0].LocalFile = destination + QStringLiteral("single.txt");
        QCOMPARE(expected[0].FileIndex, other);

        const ItemTransfer::Outcome outcome = run(Kind::Move, {0, 1});

        QCOMPARE(outcome.transferred, 1);
        QCOMPARE(outcome.failed, 1);
        QCOMPARE(test::entriesOf(album), albumBefore);
        QCOMPARE(test::readBytes(album + QStringLiteral("cover.jpg")), QByteArray("cover"));
        // Nothing of the folder may be left on the other disk, neither a half-filled copy nor an
        // empty one.
        QCOMPARE(test::entriesOf(destination), QStringList{QStringLiteral("single.txt")});
        QCOMPARE(catalogItems(), expected);
        verifyListMatchesCatalog();
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("1 file(s) were not moved."));
    }

    // "Report.txt" and "report.txt" are one file on a stick formatted for another system.
    void namesOneFileOnACaseBlindDestination()
    {
        // The two names differ in case alone and lie in different folders, so on the source side
        // they are separate files.
        m_session->setCurrentItem(addFile(QStringLiteral("a/Report.txt"), "first"));
        addFile(QStringLiteral("b/report.txt"), "second");
        listItems();
        // Made after the listing and kept until the end of the test, because the checks below read
        // through the mount.
        test::CaseBlindMount mount(path(QStringLiteral("stick.img")), path(QStringLiteral("stick")));
        if (!mount.isMounted())
            QSKIP("no case-blind file system can be mounted here");
        m_fakes->folderChooser.expect(path(QStringLiteral("stick")));
        m_fakes->messageBox.expect(MessageBox::Ok);

        // The second file must be seen as the one this run has just written. Comparing the names
        // letter by letter would miss that and overwrite the first file.
        QCOMPARE(run(Kind::Copy, {0, 1}).failed, 1);

        QCOMPARE(test::entriesOf(path(QStringLiteral("stick"))), QStringList{QStringLiteral("Report.txt")});
        // Asked for in lower case, the file still answers with the first content, so the mount is
        // case-blind and nothing was replaced.
        QCOMPARE(test::readBytes(path(QStringLiteral("stick/report.txt"))), QByteArray("first"));
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("1 file(s) were not copied."));
    }
};

QTEST_GUILESS_MAIN(TestItemTransfer)
#include "tst_ItemTransfer.moc"
