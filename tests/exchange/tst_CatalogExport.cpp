/*
 * Runs the catalog export in its CSV, HTML and EFU formats and compares the output with text or
 * rows put together here. Checks of content write into memory through exported(), while the last
 * two tests call writeFile, because a cancel and a full disk show in what is left in a folder.
 * Tests that export store their categories and items first, then hand the open catalog together
 * with its tree rows to the export; the rows are an argument of their own, so they must be read
 * after the last category is added. Those tests each build their own fixture, so they share no
 * state and can run alone or in any order.
 */
#include "CatalogFixture.h"
#include "ExchangeCatalog.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "exchange/CatalogExport.h"
#include "storage/CatalogBatch.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;
using quillnest::test::ExchangeCatalog;

namespace {

// A null key exports the whole catalog, any other key just that category and what lies below it. A
// failed export ends the program through qFatal, because QVERIFY returns without a value and so
// cannot stand in a function that returns one.
QByteArray exported(ExportFormat format, CatalogDatabase& catalog, const QList<TreeRow>& tree,
                    const QString& key)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Status written = CatalogExport::write(format, catalog, tree, key, buffer);
    if (!written)
        qFatal("the export failed: %s", qPrintable(written.error().description()));
    return buffer.data();
}

// FILETIME counted from its own start, without the program's constant.
QString filetimeOf(const QDateTime& time)
{
    // FILETIME counts steps of 100 nanoseconds, so a millisecond is 10000 of them and one second
    // after the start gives 10000000. An invalid time gives an empty string, which the expected
    // EFU line then shows as an empty field.
    const QDateTime start(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    return time.isValid() ? QString::number(start.msecsTo(time) * 10000) : QString();
}

// Item n uses its number as identifier and in its texts, so identifiers stay distinct within one
// call. A failing QVERIFY leaves only this helper: the test is marked as failed, but the caller
// goes on with a partly filled catalog.
void fillMany(CatalogDatabase& catalog, const QString& key, int count, const QString& comment)
{
    CatalogBatch batch(catalog);
    for (int n = 0; n < count; ++n) {
        const QString id = QString::number(n);
        QVERIFY(catalog.insertItem(ItemRecord{key, id, id, id, QStringLiteral("/") + id, {}, comment}));
    }
}

} // namespace

class TestCatalogExport : public QObject
{
    Q_OBJECT

private slots:
    void formatNamed_data()
    {
        // The number stands for the enum value, and -1 for a name that must give no format. Mixed
        // case is accepted, but a shortened name such as htm is not.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::newRow("csv") << QStringLiteral("csv") << int(ExportFormat::Csv);
        QTest::newRow("HTML") << QStringLiteral("HTML") << int(ExportFormat::Html);
        QTest::newRow("Efu") << QStringLiteral("Efu") << int(ExportFormat::Efu);
        QTest::newRow("htm") << QStringLiteral("htm") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void formatNamed()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        const std::optional<ExportFormat> found = CatalogExport::formatNamed(name);
        QCOMPARE(found ? int(*found) : -1, format);
    }

