/*
 * Imports CSV lists into a category and checks both the reported outcome and what the catalog then
 * holds. Each test writes its list to a file in the fixture's folder, runs CsvImport on the
 * fixture's session, and opens the catalog again to read the stored items. The fakes must be
 * scripted before the import starts, since it takes its random values, message box answers and
 * cancel from them. The round trip uses the exporter as its measure: what was imported must export
 * as the same bytes.
 */
#include "CatalogFixture.h"
#include "ExchangeCatalog.h"
#include "TestFiles.h"
#include "exchange/CatalogExport.h"
#include "exchange/CsvImport.h"
#include "tree/CategoryTreeModel.h"

#include <QBuffer>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;
using quillnest::test::ExchangeCatalog;

namespace {

// Lists that should be accepted start with exactly these six columns. If the importer's columns
// change, this line must follow, or those lists are turned away as not being an export.
const QByteArray kHeader = "Category,Alias,File name,Full path,Insert time,Comment\r\n";

// The key the next category add takes is the fakes' to give: one pair of random values for each.
void scriptKeys(test::FakePlatform& fakes, int count)
{
    // The pairs differ from one another: the first is 0.1 and 0.6, the second 0.11 and 0.61. The
    // count must match the number of categories that the import will create.
    for (int key = 0; key < count; ++key)
        fakes.random.expect({0.1 + 0.01 * key, 0.6 + 0.01 * key});
}

QByteArray exportedCsv(CatalogDatabase& catalog, const QList<TreeRow>& tree, const QString& key)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Status written = CatalogExport::write(ExportFormat::Csv, catalog, tree, key, buffer);
    if (!written)
        qFatal("the export failed: %s", qPrintable(written.error().description()));
    return buffer.data();
}

// A session over the exchange catalog, and a top-level category "Target" (key T) to import into.
struct ImportFixture : test::CatalogFixture
{
    // The rows go into the database first and the tree model is loaded from them. Only then is the
    // tree writer told that both are in step, since before the load they differ.
    ImportFixture()
    {
        CatalogDatabase catalog = open();
        ExchangeCatalog::fill(catalog);
        if (!catalog.appendTreeRow(u"0_"_s, u"T"_s, u"Target"_s) ||
            !session.tree().loadRows(catalog.readTree().value()))
            qFatal("the tree does not load");
        session.treeWriter().markInStep();
    }

    // The name is the same on each call, so a fixture holds one list at a time.
    QString write(const QByteArray& content)
    {
        const QString file = dir.filePath(u"list.csv"_s);
        test::writeBytes(file, content);
        return file;
    }
};

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT

