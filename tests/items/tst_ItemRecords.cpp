/*
 * Checks how item records are derived, numbered, stored and listed, using ItemRecords and
 * ItemNumbers on a working catalog. init() builds the fixture and points the members at its parts;
 * insert() and open() then reach the catalog through the session's connection string, so a test
 * that changes the string moves both. Tests put rows in first, call the function under test, and
 * read the outcome from the catalog, the session's item list, the status panel or the fake message
 * box. The numbering tests join two steps: the highest number of a category gives the start, and
 * take() finds the next free identifier from there.
 */
#include "CatalogFixture.h"
#include "ListedItems.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "fileinfo/FileInfoText.h"
#include "fileinfo/PathText.h"
#include "items/ItemNumbers.h"
#include "items/ItemRecords.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

using namespace quillnest;
using quillnest::test::listedItems;

namespace {

// The upper end of the item numbers. Parsing stops at this value, numberAfter() stays on it, and
// take() fails rather than go beyond it.
constexpr qint64 kGreatest = std::numeric_limits<qint64>::max();

QString sep()
{
    return QString(PathText::separator());
}

// A path in this system's notation from parts joined by its separator, so one table serves every system.
QString native(std::initializer_list<const char*> parts)
{
    // An empty first part gives a leading separator and an empty last part a trailing one. With a
    // slash as separator, the parts "", "a.b", "c" become /a.b/c.
    QStringList texts;
    for (const char* part : parts)
        texts.append(QString::fromUtf8(part));
    return texts.join(sep());
}

// Derives the other texts from the name, so that a field stored in the wrong place shows up in a
// comparison. The key and the identifier are given apart, because an item moved between categories
// keeps its identifier: K with 8#L is an item of K numbered in L.
ItemRecord row(const char* key, const char* id, const char* name)
{
    const QString n = QString::fromUtf8(name);
    return ItemRecord{QString::fromUtf8(key),
                      QString::fromUtf8(id),
                      n + QStringLiteral(" alias"),
                      n,
                      sep() + n,
                      QStringLiteral("time of ") + n,
                      QStringLiteral("comment of ") + n};
}

} // namespace

// Each case gets a working catalog copied from the template the build lays out, a session on it and the fake
// desktop.
class TestItemRecords : public QObject
{
    Q_OBJECT

private:
    // Owns everything the pointers below refer to.
    std::unique_ptr<test::CatalogFixture> m_fixture;
    // This pointer and the three after it refer to members of the fixture and own nothing. They
    // are valid from init() to cleanup() and must be set again for each test.
    QTemporaryDir* m_dir = nullptr;
    test::FakePlatform* m_fakes = nullptr;
    AppContext* m_ctx = nullptr;
    CatalogSession* m_session = nullptr;

