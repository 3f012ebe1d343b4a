/*
 * Checks what dropping files or item rows does to the catalog, the item list, the status panels
 * and the message boxes. Every test starts from a new fixture with kShown as the category on show.
 * The insert helpers write straight into the catalog, so a test that moves rows calls SelectDatas
 * afterwards to bring them into the list. Catalog results are read back through a newly opened
 * database, apart from the list, so the two can be checked against each other. An expected message
 * box is announced before the call that raises it.
 */
#include "CatalogFixture.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/ItemDrops.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillnest;

namespace {

// Items are inserted or dropped under these two keys, and a key also forms the tail of an item's
// identifier, as in 2# followed by kShown.
const QString kShown = QStringLiteral("S11110101010101111_");
const QString kOther = QStringLiteral("S22220202020202222_");

} // namespace

class TestItemDrops : public QObject
{
    Q_OBJECT

private:
    // Owns everything the three raw pointers below refer to; they are valid only between init()
    // and cleanup().
    std::unique_ptr<test::CatalogFixture> m_fixture;
    test::FakePlatform* m_fakes = nullptr;
    AppContext* m_ctx = nullptr;
    CatalogSession* m_session = nullptr;

    // Opens the catalog anew at each call, so a check reads what is stored and not what the
    // session's list holds.
    CatalogDatabase open() { return m_fixture->open(); }
    // Items 1 to `count` of the shown category, each with a file of its own.
    void insertShownItems(int count)
    {
        // A failing QVERIFY leaves only this helper, not the test that called it. For n = 2 the
        // item gets the file 2.txt and an identifier starting with 2#.
        CatalogDatabase catalog = open();
        for (int n = 1; n <= count; ++n) {
            QVERIFY(ItemRecords::InsertItem(
                        catalog, ItemRecords::MakeItemRecord(
                                     kShown, n, file(QByteArray::number(n).append(".txt").constData()),
                                     QStringLiteral("t")))
                        .ok());
        }
    }
    // Many items of the shown category, in one transaction and without files; their identifiers.
    QStringList insertManyShownItems(int count)
    {
        // An empty result means that an insert or the commit failed, which is why callers check
        // the size before they go on. The paths are only names; no file is written for them.
        QStringList ids;
        CatalogDatabase catalog = open();
        CatalogBatch batch(catalog);
        for (int n = 1; n <= count; ++n) {
            const ItemRecord item = ItemRecords::MakeItemRecord(
                kShown, n, m_fixture->dir.filePath(QStringLiteral("%1.txt").arg(n)), QStringLiteral("t"));
            if (!ItemRecords::InsertItem(catalog, item).ok())
                return {};
            ids.append(item.FileIndex);
        }
        return batch.commit().ok() ? ids : QStringList();
    }
    QString file(const char* name) const
    {
        // The file really is created, with one byte in it, so the drop code is given a path that
        // exists.
        const QString path = QDir::toNativeSeparators(m_fixture->dir.filePath(QString::fromUtf8(name)));
        test::writeBytes(path, "x");
        return path;
    }
    QStringList aliasesIn(const QString& key)
    {
        QStringList aliases;
        // The result is kept in a local because the opened catalog is a temporary that is gone
        // after this statement.
        const QList<ItemRecord> items = open().itemsOfCategory(key).value();
        for (const ItemRecord& item : items)
            aliases << item.DefineName;
        return aliases;
    }

private slots:
    // Runs before each test. The panel text and the list's key are set to the same category, so
    // the session looks as if kShown were open with no items in it.
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        m_fakes = &m_fixture->fakes;
        m_ctx = &m_fixture->ctx;
        m_session = &m_fixture->session;
        m_ctx->CurrentLanguage = QStringLiteral("English");
        m_session->panels().setText(StatusPanels::CategoryKey, kShown);
        m_session->items().setItems({}, kShown);
    }

    // Destroys the fixture after each test, so no catalog content or pending expectation passes to
    // the next one.
    void cleanup() { m_fixture.reset(); }

    void filesDroppedOnTheList()
    {
        QDir(m_fixture->dir.path()).mkdir(QStringLiteral("a folder"));
        // Two of the four entries are to be taken. The unwanted ones stand between the good ones,
        // so skipping one must not end the drop.
        const QStringList dropped{file("one.txt"), m_fixture->dir.filePath(QStringLiteral("a folder")),
                                  file(".profile"), file("two.pdf")};
        ItemDrops::dropOnList(*m_ctx, *m_session, dropped);
        // The folder and the name that is all extension stay out.
        QCOMPARE(aliasesIn(kShown), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        QCOMPARE(m_session->items().rowCount(), 2);
        // Row 1 is the second item, two.pdf. Its number is 2, not 4, so the skipped entries used
        // up no numbers.
        QCOMPARE(m_session->items().item(1).FileIndex, QStringLiteral("2#") + kShown);
        QVERIFY(!m_session->DataSaved());
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
    }

    void filesDroppedOnTheListWithoutACategory()
    {
        // Only the panel text is cleared; the list still carries kShown from init(). The drop
        // therefore has to go by the panel to find that no category is selected.
        m_session->panels().setText(StatusPanels::CategoryKey, QString());
        m_fakes->messageBox.expect(MessageBox::Ok);
        ItemDrops::dropOnList(*m_ctx, *m_session, {file("one.txt")});
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("Please select a category to import!"));
        QVERIFY(open().itemIds().value().isEmpty());
    }

    void filesDroppedOnACategory()
    {
        QDir(m_fixture->dir.path()).mkdir(QStringLiteral("sub"));
        ItemDrops::dropOnCategory(
            *m_ctx, *m_session,
            {file(".profile"), m_fixture->dir.filePath(QStringLiteral("sub")), file("song.mp3")}, kShown);
        // A dot-file comes in with an empty alias here, and the list waits for the next listing.
        QCOMPARE(aliasesIn(kShown), (QStringList{QString(), QStringLiteral("song")}));
        // The list stays empty although the target is the very category on show, unlike a drop on
        // the list, which adds its rows at once.
        QCOMPARE(m_session->items().rowCount(), 0);
    }

    void rowsDroppedOnACategoryMoveTheirItems()
    {
        insertShownItems(4);
        QVERIFY(ItemRecords::SelectDatas(*m_ctx, *m_session, kShown));
        const QStringList moving{QStringLiteral("1#") + kShown, QStringLiteral("3#") + kShown};
        ItemDrops::moveToCategory(*m_ctx, *m_session, moving, kOther);
        // Moved items keep their identifiers: 1# followed by kShown is now found under kOther. The
        // key inside an identifier thus does not tell where the item sits at present.
        QCOMPARE(open().itemIdsOfCategory(kOther).value(), moving);
        // Of items 1 to 4, numbers 2 and 4 remain, and the object count in the panel has to
        // follow.
        QCOMPARE(m_session->items().rowCount(), 2);
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("2 Objects"));
        QVERIFY(!m_session->DataSaved());
    }

    // A row the catalog refuses half-way: the rows before it moved, the rest did not, and the list shows
    // its category as the catalog holds it.
    void rowsRefusedOnTheWayAreToldAndStayListed()
    {
        insertShownItems(4);
        // Makes the catalog refuse the update of item 3 alone, the middle one of the three rows
        // moved below.
        QVERIFY(test::refuseInCatalog(m_session->ConnString(), "UPDATE", "refused",
                                      QStringLiteral("3#") + kShown));
        QVERIFY(ItemRecords::SelectDatas(*m_ctx, *m_session, kShown));
        m_fakes->messageBox.expect(MessageBox::Ok);
        ItemDrops::moveToCategory(
            *m_ctx, *m_session,
            {QStringLiteral("1#") + kShown, QStringLiteral("3#") + kShown, QStringLiteral("4#") + kShown},
            kOther);
        // Item 1 went over before the refusal and is not taken back; item 4, after the refused
        // row, stays behind too.
        QCOMPARE(open().itemIdsOfCategory(kOther).value(), QStringList{QStringLiteral("1#") + kShown});
        const QString told = m_fakes->messageBox.last().text;
        // The closing count covers the dropped rows only: item 1 moved, items 3 and 4 did not.
        // Item 2 was never part of the drop and appears in neither number, yet it is one of the
        // three rows still listed.
        QVERIFY2(told.startsWith(QStringLiteral("The items could not be moved to the other category in %1: ")
                                     .arg(QDir::toNativeSeparators(m_session->ConnString()))) &&
                     told.contains(QStringLiteral("refused")) &&
                     told.endsWith(QStringLiteral("1 item(s) were moved, 2 were not.")),
                 qPrintable(told));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Exclamation));
        QCOMPARE(m_session->items().rowCount(), 3);
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("3 Objects"));
    }

    // Many rows: the window answers between steps with the commands held, and a cancel keeps what moved
    // until then; the list shows the rest.
    void aLongMoveCancelledKeepsWhatMoved()
    {
        const QStringList moving = insertManyShownItems(2500);
        QCOMPARE(moving.size(), 2500);
        QVERIFY(ItemRecords::SelectDatas(*m_ctx, *m_session, kShown));
        bool heldMeanwhile = true;
        // Runs whenever the move lets events through. A single call with the commands not held
        // turns the flag false for good.
        m_fakes->busy.onProcessEvents([&] { heldMeanwhile = heldMeanwhile && m_session->commandsHeld(); });
        // Cancels after the first progress value, which by the checks below comes when 1000 rows
        // have moved.
        m_fakes->busy.cancelAfterValues(1);

        ItemDrops::moveToCategory(*m_ctx, *m_session, moving, kOther);

        QVERIFY(heldMeanwhile);
        QVERIFY(!m_fakes->busy.isRunning());
        // The split follows the order of the drop: items 1 to 1000 are in the other category, 1001
        // to 2500 are still in the old one, and the list shows those 1500.
        QCOMPARE(open().itemIdsOfCategory(kOther).value(), moving.mid(0, 1000));
        QCOMPARE(open().itemIdsOfCategory(kShown).value(), moving.mid(1000));
        QCOMPARE(m_session->items().rowCount(), 1500);
    }

    // A long move that the catalog refuses on the way closes its progress before it tells so.
    void aLongMoveRefusedClosesItsProgressFirst()
    {
        const QStringList moving = insertManyShownItems(2500);
        QCOMPARE(moving.size(), 2500);
        // Item 1500 lies well inside the 2500 rows, so the refusal meets a move that is already
        // under way.
        QVERIFY(test::refuseInCatalog(m_session->ConnString(), "UPDATE", "refused",
                                      QStringLiteral("1500#") + kShown));
        QVERIFY(ItemRecords::SelectDatas(*m_ctx, *m_session, kShown));
        // Starts as true so that the last check passes only if a box was shown and the progress
        // had stopped by then.
        bool progressAtBox = true;
        m_fakes->messageBox.onShow([&] { progressAtBox = m_fakes->busy.isRunning(); });
        m_fakes->messageBox.expect(MessageBox::Ok);

        ItemDrops::moveToCategory(*m_ctx, *m_session, moving, kOther);

        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QVERIFY(m_fakes->messageBox.last().text.contains(QStringLiteral("refused")));
        QVERIFY(!progressAtBox);
    }

    void aFailureIsReported()
    {
        // Replaces the catalog with plain text, so the drop meets a file that SQLite cannot read
        // as a database.
        QFile::remove(m_session->ConnString());
        test::writeBytes(m_session->ConnString(), "not a catalog");
        m_fakes->messageBox.expect(MessageBox::Ok);
        ItemDrops::dropOnCategory(*m_ctx, *m_session, {file("a.txt")}, kOther);
        // The catalog is named; the reason is SQLite's.
        QVERIFY(m_fakes->messageBox.last().text.startsWith(
            QStringLiteral("The items could not be written into %1: ").arg(m_session->ConnString())));
        // The single dropped file counts as not taken in, so the two numbers add up to the size of
        // the drop.
        QVERIFY(m_fakes->messageBox.last().text.endsWith(QStringLiteral("0 file(s) went in, 1 did not.")));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Exclamation));
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestItemDrops)
#include "tst_ItemDrops.moc"