    // Python's own reader gets every field back as it was, and each scope its categories in tree order with
    // their paths from the exported category.
    void csvReadsBackFieldForField_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("ids");
        // The path of a nested category joins the names with a backslash. An item's path starts at
        // the exported category and leaves that category's own name out, so I3 has Top, sub and
        // deep in the whole catalog, sub and deep when A is exported, and an empty path when its
        // own category C is.
        const QString sub = ExchangeCatalog::subName();
        const QString deep = sub + u'\\' + ExchangeCatalog::deepName();
        QTest::newRow("whole catalog")
            << QString() << QStringList{u"Top"_s, u"Top"_s, u"Top\\"_s + sub, u"Top\\"_s + deep, u"Other"_s}
            << QStringList{u"I1"_s, u"I5"_s, u"I2"_s, u"I3"_s, u"I4"_s};
        QTest::newRow("a category") << u"A"_s << QStringList{QString(), QString(), sub, deep}
                                    << QStringList{u"I1"_s, u"I5"_s, u"I2"_s, u"I3"_s};
        QTest::newRow("a leaf") << u"C"_s << QStringList{QString()} << QStringList{u"I3"_s};
    }
    void csvReadsBackFieldForField()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, ids);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        test::CatalogFixture fixture;
        CatalogDatabase catalog = fixture.open();
        const QList<TreeRow> tree = ExchangeCatalog::fill(catalog);
        const QByteArray csv = exported(ExportFormat::Csv, catalog, tree, key);
        QVERIFY(csv.startsWith("Category,"));
        QVERIFY(csv.endsWith("\r\n"));
        const QString file = fixture.dir.filePath(QStringLiteral("out.csv"));
        test::writeBytes(file, csv);

        QProcess reader;
        // Strict mode makes the reader raise an error on bad quoting, which shows as a nonzero
        // exit code. The empty newline argument stops Python from translating line ends, so breaks
        // inside a quoted field arrive unchanged, and JSON carries them back without a second
        // round of CSV parsing.
        reader.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import csv, json, sys\n"
                                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                             "    rows = list(csv.reader(f, strict=True))\n"
                                             "sys.stdout.write(json.dumps(rows))\n"),
                              file});
        QVERIFY(reader.waitForFinished(-1));
        QCOMPARE(reader.exitCode(), 0);
        const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();

        // The header comes back as an ordinary first row, so the expected list starts with the
        // column names.
        QList<QStringList> expected{CatalogExport::csvColumns()};
        QHash<QString, ItemRecord> byId;
        for (const ItemRecord& item : ExchangeCatalog::items())
            byId.insert(item.FileIndex, item);
        // paths and ids run in parallel: entry n of each describes the same output row. An id that
        // the catalog lacks would give a default item here and fail the comparison below.
        for (qsizetype n = 0; n < ids.size(); ++n)
            expected.append(ExchangeCatalog::csvRow(paths[n], byId.value(ids[n])));
        QList<QStringList> got;
        for (const QJsonValue& row : rows) {
            QStringList fields;
            for (const QJsonValue& field : row.toArray())
                fields.append(field.toString());
            got.append(fields);
        }
        QCOMPARE(got, expected);
    }

    void htmlEscapesEveryText()
    {
        test::CatalogFixture fixture;
        CatalogDatabase catalog = fixture.open();
        // Holds all five characters that HTML text and attributes need escaped, so one string in
        // each field covers them together.
        const QString marked = QStringLiteral("<b>&\"'");
        QVERIFY(catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("A"), marked));
        QVERIFY(catalog.insertItem(
            ItemRecord{QStringLiteral("A"), QStringLiteral("I1"), marked, marked, marked, marked, marked}));
        const QList<TreeRow> tree = catalog.readTree().value();
        const QString page = QString::fromUtf8(exported(ExportFormat::Html, catalog, tree, QString()));
        QVERIFY(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        const QString escaped = QStringLiteral("&lt;b&gt;&amp;&quot;&#39;");
        // The category's heading and the five cells of its item.
        QCOMPARE(page.count(escaped), 6);
        // The count above proves that the escaped form is there; these two checks prove that no
        // raw copy stands beside it, for instance in a title or an attribute.
        QVERIFY(!page.contains(QStringLiteral("<b>")));
        QVERIFY(!page.contains(QStringLiteral("&\"")));
    }

    void efuTellsWhatTheFileSystemHolds()
    {
        test::CatalogFixture fixture;
        CatalogDatabase catalog = fixture.open();
        const QString file = fixture.dir.filePath(QStringLiteral("five.bin"));
        test::writeBytes(file, "12345");
        // A fixed time with odd milliseconds shows whether the export keeps the part below a
        // second. Adding the 11644473600000 milliseconds between the two epochs gives
        // 13222407845678, so the field reads 132224078456780000.
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(1577934245678, Qt::UTC);
        {
            // ReadWrite keeps the five bytes, where WriteOnly alone would empty the file and
            // change the expected size. The block closes the file before the export looks at it.
            QFile touch(file);
            QVERIFY(touch.open(QIODevice::ReadWrite));
            QVERIFY(touch.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        // The comma and the quotes in this name force the CSV quoting of the path, and no file is
        // ever created under it.
        const QString missing = fixture.dir.filePath(QStringLiteral("gone, \"really\""));
        QVERIFY(catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("A"), QStringLiteral("Top")));
        // The path serves as identifier too, which keeps the three items distinct. Their order
        // here is the order of the expected lines.
        for (const QString& path : {file, fixture.dir.path(), missing})
            QVERIFY(catalog.insertItem(ItemRecord{QStringLiteral("A"), path, {}, {}, path, {}, {}}));
        const QList<TreeRow> tree = catalog.readTree().value();
        // Creation times cannot be set, so they are read back from the file system; where it keeps
        // none, the field is expected to be empty. The folder's modification time moves whenever
        // an entry is added or removed, so it must be read after five.bin is written.
        const QString created = filetimeOf(QFileInfo(file).birthTime().toUTC());
        const QString folderModified = filetimeOf(QFileInfo(fixture.dir.path()).lastModified().toUTC());
        const QString folderCreated = filetimeOf(QFileInfo(fixture.dir.path()).birthTime().toUTC());
        // Each inner quote is doubled and the whole path is wrapped in quotes. The copy is needed
        // because replace changes the string it is called on.
        const QString missingQuoted = u"\""_s + QString(missing).replace(u"\""_s, u"\"\""_s) + u"\""_s;
        // A file has its size and attributes 0, a folder size 0 and attributes 16, the Windows
        // directory flag. The missing path keeps its line but has four empty fields, so it is not
        // mistaken for an empty file.
        const QString expected = u"Filename,Size,Date Modified,Date Created,Attributes\r\n"_s + file +
                                 u",5,"_s + filetimeOf(modified) + u',' + created + u",0\r\n"_s +
                                 fixture.dir.path() + u",0,"_s + folderModified + u',' + folderCreated +
                                 u",16\r\n"_s + missingQuoted + u",,,,\r\n"_s;
        QCOMPARE(QString::fromUtf8(exported(ExportFormat::Efu, catalog, tree, QString())), expected);
    }

    void cancelLeavesNoFile()
    {
        test::CatalogFixture fixture;
        CatalogDatabase catalog = fixture.open();
        QVERIFY(catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("A"), QStringLiteral("Top")));
        // The catalog must be large enough for the export to report progress at least once, or the
        // callback below would never get to cancel it.
        fillMany(catalog, QStringLiteral("A"), 10000, QString());
        const QList<TreeRow> tree = catalog.readTree().value();
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("list.csv"));
        qint64 reported = 0;
        // Returning false from the first report cancels the export. The count is kept to prove
        // that the callback really ran with some work done.
        const Status written = CatalogExport::writeFile(ExportFormat::Csv, catalog, tree, QStringLiteral("A"),
                                                        target, {[&](qint64 done) {
                                                            reported = done;
                                                            return false;
                                                        }});
        QVERIFY(!written);
        QVERIFY(CatalogExport::wasCanceled(written.error()));
        QVERIFY(reported > 0);
        // Neither the target nor a partial file under another name may remain.
        QCOMPARE(test::entriesOf(out.path()), QStringList());
    }

    // A full disk names the chosen file, and the file that had the name keeps its bytes.
    void fullDiskNamesTheFileAndKeepsTheOldOne()
    {
        // The folder is declared before the mount inside it, so it is destroyed after the mount.
        QTemporaryDir place;
        const QString folder = place.filePath(QStringLiteral("small"));
        test::TmpfsMount mount(folder, QStringLiteral("size=64k"));
        if (!mount.isMounted())
            QSKIP("a tmpfs cannot be mounted here (not root)");
        test::CatalogFixture fixture;
        CatalogDatabase catalog = fixture.open();
        QVERIFY(catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("A"), QStringLiteral("Top")));
        // The comments alone come to 2000 times 200, or 400000 bytes, well over the 65536 that the
        // mount can hold.
        fillMany(catalog, QStringLiteral("A"), 2000, QString(200, u'x'));
        const QList<TreeRow> tree = catalog.readTree().value();
        const QString target = folder + QStringLiteral("/list.csv");
        test::writeBytes(target, "older");

        const Status written = CatalogExport::writeFile(ExportFormat::Csv, catalog, tree, QString(), target);
        QVERIFY(!written);
        QCOMPARE(written.error().path(), target);
        QCOMPARE(written.error().number(), qint64(Error::DiskFull));
        QVERIFY(written.error().description().contains(Error::shownPath(target)));
        // The old file must be the single entry, so a partial file left on the full disk would
        // fail here even with the old bytes intact.
        QCOMPARE(test::entriesOf(folder), QStringList{QStringLiteral("list.csv")});
        QCOMPARE(test::readBytes(target), QByteArray("older"));
    }
};

// The tests need no display, so a plain core application runs them. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogExport)
#include "tst_CatalogExport.moc"
