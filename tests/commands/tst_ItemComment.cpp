/*
 * Exercises ItemComment::save by comparing three things after a call: the rows in the catalog, the
 * rows in the session's list and the session's DataSaved flag. Before each case init() makes a new
 * catalog with three rows, shows them in the list and raises the flag. A case then passes a row's
 * FileIndex and a typed text to save, and reads the catalog back through the fixture. A stored
 * comment lowers the flag, while a blank text or an error leaves it raised.
 */
#include "CatalogFixture.h"
#include "ImmutableFile.h"
#include "ListedItems.h"
#include "commands/ItemComment.h"
#include "items/ItemListModel.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"

#include <QTest>
#include <memory>

using namespace quillnest;
using quillnest::test::listedItems;
using Outcome = ItemComment::Outcome;

namespace {

const QString kCategory = QStringLiteral("S11110101010101111_");

// The same n gives the same row, so a case rebuilds its expected rows instead of keeping copies.
// For example, record(2) has the alias "alias 2" and the time "3/5/24 2:07:02 PM"; n needs to be
// one digit for that time to keep its form.
ItemRecord record(int n)
{
    const QString number = QString::number(n);
    return {kCategory,
            number + QStringLiteral("#") + kCategory,
            QStringLiteral("alias ") + number,
            QStringLiteral("file") + number + QStringLiteral(".txt"),
            QStringLiteral("/data/file") + number + QStringLiteral(".txt"),
            QStringLiteral("3/5/24 2:07:0") + number + QStringLiteral(" PM"),
            QStringLiteral("comment ") + number};
}

} // namespace

class TestItemComment : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::CatalogFixture> m_fixture;
    // Points into m_fixture, so it is set again by init() and must not be used after cleanup().
    CatalogSession* m_session = nullptr;

    QList<ItemRecord> catalogued() { return m_fixture->open().itemsOfCategory(kCategory).value(); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        m_session = &m_fixture->session;
        CatalogDatabase catalog = m_fixture->open();
        QList<ItemRecord> rows;
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(catalog.insertItem(record(n)));
            rows << record(n);
        }
        // The list is filled from the catalog, so the rows have to be inserted first.
        QVERIFY(m_session->items().showCategory(m_session->ConnString(), kCategory));
        // Starting from true lets a case tell a save, which must lower the flag, from a refusal,
        // which must leave it alone.
        m_session->setDataSaved(true);
    }

    void cleanup() { m_fixture.reset(); }

    void theTrimmedTextIsSavedForTheItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("blanks around") << "  see the \"draft\" folder\t\n "
                                       << "see the \"draft\" folder";
        // Quotes of both kinds and a semicolon would end a statement pasted together from text;
        // here they have to come back as plain characters.
        QTest::newRow("quotes") << "it's a \"quote\"; DROP TABLE FTable; --"
                                << "it's a \"quote\"; DROP TABLE FTable; --";
        // Trimming concerns the ends alone, so the line break inside the text keeps both its
        // characters.
        QTest::newRow("lines inside") << "first\r\nsecond"
                                      << "first\r\nsecond";
        const QString longText = QString(50000, u'\'') + QString(50000, u'"');
        QTest::newRow("100,000 characters") << longText << longText;
    }
    void theTrimmedTextIsSavedForTheItem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // Row 2 has a neighbour on either side, so an update that reaches too far shows up in the
        // comparison.
        const Result<Outcome> outcome = ItemComment::save(*m_session, record(2).FileIndex, typed);
        QVERIFY(outcome);
        QCOMPARE(outcome.value(), Outcome::Saved);

        // Only the comment of that one item changes, in the catalog and in the list.
        QList<ItemRecord> expected{record(1), record(2), record(3)};
        expected[1].Comment = saved;
        QCOMPARE(catalogued(), expected);
        QCOMPARE(listedItems(m_session->items()), expected);
        QVERIFY(!m_session->DataSaved());
    }

    void aBlankCommentIsNotSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "    ";
        QTest::newRow("blanks of every kind") << " \t\r\n ";
    }
    void aBlankCommentIsNotSaved()
    {
        QFETCH(QString, typed);
        const Result<Outcome> outcome = ItemComment::save(*m_session, record(2).FileIndex, typed);
        QVERIFY(outcome);
        // A blank text is a successful result with its own outcome, not an error.
        QCOMPARE(outcome.value(), Outcome::NothingToSave);
        const QList<ItemRecord> unchanged{record(1), record(2), record(3)};
        QCOMPARE(catalogued(), unchanged);
        QCOMPARE(listedItems(m_session->items()), unchanged);
        QVERIFY(m_session->DataSaved());
    }

    // The list has moved on to another category: the catalog row still takes the comment.
    void anItemTheListNoLongerShows()
    {
        const QList<ItemRecord> other{{QStringLiteral("S2_"), QStringLiteral("9#S2_"), QStringLiteral("a"),
                                       QStringLiteral("f"), QStringLiteral("/l"), QStringLiteral("t"),
                                       QStringLiteral("c")}};
        // Replaces the listed rows without touching the catalog, so record(3) now exists in the
        // catalog alone.
        m_session->items().setItems(other, QStringLiteral("S2_"));
        QVERIFY(ItemComment::save(*m_session, record(3).FileIndex, QStringLiteral(" later ")));
        QCOMPARE(catalogued().at(2).Comment, QStringLiteral("later"));
        QCOMPARE(listedItems(m_session->items()), other);
        QVERIFY(!m_session->DataSaved());
    }

    void noItem()
    {
        // The null FileIndex names no item, and save reports that as an error even though the text
        // itself could be stored.
        const Result<Outcome> outcome = ItemComment::save(*m_session, QString(), QStringLiteral("text"));
        QVERIFY(!outcome);
        QCOMPARE(outcome.error().number(), qint64(Error::ObjectNotSet));
        QCOMPARE(catalogued(), (QList<ItemRecord>{record(1), record(2), record(3)}));
        QVERIFY(m_session->DataSaved());
    }

    void aFailedUpdateChangesNothing()
    {
        const QList<ItemRecord> unchanged{record(1), record(2), record(3)};
        {
            // The inner block ends the life of this object before the catalog is read back for the
            // comparison.
            test::ImmutableFile locked(m_session->ConnString());
            if (!locked.isActive())
                QSKIP("chattr +i is not available here");
            const Result<Outcome> outcome =
                ItemComment::save(*m_session, record(1).FileIndex, QStringLiteral("new"));
            QVERIFY(!outcome);
            QVERIFY(!outcome.error().description().isEmpty());
        }
        QCOMPARE(catalogued(), unchanged);
        QCOMPARE(listedItems(m_session->items()), unchanged);
        QVERIFY(m_session->DataSaved());
    }

    void aCatalogThatIsMissing()
    {
        // SQLite can create a missing database file but not a missing folder, so the path cannot
        // be opened.
        m_session->setConnString(m_fixture->dir.filePath(QStringLiteral("none/Temp.dat")));
        QVERIFY(!ItemComment::save(*m_session, record(1).FileIndex, QStringLiteral("new")));
        QCOMPARE(listedItems(m_session->items()), (QList<ItemRecord>{record(1), record(2), record(3)}));
        QVERIFY(m_session->DataSaved());
    }
};

QTEST_GUILESS_MAIN(TestItemComment)
#include "tst_ItemComment.moc"
