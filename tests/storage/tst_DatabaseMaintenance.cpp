/*
 * Compacts a catalog into a slot file or onto itself and judges the outcome by its rows, raw
 * bytes, SQLite's page counts and the folder's listing. init() runs before each data row and gives
 * it a new folder with a writable copy of the template, while the slot is only a path until a test
 * writes it. Refused compactions must return an Error and leave the slot's old bytes and the
 * listing as they were. Separate tests cover the order of flush and rename and the temporary
 * folder's name.
 */
#include "EnvironmentOverride.h"
#include "FileSyncLog.h"
#include "ImmutableFile.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "storage/DatabaseMaintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace quillnest;
using quillnest::test::entriesOf;
using quillnest::test::EnvironmentOverride;
using quillnest::test::ImmutableFile;
using quillnest::test::numberFrom;
using quillnest::test::readBytes;
using quillnest::test::writeBytes;

namespace {

// A new SQLite file made by the SQL, past the program's own statements; false when SQLite refuses it.
bool createDatabase(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite usually hands out a handle even when the open fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return done;
}

} // namespace

class TestDatabaseMaintenance : public QObject
{
    Q_OBJECT

private:
    // Assigning a new folder in init() deletes the previous one with its files, so nothing carries
    // over from row to row.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_catalog;
    QString m_slot;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString data = m_dir->path() + QDir::separator();
        m_catalog = DataFiles::workingCatalog(data);
        m_slot = DataFiles::slotFile(data, 2);
        QVERIFY(QFile::copy(DataFiles::templateSource(test::programFolder() + QDir::separator()), m_catalog));
        QFile::setPermissions(m_catalog, QFile::ReadOwner | QFile::WriteOwner);
    }

    void compactionKeepsRowsAndTheirOrder_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("into a slot") << false;
        QTest::newRow("in its own place") << true;
    }

    void compactionKeepsRowsAndTheirOrder()
    {
        QFETCH(bool, inPlace);
        QList<TreeRow> tree;
        QList<ItemRecord> kept;
        {
            // The connection ends with this block, so the page counts, the raw bytes and the
            // compaction below meet a closed catalog.
            CatalogDatabase catalog =
                CatalogDatabase::open(m_catalog, CatalogDatabase::Durability::Scratch).value();
            CatalogBatch batch(catalog);
            // The remainder of n by 4 deals 500 items to each of K0_ to K3_. Deleting three
            // categories later leaves 500 of 2000, and the 300-character names make the freed
            // space span many pages.
            for (int n = 0; n < 2000; ++n) {
                QVERIFY(
                    catalog
                        .insertItem({QStringLiteral("K%1_").arg(n % 4), QString::number(n),
                                     QString(300, u'a'), QStringLiteral("f.txt"), QStringLiteral("/f.txt"),
                                     QStringLiteral("t"), QStringLiteral("c %1").arg(n)})
                        .ok());
            }
            // Rows added and removed leave gaps in "i" that the compaction must keep.
            QVERIFY(
                catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("X_"), QStringLiteral("x")).ok());
            QVERIFY(catalog.clearTree().ok());
            // B_ goes in before A_, so a compaction that sorted the rows by key would show up in
            // the comparison of the trees.
            QVERIFY(
                catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("B_"), QStringLiteral("b")).ok());
            QVERIFY(
                catalog.appendTreeRow(QStringLiteral("B_"), QStringLiteral("A_"), QStringLiteral("a")).ok());
            for (int c = 1; c < 4; ++c)
                QVERIFY(catalog.deleteCategoryItems(QStringLiteral("K%1_").arg(c)).ok());
            QVERIFY(batch.commit().ok());
            tree = catalog.readTree().value();
            kept = catalog.itemsOfCategory(QStringLiteral("K0_")).value();
        }
        const qint64 pagesBefore = numberFrom(m_catalog, "PRAGMA page_count");
        // Without free pages beforehand, the check for an empty free list after the compaction
        // would prove nothing.
        QVERIFY(numberFrom(m_catalog, "PRAGMA freelist_count") > 0);
        const QByteArray catalogBefore = readBytes(m_catalog);
        const QString target = inPlace ? m_catalog : m_slot;
        // Old content that is no database: the slot can open as a catalog afterwards only if it
        // was truly replaced.
        if (!inPlace)
            writeBytes(m_slot, "the last save");

        QVERIFY(DatabaseMaintenance::CompactJetDatabase(m_catalog, target).ok());

        QCOMPARE(numberFrom(target, "PRAGMA freelist_count"), 0);
        // A quarter of the items is left, so less than half the pages is a bound with room to
        // spare: 100 pages before would allow 49 at most.
        QVERIFY(numberFrom(target, "PRAGMA page_count") * 2 < pagesBefore);
        CatalogDatabase compacted =
            CatalogDatabase::open(target, CatalogDatabase::Durability::Scratch).value();
        // X_ took the number 1 before the tree was cleared, so B_ has 2. This makes sure there is
        // a gap to keep, as the next comparison alone would also pass for rows numbered from 1.
        QCOMPARE(tree.constFirst().i, 2);
        QCOMPARE(compacted.readTree().value(), tree);
        QCOMPARE(compacted.itemsOfCategory(QStringLiteral("K0_")).value(), kept);
        QCOMPARE(compacted.itemIdsOfCategory(QStringLiteral("K2_")).value(), QStringList());
        // The compacted catalog is still open here, and even so no temporary or journal file may
        // stand beside it.
        if (inPlace) {
            QCOMPARE(entriesOf(m_dir->path()), QStringList{DataFiles::workingCatalogName()});
        } else {
            // The catalog written into the slot is only read.
            QCOMPARE(readBytes(m_catalog), catalogBefore);
            QCOMPARE(entriesOf(m_dir->path()),
                     (QStringList{QFileInfo(m_slot).fileName(), DataFiles::workingCatalogName()}));
        }
    }

    // A save must never take a catalog that is not there for an empty one.
    void missingCatalogIsAFailureNamingIt()
    {
        const QString missing = m_dir->filePath(QStringLiteral("none.dat"));
        writeBytes(m_slot, "the last save");

        const Status result = DatabaseMaintenance::CompactJetDatabase(missing, m_slot);

        QVERIFY(!result.ok());
        QCOMPARE(result.error().path(), missing);
        // SQLite creates a file that is not there when opened in its default mode; the failed call
        // must not leave such an empty one behind.
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(readBytes(m_slot), QByteArray("the last save"));
        QCOMPARE(entriesOf(m_dir->path()),
                 (QStringList{QFileInfo(m_slot).fileName(), DataFiles::workingCatalogName()}));
    }

    void failureIsReturnedAndLeavesBothFilesWhole_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<qint64>("number");
        QTest::newRow("not a database") << QStringLiteral("text") << qint64(Error::NotACatalog);
        // It would compact, but the result would be no catalog: the slot keeps its last save.
        QTest::newRow("a database without the catalog's tables")
            << QStringLiteral("other tables") << qint64(Error::NotACatalog);
        QTest::newRow("folder cannot be written")
            << QStringLiteral("immutable") << qint64(Error::PermissionDenied);
    }

    void failureIsReturnedAndLeavesBothFilesWhole()
    {
        QFETCH(QString, fault);
        QFETCH(qint64, number);
        writeBytes(m_slot, "the last save");
        std::unique_ptr<ImmutableFile> immutable;
        if (fault == QLatin1String("other tables")) {
            // The template's copy has to go first, or the SQL would add its table to a real
            // catalog instead of making a foreign database.
            QVERIFY(QFile::remove(m_catalog));
            // Writes 2000 rows of 300 digits and keeps those whose rowid divides by 4, which is
            // 500 rows from 4 to 2000.
            QVERIFY(createDatabase(m_catalog,
                                   "CREATE TABLE notes (text TEXT);"
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < 2000) INSERT INTO notes SELECT printf('%0300d', i) FROM n;"
                                   "DELETE FROM notes WHERE rowid % 4 <> 0;"));
            // The file is a sound database with space to reclaim, so a refusal can come only from
            // what it holds, not from a failure to compact it.
            QVERIFY(numberFrom(m_catalog, "PRAGMA freelist_count") > 0);
        } else if (fault == QLatin1String("text")) {
            // 61 bytes forty times make 2440, far more than SQLite's 100-byte header, so the
            // content and not the length must give the file away.
            writeBytes(
                m_catalog,
                QByteArray("a catalog it is not, though long enough to be taken for one.\n").repeated(40));
        } else {
            // An immutable folder refuses new, renamed and removed entries, though files already
            // in it can still be written. The slot therefore had to be filled before this point.
            immutable = std::make_unique<ImmutableFile>(m_dir->path());
            if (!immutable->isActive())
                QSKIP("chattr +i is not possible here");
        }
        // Read after the fault is in place, so the comparison is with the spoiled file and not
        // with the template.
        const QByteArray before = readBytes(m_catalog);

        const Status result = DatabaseMaintenance::CompactJetDatabase(m_catalog, m_slot);

        QVERIFY(!result.ok());
        QCOMPARE(result.error().number(), number);
        QVERIFY(!result.error().description().isEmpty());
        QCOMPARE(readBytes(m_catalog), before);
        QCOMPARE(readBytes(m_slot), QByteArray("the last save"));
        QCOMPARE(entriesOf(m_dir->path()),
                 (QStringList{QFileInfo(m_slot).fileName(), DataFiles::workingCatalogName()}));
    }

    // A power cut after the rename must find the saved catalog on disk, not an empty file of its name.
    void compactionFlushesBeforeItReplaces()
    {
        writeBytes(m_slot, "the last save");
        test::FileSyncLog log;

        QVERIFY(DatabaseMaintenance::CompactJetDatabase(m_catalog, m_slot).ok());

        // An empty text means the replacement was durable; otherwise the text says what was wrong
        // and becomes the failure message.
        const QString problem = log.durablyReplaced(m_slot);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void tempFolderEndsWithTheSeparator()
    {
        QTemporaryDir elsewhere;
        // Declared after the folder, so TMPDIR gets its old value back before the folder is
        // deleted.
        const EnvironmentOverride tmp("TMPDIR", elsewhere.path());

        // QTemporaryDir's path has no separator at its end, so the exact comparison accepts one
        // and not two.
        QCOMPARE(DatabaseMaintenance::GetTempFolder(),
                 QDir::toNativeSeparators(elsewhere.path()) + QDir::separator());
    }
};

QTEST_GUILESS_MAIN(TestDatabaseMaintenance)
#include "tst_DatabaseMaintenance.moc"
