/*
 * Checks how a batch of files becomes items of a category, whether the files come from the file
 * dialog, from a drop or from a direct call. A test puts the target category's key into the
 * CategoryKey panel, queues the answers of the fake dialog and message box, and runs the import.
 * It then compares three views of the result: the rows in the catalog, the rows in the item list,
 * and what the user was told. The failure tests demand that these views agree even when just part
 * of the batch went in.
 */
#include "CatalogFixture.h"
#include "ListedItems.h"
#include "SmallCatalogDisk.h"
#include "SqliteProbe.h"
#include "items/FileImport.h"
#include "items/ItemDrops.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillnest;
using quillnest::test::listedItems;

namespace {

// An item's identifier is its number, "#" and the key of its category, so the first item here is
// "1#" followed by this text.
const QString kKey = QStringLiteral("S12340101010101234_");

} // namespace

class TestFileImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::CatalogFixture> m_fixture;
    // These three pointers lead into m_fixture. They are set by init() and must not be used once
    // cleanup() has destroyed it.
    test::FakePlatform* m_fakes = nullptr;
    AppContext* m_ctx = nullptr;
    CatalogSession* m_session = nullptr;

    CatalogDatabase open() { return m_fixture->open(); }
    // Gives an absolute path in the fixture's folder without creating the file. The imports below
    // succeed on such paths, so they work from the name and do not need the file to exist.
    QString file(const QString& name) const
    {
        return QDir::toNativeSeparators(m_fixture->dir.filePath(name));
    }