private slots:
    // A category exported and imported elsewhere lists again as it did: the same sub-categories, items
    // and texts, under new keys and identifiers; a second import finds the categories the first made.
    void exportThenImportGivesTheSameCategoriesAndItems()
    {
        ImportFixture fixture;
        // A category without items comes back too, and a "\\" in a name stays in the name.
        QVERIFY(fixture.session.tree().appendNode(u"A"_s, u"E"_s, u"Later\\Soon"_s).isValid());
        // The rows are taken from the session's tree, where the new category was just added. A
        // category without items gets a line with its path and five empty fields, and the
        // backslash in its name is doubled because a single one separates levels.
        CatalogDatabase catalog = fixture.open();
        const QByteArray original = exportedCsv(catalog, fixture.session.tree().rowsDepthFirst(), u"A"_s);
        QVERIFY(original.contains("\r\nLater\\\\Soon,,,,,\r\n"));
        const QString file = fixture.write(original);
        // One pair each for the two nested categories and the one without items; the exported
        // category itself is not created again, as its items go straight into the target.
        scriptKeys(fixture.fakes, 3);

        CsvImport import(fixture.ctx, fixture.session);
        const CsvImport::Outcome first = import.importFile(file, u"T"_s);
        QVERIFY2(!first.failure, qPrintable(first.failure ? first.failure->description() : QString()));
        QCOMPARE(first.items, 4);
        QCOMPARE(first.categories, 3);
        QCOMPARE(first.malformed, 0);
        QVERIFY(!fixture.session.DataSaved());

        // What the working catalog holds, tree rows included, as a fresh read gives it.
        CatalogDatabase reread = fixture.open();
        const QList<TreeRow> stored = reread.readTree().value();
        // Paths start at the exported category, and the columns hold no keys or identifiers, so
        // the two exports can match byte for byte although both are new.
        QCOMPARE(exportedCsv(reread, stored, u"T"_s), original);
        // Two of the four items belong to the target itself; the other two went into its
        // sub-categories.
        QCOMPARE(reread.itemIdsOfCategory(u"T"_s).value(), (QStringList{u"1#T"_s, u"2#T"_s}));

        // No random values are scripted for this run, as it should create no category. Items are
        // not matched against existing ones, so all four are added again and the numbering goes on
        // at 3.
        const CsvImport::Outcome second = import.importFile(file, u"T"_s);
        QCOMPARE(second.items, 4);
        QCOMPARE(second.categories, 0);
        QCOMPARE(reread.itemIdsOfCategory(u"T"_s).value(),
                 (QStringList{u"1#T"_s, u"2#T"_s, u"3#T"_s, u"4#T"_s}));
        // Four categories from the exchange catalog, the added one and the target make six, and
        // the first import adds three.
        QCOMPARE(fixture.session.tree().nodeCount(), 9);
    }

    void malformedLinesAreSkippedAndCounted_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("malformed");
        QTest::addColumn<int>("firstLine");
        const QByteArray good = ",a,a.txt,/a.txt,t,c\r\n";
        // The last record has no line end and still counts. The header is copied because replace
        // would change it in place.
        QTest::newRow("all good, LF and a byte order mark")
            << QByteArray("\xEF\xBB\xBF" + QByteArray(kHeader).replace("\r\n", "\n") +
                          ",a,a,/a,t,c\n,b,b,/b,t,c")
            << 2 << 0 << 0;
        QTest::newRow("too few fields") << kHeader + good + ",a,b,c,d\r\n" + good << 2 << 1 << 3;
        QTest::newRow("too many fields") << kHeader + ",a,b,c,d,e,f\r\n" + good + ",1,2,3,4,5,6,7\r\n"
                                         << 1 << 2 << 2;
        // Only the line with the open quote is given up; reading goes on at the next one, so the
        // two good lines after it still go in.
        QTest::newRow("a quote never closed")
            << kHeader + good + ",\"open,b,c,d,e\r\n" + good + good << 3 << 1 << 3;
        QTest::newRow("text after a closing quote") << kHeader + ",\"a\"x,b,c,d,e\r\n" + good << 1 << 1 << 2;
        QTest::newRow("a quote inside a field") << kHeader + good + ",a\"b,c,d,e,f\r\n" << 1 << 1 << 3;
        QTest::newRow("line breaks inside quotes count")
            << kHeader + ",\"x\r\ny\ny\",f,p,t,c\r\n" + ",a,b\r\n"
            << 1 << 1 << 5;
        // The path starts with a separator, which leaves its first level without a name.
        QTest::newRow("a category with no name") << kHeader + "\\Deep,a,b,c,d,e\r\n" + good << 1 << 1 << 2;
    }
    void malformedLinesAreSkippedAndCounted()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, items);
        QFETCH(int, malformed);
        QFETCH(int, firstLine);
        ImportFixture fixture;
        const QString file = fixture.write(content);
        const CsvImport::Outcome outcome = CsvImport(fixture.ctx, fixture.session).importFile(file, u"T"_s);
        QVERIFY(!outcome.failure);
        QCOMPARE(outcome.items, items);
        QCOMPARE(outcome.malformed, malformed);
        QCOMPARE(outcome.firstMalformedLine, firstLine);
        // The good records have an empty category field, so they land in the target itself and its
        // item count must equal the reported one.
        QCOMPARE(fixture.open().itemIdsOfCategory(u"T"_s).value().size(), items);
    }

    void aFileOfAnotherShapeAddsNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // The record below the header has the right six fields, so it is the header alone that
        // rules the file out.
        QTest::newRow("another header") << QByteArray("Name,Path\r\n,a,a.txt,/a.txt,t,c\r\n");
        QTest::newRow("an EFU list") << QByteArray("Filename,Size,Date Modified,Date Created,Attributes\r\n");
    }
    void aFileOfAnotherShapeAddsNothing()
    {
        QFETCH(QByteArray, content);
        ImportFixture fixture;
        const QString file = fixture.write(content);
        const CsvImport::Outcome outcome = CsvImport(fixture.ctx, fixture.session).importFile(file, u"T"_s);
        QVERIFY(outcome.notAnExport);
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->path(), file);
        QCOMPARE(outcome.items, 0);
        QVERIFY(fixture.open().itemIdsOfCategory(u"T"_s).value().isEmpty());
    }

    void cancelKeepsWhatWentIn()
    {
        ImportFixture fixture;
        const QString file = fixture.write(kHeader + ",a,a,/a,t,c\r\n,b,b,/b,t,c\r\n,c,c,/c,t,c\r\n");
        // The cancel comes while records are still waiting. What was stored by then stays, so the
        // outcome reports one item and the catalog holds that same one.
        fixture.fakes.busy.cancelAfterValues(2);
        const CsvImport::Outcome outcome = CsvImport(fixture.ctx, fixture.session).importFile(file, u"T"_s);
        QVERIFY(outcome.canceled);
        QCOMPARE(outcome.items, 1);
        QCOMPARE(fixture.open().itemIdsOfCategory(u"T"_s).value(), QStringList{u"1#T"_s});
        // The busy display must be ended on the canceled path as well.
        QVERIFY(!fixture.fakes.busy.isRunning());
    }

    // The command asks for no file while no category is shown.
    void importWithoutACategorySaysSo()
    {
        ImportFixture fixture;
        // The answer has to be scripted before the command runs, because the message box is asked
        // during the call.
        fixture.fakes.messageBox.expect(MessageBox::Ok);
        CsvImport(fixture.ctx, fixture.session).importFromDialog();
        QCOMPARE(fixture.fakes.messageBox.last().text, u"Please select a category to import !"_s);
        QVERIFY(fixture.fakes.fileDialog.asked().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_CsvImport.moc"