    // Opens the catalog named by the session at the moment of the call. The caller owns the
    // result, and more than one may be open at a time, as in highestItemNumber().
    CatalogDatabase open()
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_session->ConnString(), CatalogDatabase::Durability::Scratch);
        // QVERIFY returns without a value, so it cannot be used in a function that returns a
        // catalog. qFatal ends the whole test program instead.
        if (!catalog)
            qFatal("the working catalog does not open: %s", qPrintable(catalog.error().description()));
        return std::move(catalog).value();
    }

    // Stores the rows in the given order, which later listings are expected to keep. The catalog
    // opened here is closed on return, before the test goes on.
    void insert(const QList<ItemRecord>& rows)
    {
        CatalogDatabase catalog = open();
        for (const ItemRecord& record : rows)
            QVERIFY(ItemRecords::InsertItem(catalog, record).ok());
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        // Without a working folder the later tests would fail for reasons that have nothing to do
        // with them, so the folder is checked before the pointers are set.
        QVERIFY(m_fixture->dir.isValid());
        m_dir = &m_fixture->dir;
        m_fakes = &m_fixture->fakes;
        m_ctx = &m_fixture->ctx;
        m_session = &m_fixture->session;
    }

    void cleanup() { m_fixture.reset(); }

    // The alias is the file name up to its last dot, or the whole name if it has none. The file
    // name is whatever follows the last separator.
    void derivation_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("fileName");
        // Only the last extension is cut, so report.final.txt keeps "report.final" as its alias.
        QTest::newRow("two extensions")
            << native({"", "Docs", "report.final.txt"}) << QStringLiteral("report.final")
            << QStringLiteral("report.final.txt");
        QTest::newRow("no extension")
            << native({"", "Notes", "README"}) << QStringLiteral("README") << QStringLiteral("README");
        // The one dot is also the last, and nothing stands before it, so the alias is empty and
        // does not fall back to the whole name.
        QTest::newRow("only a leading dot")
            << native({"", "Home", ".profile"}) << QString() << QStringLiteral(".profile");
        // The dot in A.B belongs to the folder. Looking for the last dot in the whole path would
        // cut the name at the wrong place.
        QTest::newRow("dot in the folder only")
            << native({"", "A.B", "readme"}) << QStringLiteral("readme") << QStringLiteral("readme");
        // Cutting at the second dot leaves the first one in the alias.
        QTest::newRow("two dots in a row")
            << native({"", "x", "a..b"}) << QStringLiteral("a.") << QStringLiteral("a..b");
        QTest::newRow("trailing dot")
            << native({"", "x", "name."}) << QStringLiteral("name") << QStringLiteral("name.");
        QTest::newRow("quotes") << native({"", "q", "say \"hi\" 'x'.txt"}) << QStringLiteral("say \"hi\" 'x'")
                                << QStringLiteral("say \"hi\" 'x'.txt");
        QTest::newRow("newline") << native({"", "n", "line\none.md"}) << QStringLiteral("line\none")
                                 << QStringLiteral("line\none.md");
        QTest::newRow("Chinese") << native({"", "文档", "报告.最终.doc"}) << QStringLiteral("报告.最终")
                                 << QStringLiteral("报告.最终.doc");
        QTest::newRow("hash and question mark")
            << native({"", "h#", "a#1?.txt"}) << QStringLiteral("a#1?") << QStringLiteral("a#1?.txt");
        // A path without any separator is taken as a file name as a whole.
        QTest::newRow("bare name") << QStringLiteral("plain.txt") << QStringLiteral("plain")
                                   << QStringLiteral("plain.txt");
    }

    void derivation()
    {
        QFETCH(QString, path);
        QFETCH(QString, alias);
        QFETCH(QString, fileName);
        const ItemRecord record =
            ItemRecords::MakeItemRecord(QStringLiteral("K1_"), 12, path, QStringLiteral("the time"));
        QCOMPARE(record.TreeviewNode, QStringLiteral("K1_"));
        // The identifier is the number, a hash sign and the category key: 12 and K1_ give 12#K1_.
        QCOMPARE(record.FileIndex, QStringLiteral("12#K1_"));
        QCOMPARE(record.DefineName, alias);
        QCOMPARE(record.Filename, fileName);
        QCOMPARE(record.LocalFile, path);
        QCOMPARE(record.InsertTime, QStringLiteral("the time"));
        // A new record starts without a comment.
        QCOMPARE(record.Comment, QString());
    }

    // Covers the form that takes the folder and the name apart. A separator is added if the folder
    // lacks one and is not doubled if it has one, so both rows expect the same path.
    void folderAndName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("without its separator") << native({"", "a.b", "c"});
        QTest::newRow("with its separator") << native({"", "a.b", "c", ""});
    }

    void folderAndName()
    {
        QFETCH(QString, folder);
        // Number 0 is accepted and written out as 0#K. The folder's own dot plays no part in the
        // alias, which is x.y for x.y.z.
        const ItemRecord record = ItemRecords::MakeItemRecord(QStringLiteral("K"), 0, folder,
                                                              QStringLiteral("x.y.z"), QStringLiteral("t"));
        QCOMPARE(record.LocalFile, native({"", "a.b", "c", "x.y.z"}));
        QCOMPARE(record.Filename, QStringLiteral("x.y.z"));
        QCOMPARE(record.DefineName, QStringLiteral("x.y"));
        QCOMPARE(record.FileIndex, QStringLiteral("0#K"));
    }

    // The number is read from the leading digits and ends at the first other character. Without
    // leading digits it is 0, the same as for an empty identifier.
    void itemNumberOf_data()
    {
        QTest::addColumn<QString>("fileIndex");
        QTest::addColumn<qint64>("number");
        QTest::newRow("number and key") << QStringLiteral("12#S12_") << qint64(12);
        QTest::newRow("no digits") << QStringLiteral("#S12_") << qint64(0);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("letters first") << QStringLiteral("x12#K") << qint64(0);
        QTest::newRow("leading zeros") << QStringLiteral("007#K") << qint64(7);
        QTest::newRow("no hash") << QStringLiteral("42") << qint64(42);
        QTest::newRow("greatest") << QStringLiteral("9223372036854775807#K") << kGreatest;
        // Twenty digits do not fit into 64 bits. The value is held at the greatest number and does
        // not wrap to a small or negative one.
        QTest::newRow("past the greatest") << QStringLiteral("99999999999999999999#K") << kGreatest;
    }

    void itemNumberOf()
    {
        QFETCH(QString, fileIndex);
        QFETCH(qint64, number);
        QCOMPARE(ItemRecords::itemNumberOf(fileIndex), number);
    }

    void numberAfterStaysInRange()
    {
        QCOMPARE(ItemRecords::numberAfter(5), qint64(6));
        // There is no number after the greatest, so it is returned unchanged. A caller learns that
        // the numbers have run out from take(), not from here.
        QCOMPARE(ItemRecords::numberAfter(kGreatest), kGreatest);
    }

    // Identifiers 1, 5 and 2 in K (out of order), an item moved in from L with 8, and K's 9 moved out to M.
    void highestItemNumber()
    {
        // Stays open while insert() opens the catalog a second time, so the later queries must see
        // rows written through another connection.
        CatalogDatabase catalog = open();
        Result<qint64> empty = ItemRecords::HighestItemNumber(catalog, QStringLiteral("K"));
        QVERIFY(empty.ok());
        // A category without items gives 0, so the first number handed out after it is 1.
        QCOMPARE(empty.value(), qint64(0));

        // The highest number stands in the middle, so taking the last row would give 2. The 77
        // belongs to category O and must not count for K.
        insert({row("K", "1#K", "a"), row("K", "5#K", "b"), row("K", "2#K", "c"), row("O", "77#O", "d")});
        Result<qint64> three = ItemRecords::HighestItemNumber(catalog, QStringLiteral("K"));
        QVERIFY(three.ok());
        QCOMPARE(three.value(), qint64(5));

        // The row is listed in K although its identifier ends in L. Its number still counts,
        // because membership goes by the category field.
        insert({row("K", "8#L", "moved in")});
        QCOMPARE(ItemRecords::HighestItemNumber(catalog, QStringLiteral("K")).value(), qint64(8));
    }

    // The existing rows go into the catalog, and expected holds the two numbers handed out next
    // for K.
    void batchNumbering_data()
    {
        QTest::addColumn<QList<ItemRecord>>("existing");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("empty category") << QList<ItemRecord>{} << QList<qint64>{1, 2};
        // Numbering goes on after the highest number, 5. The free 3 and 4 are not filled.
        QTest::newRow("1, 2 and 5") << QList<ItemRecord>{row("K", "1#K", "a"), row("K", "2#K", "b"),
                                                         row("K", "5#K", "c")}
                                    << QList<qint64>{6, 7};
        // 6#K and 8#K were moved out of K; their identifiers still name rows.
        QTest::newRow("identifiers taken in other categories")
            << QList<ItemRecord>{row("K", "5#K", "a"), row("L", "6#K", "b"), row("M", "8#K", "c")}
            << QList<qint64>{7, 9};
        // Only the program's own form can equal a new identifier.
        QTest::newRow("look-alikes are no collision")
            << QList<ItemRecord>{row("K", "1#K", "a"), row("L", "02#K", "b"), row("L", "2#K2", "c"),
                                 row("L", "x3#K", "d")}
            << QList<qint64>{2, 3};
    }

    void batchNumbering()
    {
        QFETCH(QList<ItemRecord>, existing);
        QFETCH(QList<qint64>, expected);
        // Must come before ItemNumbers::read(), which takes in the identifiers that exist at that
        // moment.
        insert(existing);
        CatalogDatabase catalog = open();
        // Reads identifiers across all categories, whereas HighestItemNumber() looks at one. Both
        // are needed, since an item moved out of K still occupies its identifier.
        Result<ItemNumbers> numbers = ItemNumbers::read(catalog);
        QVERIFY(numbers.ok());
        Result<qint64> highest = ItemRecords::HighestItemNumber(catalog, QStringLiteral("K"));
        QVERIFY(highest.ok());
        QList<qint64> got;
        // The loop follows the way a batch is numbered: start after the highest, take a free
        // number, and go on after the one that was given.
        qint64 next = ItemRecords::numberAfter(highest.value());
        for (int n = 0; n < expected.size(); ++n) {
            Result<qint64> number = numbers.value().take(QStringLiteral("K"), next);
            QVERIFY(number.ok());
            got.append(number.value());
            next = ItemRecords::numberAfter(number.value());
        }
        QCOMPARE(got, expected);
    }

    void numbersEndWithoutWrapping()
    {
        ItemNumbers numbers({QStringLiteral("9223372036854775807#K")});
        QVERIFY(numbers.isTaken(QStringLiteral("K"), kGreatest));
        // The greatest number is taken and there is nothing above it, so the search ends with an
        // error.
        Result<qint64> past = numbers.take(QStringLiteral("K"), kGreatest);
        QVERIFY(!past.ok());
        QCOMPARE(past.error().number(), qint64(Error::InvalidArgument));
        // The number just below is still free and is handed out as asked.
        Result<qint64> below = numbers.take(QStringLiteral("K"), kGreatest - 1);
        QVERIFY(below.ok());
        QCOMPARE(below.value(), kGreatest - 1);
        // Now both of the last two numbers are taken. The search moves up once and then fails
        // instead of starting over from low numbers.
        QVERIFY(!numbers.take(QStringLiteral("K"), kGreatest - 1).ok());
        // Taken numbers belong to a key, so the same number is free for J.
        Result<qint64> other = numbers.take(QStringLiteral("J"), kGreatest);
        QVERIFY(other.ok());
        QCOMPARE(other.value(), kGreatest);
    }

    // take() gives the first free number at or above the one asked for and remembers it. Starting
    // with 4 taken, the third request for 2 passes 2, 3 and 4 and gets 5; the last one passes 2 to
    // 6 and gets 7, so that the request for 7 gets 8.
    void numbersHandedOutAreNotHandedOutAgain()
    {
        ItemNumbers numbers({QStringLiteral("4#K")});
        QList<qint64> got;
        for (const qint64 from : {6, 2, 2, 2, 0, 2, 7})
            got.append(numbers.take(QStringLiteral("K"), from).value());
        QCOMPARE(got, (QList<qint64>{6, 2, 3, 5, 0, 7, 8}));
        QVERIFY(numbers.isTaken(QStringLiteral("K"), 5));
        // Numbers that were skipped or never asked for stay free, and those handed out for K do
        // not count for J.
        QVERIFY(!numbers.isTaken(QStringLiteral("K"), 1));
        QVERIFY(!numbers.isTaken(QStringLiteral("J"), 2));
    }

    void insertKeepsEveryField()
    {
        const ItemRecord record = row("K", "3#K", "every field");
        insert({record});
        // Reads through a newly opened catalog, so the row must really have been stored. The
        // catalog lives until the end of this statement, and the result holds its own list of
        // rows.
        Result<QList<ItemRecord>> back = open().itemsOfCategory(QStringLiteral("K"));
        QVERIFY(back.ok());
        QCOMPARE(back.value(), QList<ItemRecord>{record});
    }

    // Appending a row touches the list alone. The comment is left empty even if the record has
    // one, and the object count remains the caller's task.
    void appendRowLeavesCommentOutAndCountAlone()
    {
        ItemListModel& list = m_session->items();
        list.setItems({row("K", "1#K", "first")});
        // Set by hand to a text that will not match two rows, so that an update of the panel would
        // be noticed.
        m_session->panels().setText(StatusPanels::ObjectCount, QStringLiteral("1 Objects"));
        ItemRecords::AppendItemRow(list, row("K", "2#K", "second"));
        QCOMPARE(list.rowCount(), 2);
        ItemRecord expected = row("K", "2#K", "second");
        expected.Comment.clear();
        QCOMPARE(list.item(1), expected);
        // The identifier has no column of its own and is read through a role on the first one.
        QCOMPARE(list.index(1, 0).data(ItemListModel::FileIndexRole).toString(), QStringLiteral("2#K"));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("1 Objects"));
    }

    void insertTimeReadsTheClock()
    {
        // Day, hour, minute and second are chosen so that 09 can come from the seconds alone,
        // which the last check relies on to see that seconds are part of the text.
        m_fakes->clock.set(QDateTime(QDate(2031, 12, 30), QTime(7, 8, 9)));
        QCOMPARE(ItemRecords::InsertTime(*m_ctx),
                 FileInfoText::InsertTimeText(QLocale(), QDateTime(QDate(2031, 12, 30), QTime(7, 8, 9))));
        QVERIFY(ItemRecords::InsertTime(*m_ctx).contains(QLatin1String("09")));
    }

    void selectDatasOfAnEmptyCategory()
    {
        // A row in another category makes sure that the empty result comes from the choice of
        // category and not from an empty catalog.
        insert({row("Other", "1#Other", "elsewhere")});
        // Leaves an old row in the list, which has to disappear even though there is nothing new
        // to show.
        m_session->items().setItems({row("K", "9#K", "stale")});
        m_session->panels().setText(StatusPanels::ObjectCount, QStringLiteral("1 Objects"));
        // False here means that no rows were found. The list and the count are still brought up to
        // date, unlike after an error.
        QVERIFY(!ItemRecords::SelectDatas(*m_ctx, *m_session, QStringLiteral("K")));
        QCOMPARE(m_session->items().rowCount(), 0);
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("0 Objects"));
    }

    void selectDatasListsTheCategory()
    {
        // The identifiers are 1, 7 and 3, so the expected order is the order of insertion, not
        // that of the numbers. The second row was numbered in L but is listed in K.
        const QList<ItemRecord> three{row("K", "1#K", "one"), row("K", "7#L", "moved in"),
                                      row("K", "3#K", "three")};
        insert({three.at(0), row("L", "2#L", "other category"), three.at(1), three.at(2)});
        QSignalSpy resets(&m_session->items(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&m_session->items(), &QAbstractItemModel::rowsInserted);
        QVERIFY(ItemRecords::SelectDatas(*m_ctx, *m_session, QStringLiteral("K")));
        // One reset and no inserted rows mean that the list is replaced as a whole, so a view lays
        // out once and not for each row.
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserts.size(), 0);
        const ItemListModel& list = m_session->items();
        QCOMPARE(listedItems(list), three);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(list.index(r, 0).data(ItemListModel::FileIndexRole).toString(), three.at(r).FileIndex);
            // The icon column returns an invalid value for its text, not an empty string; what it
            // offers is an image number under another role.
            QCOMPARE(list.index(r, 0).data(Qt::DisplayRole), QVariant());
            QCOMPARE(list.index(r, 0).data(ItemListModel::ImageRole).toInt(), ItemListModel::kItemImage);
            QCOMPARE(list.index(r, ItemListModel::AliasColumn).data().toString(), three.at(r).DefineName);
            QCOMPARE(list.index(r, ItemListModel::FileNameColumn).data().toString(), three.at(r).Filename);
            QCOMPARE(list.index(r, ItemListModel::LocalFileColumn).data().toString(), three.at(r).LocalFile);
            QCOMPARE(list.index(r, ItemListModel::InsertTimeColumn).data().toString(),
                     three.at(r).InsertTime);
            QCOMPARE(list.index(r, ItemListModel::CommentColumn).data().toString(), three.at(r).Comment);
        }
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("3 Objects"));
    }

    // An empty content stands for no file at all; the test then writes nothing at that path.
    void selectDatasOfABrokenCatalog_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("this is not a catalog, only text\n");
        QTest::newRow("missing") << QByteArray();
    }

    // An error must leave the list and the count as they were and tell the user once. This sets it
    // apart from an empty category, which clears both without a message.
    void selectDatasOfABrokenCatalog()
    {
        QFETCH(QByteArray, content);
        const QString broken = m_dir->filePath(QStringLiteral("broken.dat"));
        if (!content.isEmpty())
            test::writeBytes(broken, content);
        // SelectDatas() takes the catalog's place from the session, so the string has to be
        // changed before the call.
        m_session->setConnString(broken);
        m_session->items().setItems({row("K", "9#K", "kept")});
        m_session->panels().setText(StatusPanels::ObjectCount, QStringLiteral("1 Objects"));
        // The fake message box is told its answer before the call that will show it.
        m_fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(!ItemRecords::SelectDatas(*m_ctx, *m_session, QStringLiteral("K")));
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        // The prefix is 15 characters long, so a longer text means that a description of the error
        // follows it.
        QVERIFY2(m_fakes->messageBox.last().text.startsWith(QLatin1String("ShowData Error:")) &&
                     m_fakes->messageBox.last().text.size() > 15,
                 qPrintable(m_fakes->messageBox.last().text));
        QCOMPARE(m_fakes->messageBox.last().style, 48);
        QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("SelectDatas Error"));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("1 Objects"));
        QCOMPARE(listedItems(m_session->items()), QList<ItemRecord>{row("K", "9#K", "kept")});
    }
};

// No window system is needed, because the message box, the clock and the rest of the desktop are
// replaced by fakes.
QTEST_GUILESS_MAIN(TestItemRecords)
#include "tst_ItemRecords.moc"
