/*
 * Runs ItemDeletion::Delete against a real catalog, real files and a real trash folder, with
 * scripted answers to the message boxes. A case fills catalog and list through catalogue(), queues
 * the answers in the order the boxes will appear, and calls Delete with row numbers. It then
 * compares list, catalog, files, object count and session state. Callbacks on the fake busy
 * indicator look at the catalog while a deletion is still running, or block it at a chosen moment.
 * The environment that places the trash is set once, before the first case.
 */
#include "BusyCatalogReader.h"
#include "CatalogFixture.h"
#include "EnvironmentOverride.h"
#include "ListedItems.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "commands/ItemDeletion.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using namespace quillnest;
using quillnest::test::listedItems;
using quillnest::test::readBytes;
using quillnest::test::writeBytes;

namespace {

const QString kShown = QStringLiteral("S11110101010101111_");
const QString kOther = QStringLiteral("S22220202020202222_");
const int kQuestion = MessageBox::YesNo | MessageBox::Question;
const QString kFirstQuestion = QStringLiteral("Delete selected item(s) in list? ");
const QString kSecondQuestion = QStringLiteral("delete the original of the file at the same time? ");

// The path is a parameter because the files lie in a temporary folder known only at run time. The
// quotes in the file name and the comment make plain inserts and deletes a check of quoting too:
// number 2 gets the name file "2".txt and the comment '2'.
ItemRecord record(const QString& category, int n, const QString& path)
{
    const QString number = QString::number(n);
    return ItemRecord{category,
                      number + QLatin1Char('#') + category,
                      QStringLiteral("alias ") + number,
                      QStringLiteral("file \"") + number + QStringLiteral("\".txt"),
                      path,
                      QStringLiteral("2026-01-0") + number + QStringLiteral(" 10:00:00"),
                      QStringLiteral("comment '") + number + QLatin1Char('\'')};
}

} // namespace

// GIO reads the home and the data folder once per process, so one pair serves every case; each case starts
// from an empty trash and a fresh catalog.
class TestItemDeletion : public QObject
{
    Q_OBJECT

private:
    // Declared before the environment overrides, so it is destroyed after them and the folders
    // they name exist as long as they do.
    QTemporaryDir m_home;
    QString m_dataHome;
    std::unique_ptr<test::EnvironmentOverride> m_homeVariable;
    std::unique_ptr<test::EnvironmentOverride> m_dataVariable;
    std::unique_ptr<test::CatalogFixture> m_fixture;
    // This pointer and m_session lead into m_fixture; init() sets both, and they are stale once
    // cleanup() has run.
    test::FakePlatform* m_fakes = nullptr;
    CatalogSession* m_session = nullptr;
    // Kept in list order, so m_items.at(n) is the record shown in row n and serves as the expected
    // value for it.
    QList<ItemRecord> m_items;

    CatalogDatabase open() { return m_fixture->open(); }
    // The trash keeps a file under its own name in "Trash/files", so "work/file 2.txt" is looked
    // for as "file 2.txt" there. That holds as long as no file of the same name is already in the
    // trash, which is why init() empties it.
    QString trashed(const QString& path) const
    {
        return m_dataHome + QStringLiteral("/Trash/files/") + QFileInfo(path).fileName();
    }
    // Only forms the path; catalogue() writes the file when it is asked to.
    QString workFile(int n) const
    {
        return m_home.filePath(QStringLiteral("work/file ") + QString::number(n) + QStringLiteral(".txt"));
    }

    // Items 0 to count-1 of the listed category, with their files, and one item of another category.
    // Rows 0 to count - 1: a selection of the whole of a long list.
    static QList<int> firstRows(int count)
    {
        QList<int> rows;
        for (int n = 0; n < count; ++n)
            rows.append(n);
        return rows;
    }