private slots:
    // Qt Test calls this before each test and each data row, so no row sees items that an earlier
    // one stored.
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        m_fakes = &m_fixture->fakes;
        m_ctx = &m_fixture->ctx;
        m_session = &m_fixture->session;
        // The message texts are compared literally, in English.
        m_ctx->CurrentLanguage = QStringLiteral("English");
        // With the clock standing still, a time worked out after the import equals the time stored
        // during it.
        m_fakes->clock.set(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    }

    void cleanup() { m_fixture.reset(); }

    void withoutACategoryNothingStarts()
    {
        m_fakes->messageBox.expect(MessageBox::Ok);
        // The flag is set first so that the last check means something: an import that stops for
        // want of a category must not mark the catalog as changed.
        m_session->setDataSaved(true);
        FileImport::importFromDialog(*m_ctx, *m_session);
        QVERIFY(m_fakes->fileDialog.asked().isEmpty());
        QCOMPARE(m_fakes->messageBox.last().text, QStringLiteral("Please select a category to import!"));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Information));
        QVERIFY(m_session->DataSaved());
    }

    void aCancelledDialogInsertsNothing()
    {
        m_session->panels().setText(StatusPanels::CategoryKey, kKey);
        m_session->setDataSaved(true);
        // An empty list of files is how the dialog reports a cancel.
        m_fakes->fileDialog.expect({});
        FileImport::importFromDialog(*m_ctx, *m_session);
        QCOMPARE(m_fakes->fileDialog.asked().size(), 1);
        const auto asked = m_fakes->fileDialog.asked().first();
        QCOMPARE(asked.title, QStringLiteral("Select one or More Files"));
        QCOMPARE(asked.filters.size(), 6);
        QCOMPARE(asked.filters.first(), QStringLiteral("Txt File   (*.txt)"));
        QCOMPARE(asked.filters.last(), QStringLiteral("All Files   (*)"));
        QCOMPARE(asked.selectedFilter, 5);
        CatalogDatabase catalog = open();
        QVERIFY(catalog.itemIds().value().isEmpty());
        // The close will offer to save, as after any import that got past the category check.
        QVERIFY(!m_session->DataSaved());
    }

    void chosenFilesBecomeItemsOfTheCurrentCategory_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("the list shows the category") << true;
        QTest::newRow("the list shows another") << false;
    }

    // The catalog must get the same rows in both cases; just the visible list and its count depend
    // on which category is shown.
    void chosenFilesBecomeItemsOfTheCurrentCategory()
    {
        QFETCH(bool, listed);
        {
            // An item 4 already there: the new ones go on from 5.
            CatalogDatabase catalog = open();
            QVERIFY(ItemRecords::InsertItem(
                        catalog, ItemRecords::MakeItemRecord(kKey, 4, file(QStringLiteral("old.txt")),
                                                             QStringLiteral("then")))
                        .ok());
        }
        m_session->panels().setText(StatusPanels::CategoryKey, kKey);
        // The list starts empty although the catalog already holds item 4, so a correct import
        // adds four rows to it and does not reload the fifth.
        m_session->items().setItems({}, listed ? kKey : QStringLiteral("S0000other_"));
        // The names cover two dots, a single dot in front, no dot, and quotes with a space and
        // Chinese characters.
        const QStringList chosen{file(QStringLiteral("report.final.txt")), file(QStringLiteral(".profile")),
                                 file(QStringLiteral("README")), file(QStringLiteral("b\"quote\" 测试.mp3"))};
        m_fakes->fileDialog.expect(chosen);
        FileImport::importFromDialog(*m_ctx, *m_session);

        Result<QList<ItemRecord>> stored = open().itemsOfCategory(kKey);
        QVERIFY(stored.ok());
        QCOMPARE(stored.value().size(), 5);
        // The alias is the file name cut at its last dot: "report.final.txt" gives "report.final",
        // and ".profile" gives an empty alias.
        const QStringList aliases{QStringLiteral("report.final"), QString(), QStringLiteral("README"),
                                  QStringLiteral("b\"quote\" 测试")};
        const QString time = ItemRecords::InsertTime(*m_ctx);
        for (int i = 0; i < chosen.size(); ++i) {
            // Row 0 is the old item 4, so the new items begin at row 1.
            const ItemRecord& item = stored.value().at(i + 1);
            QCOMPARE(item.TreeviewNode, kKey);
            // For i = 0 this is "5#" and the key, for i = 3 it is "8#" and the key.
            QCOMPARE(item.FileIndex, QString::number(5 + i) + u'#' + kKey);
            QCOMPARE(item.DefineName, aliases.at(i));
            QCOMPARE(item.Filename, QFileInfo(chosen.at(i)).fileName());
            QCOMPARE(item.LocalFile, chosen.at(i));
            QCOMPARE(item.InsertTime, time);
            QCOMPARE(item.Comment, QString());
        }
        // Rows follow only in the list of the category imported into, and panel 3 counts them.
        QCOMPARE(m_session->items().rowCount(), listed ? 4 : 0);
        if (listed)
            QCOMPARE(m_session->items().item(3).FileIndex, QString::number(8) + u'#' + kKey);
        QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount),
                 listed ? QStringLiteral("4 Objects") : QStringLiteral("0 Objects"));
        QVERIFY(!m_session->DataSaved());
        QVERIFY(m_fakes->messageBox.shown().isEmpty());
    }

    void namesThatCannotBeStoredAreCounted()
    {
        m_session->panels().setText(StatusPanels::CategoryKey, kKey);
        // The byte 0xff does not occur in UTF-8, so the decoded text cannot be turned back into
        // the name the file has on disk.
        const QString undecodable = QFile::decodeName(QByteArray("/tmp/bad-\xff-name.txt"));
        m_fakes->fileDialog.expect(
            {QStringLiteral("relative/name.txt"), file(QStringLiteral("fine.txt")), undecodable});
        m_fakes->messageBox.expect(MessageBox::Ok);
        FileImport::importFromDialog(*m_ctx, *m_session);
        // The skipped files use up no number: "fine.txt" is second in the batch and still becomes
        // item 1.
        QCOMPARE(open().itemIds().value(), QStringList{QStringLiteral("1#") + kKey});
        QCOMPARE(m_fakes->messageBox.last().text,
                 QStringLiteral("2 file(s) were skipped: their names cannot be stored."));
    }

    void aLongBatchShowsItsProgressAndStopsOnCancel()
    {
        m_session->panels().setText(StatusPanels::CategoryKey, kKey);
        QStringList many;
        for (int n = 0; n < 250; ++n)
            many << file(QStringLiteral("file %1.txt").arg(n));
        // Makes the fake progress window report a cancel part of the way through the 250 files.
        m_fakes->busy.cancelAfterValues(100);
        const Result<FileImport::Outcome> outcome = FileImport::importFiles(*m_ctx, *m_session, many);
        QVERIFY(outcome.ok());
        // What came in before the cancel stays; nothing after it.
        QCOMPARE(outcome.value().inserted, 99);
        QCOMPARE(open().itemIds().value().size(), 99);
        // The cancel must end the progress window and the wait state just as a finished import
        // does.
        QVERIFY(!m_fakes->busy.isRunning());
        QCOMPARE(m_fakes->busy.waitDepth(), 0);
        QCOMPARE(m_fakes->busy.maximum(), 250);
        QVERIFY(m_fakes->busy.calls().contains(QStringLiteral("processEvents")));
        QVERIFY(!m_session->DataSaved());
    }

    // 20,000 files in one batch do not fit: what the list shows and what the user hears is what the catalog
    // took, on every path a batch of files comes in by.
    void aFullDiskLeavesTheListAsTheCatalogHoldsIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the file dialog") << QStringLiteral("dialog");
        QTest::newRow("a drop on the list") << QStringLiteral("list");
        QTest::newRow("a drop on the category") << QStringLiteral("category");
    }

    // The three ways in share one set of checks. What the catalog holds is read back from its file
    // and taken as the truth; the list and the message are measured against it.
    void aFullDiskLeavesTheListAsTheCatalogHoldsIt()
    {
        QFETCH(QString, path);
        test::SmallCatalogDisk disk(m_fixture->dir.filePath(QStringLiteral("disk")), *m_session);
        if (!disk.isMounted())
            QSKIP("a small tmpfs cannot be mounted here (needs root)");
        m_session->panels().setText(StatusPanels::CategoryKey, kKey);
        m_session->items().setItems({}, kKey);
        constexpr int kFiles = 20000;
        QStringList many;
        many.reserve(kFiles);
        // A hundred pages share a box: file 12345 is page 12345 in box 123. The long paths make
        // the rows big enough to fill the disk.
        for (int n = 0; n < kFiles; ++n)
            many << QStringLiteral("/srv/archive/scans of the year/box %1/page %2 of the scanned letters.tif")
                        .arg(n / 100)
                        .arg(n);
        m_fakes->messageBox.expect(MessageBox::Ok);
        if (path == QLatin1String("dialog")) {
            m_fakes->fileDialog.expect(many);
            FileImport::importFromDialog(*m_ctx, *m_session);
        } else if (path == QLatin1String("list")) {
            ItemDrops::dropOnList(*m_ctx, *m_session, many);
        } else {
            ItemDrops::dropOnCategory(*m_ctx, *m_session, many, kKey);
        }

        const QSet<QString> stored = test::catalogIds(m_session->ConnString());
        // If nothing or everything had gone in, the checks below would say nothing about a partly
        // written batch.
        QVERIFY2(!stored.isEmpty() && stored.size() < kFiles, qPrintable(QString::number(stored.size())));
        QSet<QString> listed;
        for (const ItemRecord& row : listedItems(m_session->items()))
            listed.insert(row.FileIndex);
        // A drop on a category does not add to the list, even though the list shows that same
        // category here.
        QCOMPARE(listed, path == QLatin1String("category") ? QSet<QString>() : stored);
        if (path != QLatin1String("category"))
            QCOMPARE(m_session->panels().text(StatusPanels::ObjectCount),
                     QStringLiteral("%1 Objects").arg(stored.size()));
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        const QString told = m_fakes->messageBox.last().text;
        QVERIFY2(told.startsWith(
                     QStringLiteral("The items could not be written into %1: ").arg(m_session->ConnString())),
                 qPrintable(told));
        // The two numbers must add up to the batch: with 12,000 rows stored the text has to end in
        // "12000 file(s) went in, 8000 did not."
        QVERIFY2(told.endsWith(QStringLiteral("%1 file(s) went in, %2 did not.")
                                   .arg(stored.size())
                                   .arg(kFiles - stored.size())),
                 qPrintable(told));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Exclamation));
        QVERIFY(!m_session->DataSaved());
    }

    // A refused row, with the transaction still open, keeps the rows before it in the catalog and in the
    // list; the rest stay out.
    void aRefusedFileKeepsTheFilesBeforeIt()
    {
        m_session->panels().setText(StatusPanels::CategoryKey, kKey);
        m_session->items().setItems({}, kKey);
        // The percent sign stands for any beginning, so of the four paths just the one ending in
        // "c.txt" is refused.
        QVERIFY(test::refuseInsertInCatalog(m_session->ConnString(), "%c.txt"));
        const QStringList chosen{file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt")),
                                 file(QStringLiteral("c.txt")), file(QStringLiteral("d.txt"))};
        const FileImport::Outcome outcome = FileImport::importFiles(*m_ctx, *m_session, chosen);
        QVERIFY(outcome.failure.has_value());
        QCOMPARE(outcome.inserted, 2);
        // Counts the refused file and those after it: c.txt and d.txt. With the two inserted ones
        // that makes the four chosen.
        QCOMPARE(outcome.notInserted, 2);
        QCOMPARE(outcome.done, 2);
        QCOMPARE(m_session->items().rowCount(), 2);
        QCOMPARE(open().itemIdsOfCategory(kKey).value().size(), 2);
    }

    void aCatalogThatDoesNotOpenIsNamed()
    {
        m_session->panels().setText(StatusPanels::CategoryKey, kKey);
        // The catalog is replaced by a short text under the same name, so the file exists but
        // SQLite cannot read it as a database.
        QFile::remove(m_session->ConnString());
        QFile text(m_session->ConnString());
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no catalog");
        // Closing writes the text out before the import opens the file.
        text.close();
        m_fakes->fileDialog.expect({file(QStringLiteral("a.txt"))});
        m_fakes->messageBox.expect(MessageBox::Ok);
        FileImport::importFromDialog(*m_ctx, *m_session);
        // The catalog is named; the reason is SQLite's.
        QVERIFY(m_fakes->messageBox.last().text.startsWith(
            QStringLiteral("The items could not be written into %1: ").arg(m_session->ConnString())));
        QVERIFY(m_fakes->messageBox.last().text.endsWith(QStringLiteral("0 file(s) went in, 1 did not.")));
        QCOMPARE(m_session->items().rowCount(), 0);
    }
};

// Runs with a QCoreApplication and no GUI; the dialogs are the fixture's fakes.
QTEST_GUILESS_MAIN(TestFileImport)
#include "tst_FileImport.moc"
