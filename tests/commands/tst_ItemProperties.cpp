/*
 * Exercises the item properties command: saving edited values, the size text shown for a path, the
 * browse filters and the test for storable paths. A save is checked on both sides, by reading the
 * catalog again through stored() and by reading the session's list, so a change that reaches just
 * one of them fails. The size tests run a path through a reachability check built on a fake ping
 * and a fake clock. Test functions share nothing but m_fixture, which init() builds anew and
 * cleanup() drops.
 */
#include "CatalogFixture.h"
#include "FifoWatchdog.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "WithoutReadRight.h"
#include "commands/ItemProperties.h"
#include "fileinfo/FileInfoText.h"
#include "fileinfo/MachineReachability.h"
#include "items/ItemListModel.h"

#include <QDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

const QString kCategory = u"K3_"_s;

} // namespace

class TestItemProperties : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::CatalogFixture> m_fixture;

    // Opens the catalog anew for the lookup, so the answer comes from storage and not from the
    // session's list. An unknown identifier yields a default record, which then fails the caller's
    // comparison.
    ItemRecord stored(const QString& fileIndex)
    {
        const QList<ItemRecord> items = m_fixture->open().itemsOfCategory(kCategory).value();
        for (const ItemRecord& item : items) {
            if (item.FileIndex == fileIndex)
                return item;
        }
        return {};
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // what an earlier one stored.
    void init() { m_fixture = std::make_unique<test::CatalogFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void savingRewritesTheFourColumns()
    {
        const ItemRecord first{kCategory,    u"1#K3_"_s,         u"alias one"_s,
                               u"one.txt"_s, u"/data/one.txt"_s, u"2026-01-01 08:00:00"_s,
                               u"first"_s};
        const ItemRecord second{kCategory,    u"2#K3_"_s,         u"alias two"_s,
                                u"two.txt"_s, u"/data/two.txt"_s, u"2026-01-02 09:00:00"_s,
                                u"second"_s};
        {
            // The inner block ends this handle before the list is loaded and the save runs.
            CatalogDatabase catalog = m_fixture->open();
            QVERIFY(catalog.insertItem(first));
            QVERIFY(catalog.insertItem(second));
        }
        QVERIFY(m_fixture->session.items().showCategory(m_fixture->session.ConnString(), kCategory));
        // Set to true first, so that finding it false at the end can be put down to the save.
        m_fixture->session.setDataSaved(true);
        // The quotes, the semicolon and the SQL text must come back as plain characters, and the
        // spaces around the typed time must survive untrimmed.
        const ItemProperties::Values values{u"it's \"new\".txt"_s, u"/other/place/it's \"new\".txt"_s,
                                            u"  typed time "_s,
                                            u"a 'quoted' \"comment\"; DROP TABLE FTable"_s};

        // A stale hint: the row is found by its identifier.
        QVERIFY(ItemProperties::save(m_fixture->session, second.FileIndex, values, 0));

        // Category, identifier and alias keep the values of the second item; the other four come
        // from the typed values.
        const ItemRecord expected{kCategory,        second.FileIndex,  second.DefineName, values.Filename,
                                  values.LocalFile, values.InsertTime, values.Comment};
        QCOMPARE(stored(second.FileIndex), expected);
        QCOMPARE(stored(first.FileIndex), first);
        // The hint named row 0, yet row 1 has to change and row 0 has to stay as it was.
        QCOMPARE(m_fixture->session.items().item(1), expected);
        QCOMPARE(m_fixture->session.items().item(0), first);
        QVERIFY(!m_fixture->session.DataSaved());
    }

    void aFailedSaveChangesNothing()
    {
        const ItemRecord item{kCategory,          u"1#K3_"_s, u"alias"_s, u"one.txt"_s,
                              u"/data/one.txt"_s, u"t"_s,     u"c"_s};
        QVERIFY(m_fixture->open().insertItem(item));
        QVERIFY(m_fixture->session.items().showCategory(m_fixture->session.ConnString(), kCategory));
        m_fixture->session.setDataSaved(true);
        // Installed after the insert and the listing, so those run normally and the save is what
        // meets the refusal.
        QVERIFY(test::refuseInCatalog(m_fixture->session.ConnString(), "UPDATE", "updates refused"));

        const Status saved =
            ItemProperties::save(m_fixture->session, item.FileIndex, {u"x"_s, u"/x"_s, u"y"_s, u"z"_s});

        QVERIFY(!saved);
        QVERIFY(saved.error().description().contains(u"updates refused"_s));
        // Neither catalog nor list may take the new values, and the saved flag must stay set
        // because nothing changed.
        QCOMPARE(stored(item.FileIndex), item);
        QCOMPARE(m_fixture->session.items().item(0), item);
        QVERIFY(m_fixture->session.DataSaved());
    }

    void theSizeBox_data()
    {
        QTest::addColumn<QString>("path");       // "<dir>" stands for the test's folder
        QTest::addColumn<int>("machineAnswers"); // -1: no ping
        QTest::addColumn<QString>("expected");   // empty: "File Not Found!"
        // The expected texts come from the formatter itself, so the rows check which size is
        // chosen and not how it is written.
        const QString there = FileInfoText::sizeText(1500, QLocale());
        const QString nothing = FileInfoText::sizeText(0, QLocale());
        QTest::newRow("a file there") << u"<dir>/there.bin"_s << -1 << there;
        QTest::newRow("a deleted file") << u"<dir>/deleted.bin"_s << -1 << QString();
        QTest::newRow("a folder") << u"<dir>"_s << -1 << nothing;
        // Opening the pipe, as the size box once did, froze the whole program until a writer came.
        QTest::newRow("a named pipe") << u"<dir>/pipe"_s << -1 << nothing;
        // The path names the machine nas, whose ping is answered with no, so the text must be the
        // not-found one without the share being looked at.
        QTest::newRow("a machine that does not answer") << u"//nas/share/there.bin"_s << 0 << QString();
        QTest::newRow("a network path without a machine") << u"//nas"_s << -1 << QString();
    }

    void theSizeBox()
    {
        QFETCH(QString, path);
        QFETCH(int, machineAnswers);
        QFETCH(QString, expected);
        // The fixture's folder does not exist while the data rows are built, so they carry a
        // placeholder that is filled in here.
        path.replace(u"<dir>"_s, m_fixture->dir.path());
        test::writeBytes(m_fixture->dir.filePath(u"there.bin"_s), QByteArray(1500, 'x'));
        const QString pipe = m_fixture->dir.filePath(u"pipe"_s);
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
#endif
        if (machineAnswers >= 0)
            m_fixture->fakes.ping.expect(u"nas"_s, machineAnswers == 1);
        MachineReachability machines(m_fixture->fakes.ping, m_fixture->fakes.clock);

        // Has to watch the pipe before the call below, since a reader that opens a pipe blocks
        // until a writer comes.
        test::FifoWatchdog watchdog(pipe);
        const QString text = ItemProperties::sizeTextOf(path, machines);
        QVERIFY2(!watchdog.release(), "the size box opened the pipe");

        QCOMPARE(text, expected.isEmpty() ? ItemProperties::fileNotFoundText() : expected);
    }

    void theSizeBoxOfAFileThatCannotBeRead()
    {
        const QString locked = m_fixture->dir.filePath(u"locked.bin"_s);
        test::writeBytes(locked, QByteArray(1500, 'x'));
        MachineReachability machines(m_fixture->fakes.ping, m_fixture->fakes.clock);
        test::WithoutReadRight noRead(locked);
        // The comparison is made inside the callback because the read right is missing just while
        // it runs. The size must still be 1500, as a file's size can be asked for without opening
        // it.
        const bool sized = noRead.run([&] {
            return ItemProperties::sizeTextOf(locked, machines) == FileInfoText::sizeText(1500, QLocale());
        });
        // Comes before the verdict, so a system where the right cannot be taken away skips the
        // test instead of judging it.
        if (noRead.skippable())
            QSKIP("no place here where a file cannot be read");
        QVERIFY(sized);
    }

    void theBrowseFilters()
    {
        // The order counts as well as the texts: the preselected filter is an index into this
        // list, so 0 means the text files.
        QCOMPARE(ItemProperties::browseFilters(),
                 (QStringList{u"Txt File   (*.txt)"_s, u"Exe File   (*.exe)"_s, u"MP3 File   (*.mp3)"_s,
                              u"BMP   (*.bmp)"_s, u"JPG   (*.jpg)"_s, u"All Files   (*)"_s}));
        QCOMPARE(ItemProperties::kPreselectedFilter, 0);
    }

    void pathsThatMayBeStored_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("storable");
        // Blanks, # and ? are legal in a file name, so a path must not be judged as if it were a
        // URL.
        QTest::newRow("absolute") << u"/data/a b#?.txt"_s << true;
        QTest::newRow("relative") << u"data/a.txt"_s << false;
        QTest::newRow("a replacement character") << u"/data/a\uFFFD.txt"_s << false;
    }

    void pathsThatMayBeStored()
    {
        QFETCH(QString, path);
        QFETCH(bool, storable);
        QCOMPARE(ItemProperties::isStorablePath(path), storable);
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestItemProperties)
#include "tst_ItemProperties.moc"