    // Leaves the session as after opening a category: rows listed, count shown, first item
    // current. The records are numbered from 0, so row, record number and file content agree.
    void catalogue(int count, bool withFiles)
    {
        m_items.clear();
        CatalogDatabase catalog = open();
        for (int n = 0; n < count; ++n) {
            m_items.append(record(kShown, n, workFile(n)));
            if (withFiles)
                writeBytes(workFile(n), QByteArray::number(n));
            QVERIFY(catalog.insertItem(m_items.last()).ok());
        }
        // A row outside the listed category reveals a delete that reaches too far. Its path is
        // just text to compare, since no file is written for it.
        QVERIFY(catalog.insertItem(record(kOther, 1, workFile(1000))).ok());
        // Reads the rows from the catalog, so it has to follow the inserts.
        QVERIFY(m_session->items().showCategory(m_session->ConnString(), kShown));
        m_session->panels().setText(StatusPanels::ObjectCount, m_session->panels().objectCountText(count));
        // With no rows a current item is still named, so the empty-list case is not mistaken for
        // the one without a current item.
        m_session->setCurrentItem(m_items.isEmpty() ? QStringLiteral("1#") + kShown
                                                    : m_items.first().FileIndex);
    }

    // Turns row numbers into records, so a case can state what should remain as a short list such
    // as {1, 3}. The numbers must be valid positions in m_items.
    QList<ItemRecord> itemsOf(const QList<int>& numbers) const
    {
        QList<ItemRecord> items;
        for (int n : numbers)
            items.append(m_items.at(n));
        return items;
    }

    // The list and the catalog both hold exactly these items, in this order; the other category is whole.
    void verifyRemaining(const QList<int>& numbers)
    {
        QCOMPARE(listedItems(m_session->items()), itemsOf(numbers));
        QCOMPARE(open().itemsOfCategory(kShown).value(), itemsOf(numbers));
        QCOMPARE(open().itemsOfCategory(kOther).value(),
                 QList<ItemRecord>{record(kOther, 1, workFile(1000))});
    }

    // Makes a DELETE of this one item fail with the text "refused", while the other rows can still
    // be deleted.
    void refuseDeleting(int n)
    {
        QVERIFY(test::refuseInCatalog(m_fixture->session.ConnString(), "DELETE", "refused",
                                      m_items.at(n).FileIndex));
    }

    // Takes a count of 1 or 2 and checks that many questions from the start. Further boxes, such
    // as a failure notice, are allowed; a case that permits none compares the number of boxes
    // itself.
    void verifyQuestions(int count)
    {
        const auto& shown = m_fakes->messageBox.shown();
        // Has to come before the calls of at(), which need an existing entry.
        QVERIFY(shown.size() >= count);
        QCOMPARE(shown.at(0).text, kFirstQuestion);
        QCOMPARE(shown.at(0).style, kQuestion);
        QCOMPARE(shown.at(0).title, QStringLiteral("Quillnest"));
        if (count > 1) {
            QCOMPARE(shown.at(1).text, kSecondQuestion);
            QCOMPARE(shown.at(1).style, kQuestion);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The files live beside the home, on its file system, so they go to the home's trash.
        m_dataHome = m_home.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(m_dataHome));
        m_homeVariable = std::make_unique<test::EnvironmentOverride>("HOME", m_home.path());
        // The trash lies below this folder, where trashed() looks for it. Without the variable it
        // would be in .local/share under the home.
        m_dataVariable = std::make_unique<test::EnvironmentOverride>("XDG_DATA_HOME", m_dataHome);
    }

    void init()
    {
        // removeRecursively() also returns true for a folder that does not exist, so the first
        // case passes here as well.
        QVERIFY(QDir(m_dataHome + QStringLiteral("/Trash")).removeRecursively());
        QVERIFY(QDir(m_home.filePath(QStringLiteral("work"))).removeRecursively());
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("work"))));
        m_fixture = std::make_unique<test::CatalogFixture>();
        m_fakes = &m_fixture->fakes;
        m_session = &m_fixture->session;
        // Raised so that a case can see whether Delete lowers it.
        m_session->setDataSaved(true);
    }

    void cleanup() { m_fixture.reset(); }

    void threeOfFiveSelected_data()
    {
        QTest::addColumn<bool>("deleteFiles");
        QTest::newRow("Yes, No: the files stay") << false;
        QTest::newRow("Yes, Yes: the files go to the trash") << true;
    }

    void threeOfFiveSelected()
    {
        QFETCH(bool, deleteFiles);
        catalogue(5, true);
        m_fakes->messageBox.expect(MessageBox::Yes);
        // The second answer decides whether the files go along with their catalog rows.
        m_fakes->messageBox.expect(deleteFiles ? MessageBox::Yes : MessageBox::No);
        bool heldMeanwhile = false;
        // What another connection sees between the files: each row's deletion is committed before the
        // next file, so no transaction waits on the trash.
        QList<qsizetype> committedMeanwhile;
        m_fakes->busy.onProcessEvents([&] {
            heldMeanwhile = m_session->commandsHeld();
            committedMeanwhile.append(open().itemIdsOfCategory(kShown).value().size());
        });

        // The rows are given out of order on purpose: the outcome must not depend on the order of
        // the selection.
        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {4, 0, 2}));

        verifyQuestions(2);
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        verifyRemaining({1, 3});
        for (int n : {0, 2, 4}) {
            QCOMPARE(QFileInfo::exists(workFile(n)), !deleteFiles);
            // readBytes() gives "<unreadable>" for a file it cannot read, so this value stands for
            // "nothing arrived in the trash".
            QCOMPARE(readBytes(trashed(workFile(n))),
                     deleteFiles ? QByteArray::number(n) : QByteArrayLiteral("<unreadable>"));
        }
        for (int n : {1, 3})
            QCOMPARE(readBytes(workFile(n)), QByteArray::number(n));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("2 Objects"));
        QCOMPARE(m_session->CurrentItem(), QString());
        QVERIFY(!m_session->DataSaved());
        // If the files stay, no events are processed in this short run, so the callback leaves the
        // flag false and the list of counts empty.
        QCOMPARE(heldMeanwhile, deleteFiles);
        // Three rows leave a list of five, and the callback sees the count after each one: 4, 3,
        // 2. Counts of 5 would mean that the deletions were still waiting for a commit.
        const QList<qsizetype> expectedMeanwhile =
            deleteFiles ? QList<qsizetype>{4, 3, 2} : QList<qsizetype>();
        QCOMPARE(committedMeanwhile, expectedMeanwhile);
        QVERIFY(!m_session->commandsHeld());
        // Progress only where each file can take its time.
        QCOMPARE(m_fakes->busy.calls().contains(QStringLiteral("start Quillnest||3")), deleteFiles);
    }

    void missingFileIsCountedAndTheOthersGo()
    {
        catalogue(5, true);
        // Removed after cataloguing, so row 2 has a catalog entry but nothing to send to the
        // trash.
        QVERIFY(QFile::remove(workFile(2)));
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Ok);

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {1, 2, 3}));

        QCOMPARE(m_fakes->messageBox.last().text,
                 QStringLiteral("1 file(s) could not be sent to the trash."));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Exclamation));
        // Row 2 is gone as well: a file that cannot be sent to the trash does not keep its catalog
        // row.
        verifyRemaining({0, 4});
        QCOMPARE(readBytes(trashed(workFile(1))), QByteArray("1"));
        QCOMPARE(readBytes(trashed(workFile(3))), QByteArray("3"));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("2 Objects"));
    }

    void cataloguedFolderGoesWhole()
    {
        catalogue(2, true);
        const QString folder = m_home.filePath(QStringLiteral("work/a folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
        writeBytes(folder + QStringLiteral("/inner/inside.txt"), "inside");
        // The number 7 gives the folder a FileIndex of its own. Its place in the list is still row
        // 2, after records 0 and 1, and that is the row passed to Delete.
        ItemRecord item = record(kShown, 7, folder);
        QVERIFY(open().insertItem(item).ok());
        m_items.append(item);
        // The insert reached the catalog alone, so the list has to be read again before the row
        // can be selected.
        QVERIFY(m_session->items().showCategory(m_session->ConnString(), kShown));
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Yes);

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {2}));

        verifyRemaining({0, 1});
        QVERIFY(!QFileInfo::exists(folder));
        // The folder is moved as one entry, with its inner folders and files still in place below
        // it.
        QCOMPARE(readBytes(trashed(folder) + QStringLiteral("/inner/inside.txt")), QByteArray("inside"));
    }

    void currentItemButNothingSelected()
    {
        catalogue(5, true);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Yes);

        // Both questions depend on the current item, not on the selection, so they are asked even
        // though there is no row to delete. The run then still clears the current item and lowers
        // DataSaved.
        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {}));

        verifyQuestions(2);
        verifyRemaining({0, 1, 2, 3, 4});
        for (int n = 0; n < 5; ++n)
            QVERIFY(QFileInfo::exists(workFile(n)));
        QCOMPARE(m_session->CurrentItem(), QString());
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("5 Objects"));
        QVERIFY(!m_session->DataSaved());
    }

    void emptyListAsksNothing()
    {
        catalogue(0, false);
        // A text that Delete would not write itself, so the later check can tell whether the count
        // was refreshed.
        m_session->panels().setText(StatusPanels::ObjectCount, QStringLiteral("stale"));

        // Row 0 does not exist in an empty list; the call must return false without a question and
        // without touching the current item.
        QVERIFY(!ItemDeletion::Delete(m_fixture->ctx, *m_session, {0}));

        QVERIFY(m_fakes->messageBox.shown().isEmpty());
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("0 Objects"));
        QCOMPARE(m_session->CurrentItem(), QStringLiteral("1#") + kShown);
        QVERIFY(m_session->DataSaved());
    }

    void noCurrentItem()
    {
        catalogue(5, true);
        m_session->setCurrentItem(QString());
        m_session->panels().setText(StatusPanels::ObjectCount, QStringLiteral("stale"));
        m_fakes->messageBox.expect(MessageBox::Ok);

        QVERIFY(!ItemDeletion::Delete(m_fixture->ctx, *m_session, {0, 1}));

        QCOMPARE(m_fakes->messageBox.last().text,
                 QStringLiteral("No files selected. You need to select files for this operation."));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Information));
        verifyRemaining({0, 1, 2, 3, 4});
        // Unlike the empty list, a missing current item ends the call before the count is
        // refreshed, so the old text stays.
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("stale"));
        QVERIFY(m_session->DataSaved());
    }

    void noToTheFirstQuestion()
    {
        catalogue(5, true);
        m_fakes->messageBox.expect(MessageBox::No);

        // The first No ends the call with false, and the question about the files is not asked.
        QVERIFY(!ItemDeletion::Delete(m_fixture->ctx, *m_session, {0, 1}));

        verifyQuestions(1);
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        verifyRemaining({0, 1, 2, 3, 4});
        for (int n = 0; n < 5; ++n)
            QVERIFY(QFileInfo::exists(workFile(n)));
        QCOMPARE(m_session->CurrentItem(), m_items.first().FileIndex);
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("5 Objects"));
        // DataSaved is lowered although nothing was deleted, while the current item and the count
        // keep their values.
        QVERIFY(!m_session->DataSaved());
    }

    void failingStatementStopsTheWalk_data()
    {
        QTest::addColumn<bool>("deleteFiles");
        QTest::newRow("catalog only") << false;
        QTest::newRow("with the files") << true;
    }

    // Walking from the last row, row 4 goes, row 2's statement fails, and row 1 is never reached.
    void failingStatementStopsTheWalk()
    {
        QFETCH(bool, deleteFiles);
        catalogue(5, true);
        // Set up after catalogue(), because it needs the record of row 2 and the catalog that
        // holds it.
        refuseDeleting(2);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(deleteFiles ? MessageBox::Yes : MessageBox::No);
        m_fakes->messageBox.expect(MessageBox::Ok);

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {1, 2, 4}));

        QCOMPARE(m_fakes->messageBox.shown().size(), 3);
        const QString failure = m_fakes->messageBox.last().text;
        // The text in the parentheses is left out of the comparison. The tally is checked in full:
        // row 4 makes 1 deleted, rows 2 and 1 make 2 that were not.
        QVERIFY2(failure.startsWith(QStringLiteral("The items could not be deleted from %1: refused (")
                                        .arg(m_session->ConnString())) &&
                     failure.endsWith(QStringLiteral("). 1 item(s) were deleted, 2 were not.")),
                 qPrintable(failure));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Exclamation));
        verifyRemaining({0, 1, 2, 3});
        QCOMPARE(QFileInfo::exists(workFile(4)), !deleteFiles);
        // File 2 is still in place because a row's catalog entry goes before its file. In the
        // other order the file would be in the trash while its row stayed listed.
        QCOMPARE(readBytes(workFile(2)), QByteArray("2"));
        QCOMPARE(readBytes(workFile(1)), QByteArray("1"));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("4 Objects"));
        QCOMPARE(m_session->CurrentItem(), QString());
        QVERIFY(!m_session->commandsHeld());
    }

    // The deletes ran, but their commit found the catalog busy: none of them is in the file, so every row
    // stays listed.
    void aFailedCommitKeepsEveryRow()
    {
        catalogue(5, false);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::No);
        m_fakes->messageBox.expect(MessageBox::Ok);
        {
            test::BusyCatalogReader reader(m_session->ConnString());
            // Without the hold the commit would succeed and the case would test nothing.
            QVERIFY(reader.isHolding());
            // Delete returns true once the first question was answered with Yes, even if no row
            // could be deleted. The message box, not the return value, tells the user about the
            // failure.
            QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {1, 2, 4}));
        }
        QCOMPARE(m_fakes->messageBox.shown().size(), 3);
        // All three deletes belonged to the commit that failed, so the tally counts none of them
        // as done.
        QVERIFY2(
            m_fakes->messageBox.last().text.endsWith(QStringLiteral("0 item(s) were deleted, 3 were not.")),
            qPrintable(m_fakes->messageBox.last().text));
        verifyRemaining({0, 1, 2, 3, 4});
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("5 Objects"));
    }

    // A long delete commits as it goes: a commit that finds the catalog busy takes back only the rows since
    // the commit before it, and those stay listed.
    void aFailedLaterCommitKeepsTheRowsCommittedBefore()
    {
        catalogue(12000, false);
        const QList<int> selected = firstRows(12000);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::No);
        m_fakes->messageBox.expect(MessageBox::Ok);
        std::optional<test::BusyCatalogReader> reader;
        m_fakes->busy.onProcessEvents([&] {
            // The catalog starts with 12000 listed rows and one of the other category, 12001 in
            // all. A lower count proves that a first commit has reached the file, and from then on
            // the reader blocks the next one. The test of reader keeps it from being created
            // twice.
            if (!reader && test::numberFrom(m_session->ConnString(), "SELECT count(*) FROM FTable") < 12001)
                reader.emplace(m_session->ConnString());
        });

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, selected));
        // Ends the hold before the catalog is opened for the checks.
        reader.reset();

        const qsizetype left = open().itemsOfCategory(kShown).value().size();
        // How many rows went before the blocked commit is not fixed here; some must be gone and
        // some must be left.
        QVERIFY(left > 0 && left < 12000);
        QVERIFY2(m_fakes->messageBox.last().text.endsWith(
                     QStringLiteral("%1 item(s) were deleted, %2 were not.").arg(12000 - left).arg(left)),
                 qPrintable(m_fakes->messageBox.last().text));
        // Rows are deleted from the last one upwards, so those left are the first ones, 0 to left
        // - 1.
        QList<int> kept;
        for (int n = 0; n < left; ++n)
            kept.append(n);
        verifyRemaining(kept);
    }

    void catalogThatCannotOpenChangesNothing()
    {
        catalogue(3, true);
        QVERIFY(QFile::remove(m_session->ConnString()));
        // The file exists but holds no database, so the failure comes from its content and not
        // from a missing path.
        writeBytes(m_session->ConnString(), "not a catalog");
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Ok);

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {0, 1, 2}));

        QVERIFY(m_fakes->messageBox.last().text.startsWith(
            QStringLiteral("The items could not be deleted from %1: ").arg(m_session->ConnString())));
        QVERIFY(
            m_fakes->messageBox.last().text.endsWith(QStringLiteral("0 item(s) were deleted, 3 were not.")));
        // Compares the list alone, because there is no readable catalog left to compare it with.
        QCOMPARE(listedItems(m_session->items()), m_items);
        for (int n = 0; n < 3; ++n)
            QVERIFY(QFileInfo::exists(workFile(n)));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("3 Objects"));
    }

    void cancelStopsAfterTheCurrentFile()
    {
        catalogue(5, true);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Yes);
        // Cancels at the first progress value. The walk starts at the last selected row, so row 4
        // is finished and rows 2 and 1 are not started.
        m_fakes->busy.cancelAfterValues(1);

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, {1, 2, 4}));

        // The last row went with its file; the list still matches the catalog.
        QCOMPARE(m_fakes->messageBox.shown().size(), 2);
        verifyRemaining({0, 1, 2, 3});
        QCOMPARE(readBytes(trashed(workFile(4))), QByteArray("4"));
        QCOMPARE(readBytes(workFile(2)), QByteArray("2"));
        QCOMPARE(readBytes(workFile(1)), QByteArray("1"));
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("4 Objects"));
        QCOMPARE(m_session->CurrentItem(), QString());
        QVERIFY(!m_session->DataSaved());
        QVERIFY(!m_fakes->busy.isRunning());
    }

    void tenThousandSelectedRows()
    {
        // Every sixth row stays: the deleted rows are scattered over the list, not one block.
        catalogue(12000, false);
        QList<int> selected;
        QList<int> kept;
        // Keeps rows 5, 11, 17 and so on up to 11999, which is 2000 of the 12000.
        for (int n = 0; n < 12000; ++n)
            (n % 6 == 5 ? kept : selected).append(n);
        QCOMPARE(selected.size(), 10000);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::No);

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, selected));

        verifyRemaining(kept);
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount), QStringLiteral("2000 Objects"));
    }

    // Many rows out of the catalog alone: the window answers meanwhile, the commands held, and a cancel
    // keeps what was deleted until then, last rows first.
    void aLongDeleteCancelledKeepsWhatItDeleted()
    {
        catalogue(12000, false);
        const QList<int> selected = firstRows(12000);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::No);
        // Starts true and is combined with each observation, so a single moment without held
        // commands turns it false for good.
        bool heldMeanwhile = true;
        m_fakes->busy.onProcessEvents([&] { heldMeanwhile = heldMeanwhile && m_session->commandsHeld(); });
        // Twelve steps read the rows' identifiers, the thirteenth comes after the first deletions.
        m_fakes->busy.cancelAfterValues(13);

        QVERIFY(ItemDeletion::Delete(m_fixture->ctx, *m_session, selected));

        QVERIFY(heldMeanwhile);
        QVERIFY(!m_session->commandsHeld());
        QVERIFY(!m_fakes->busy.isRunning());
        // Twelve steps for reading 12000 rows make 1000 rows a step. The cancel comes after the
        // first 1000 deletions, which took rows 11999 down to 11000.
        const int left = 12000 - 1000;
        QList<int> kept;
        for (int n = 0; n < left; ++n)
            kept.append(n);
        verifyRemaining(kept);
        QVERIFY(!m_session->DataSaved());
    }
};

// Runs with a QCoreApplication and so needs no display; the message boxes are fakes.
QTEST_GUILESS_MAIN(TestItemDeletion)
#include "tst_ItemDeletion.moc"
