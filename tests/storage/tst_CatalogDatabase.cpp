#include "TestPaths.h"
#include "storage/CatalogDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace quillnest;

class TestCatalogDatabase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

    CatalogDatabase openCatalog()
    {
        Result<CatalogDatabase> catalog = CatalogDatabase::open(m_path);
        if (!catalog)
            qFatal("cannot open the test catalog: %s", qPrintable(catalog.error().description()));
        return std::move(catalog).value();
    }

    static ItemRecord item(const QString& category, const QString& id,
                           const QString& alias = QStringLiteral("a"))
    {
        return {category, id, alias, QStringLiteral("a.txt"), QStringLiteral("/x/a.txt"), QStringLiteral("t"),
                {}};
    }

    // Asks SQLite directly, past the program's own statements.
    static QStringList columnsOf(const QString& path, const char* table)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QByteArray("PRAGMA table_info(") + table + ")";
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        QStringList columns;
        while (sqlite3_step(statement) == SQLITE_ROW)
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return columns;
    }

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("catalog.dat"));
        QFile::remove(m_path);
        QVERIFY(QFile::copy(test::programFolder() + QStringLiteral("/Data/Temp.dat"), m_path));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void templateHoldsTheThreeEmptyTables()
    {
        const QString itemColumns =
            QStringLiteral("TreeviewNode,FileIndex,DefineName,Filename,LocalFile,InsertTime,Comment");
        QCOMPARE(columnsOf(m_path, "FTable").join(u','), itemColumns);
        QCOMPARE(columnsOf(m_path, "FBackup").join(u','), itemColumns);
        QCOMPARE(columnsOf(m_path, "TreeviewTable").join(u','), QStringLiteral("i,parent,key,text"));

        CatalogDatabase catalog = openCatalog();
        QCOMPARE(catalog.readTree().value().size(), 0);
        QCOMPARE(catalog.itemIdsOfCategory(QStringLiteral("K")).value().size(), 0);
        QVERIFY(catalog.connection().hasTable("ftable").value());
    }

    void treeRanksKeepRisingAfterTheTableIsEmptied()
    {
        CatalogDatabase catalog = openCatalog();
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("A_"), QStringLiteral("first")).ok());
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("A_"), QStringLiteral("B_"), QStringLiteral("child")).ok());
        const qint64 lastBefore = catalog.readTree().value().constLast().i;

        QVERIFY(catalog.clearTree().ok());
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("0_"), QStringLiteral("C_"), QStringLiteral("parent")).ok());
        QVERIFY(
            catalog.appendTreeRow(QStringLiteral("C_"), QStringLiteral("D_"), QStringLiteral("kid")).ok());

        const QList<TreeRow> tree = catalog.readTree().value();
        QCOMPARE(tree.size(), 2);
        QVERIFY(tree.at(0).i > lastBefore);
        QVERIFY(tree.at(1).i > tree.at(0).i);
        QCOMPARE(tree.at(0), (TreeRow{tree.at(0).i, QStringLiteral("0_"), QStringLiteral("C_"),
                                      QStringLiteral("parent")}));
        QCOMPARE(tree.at(1).parent, QStringLiteral("C_"));
    }

    void outsideTextStaysOneValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("double quotes") << QStringLiteral("say \"hi\" \"\"");
        QTest::newRow("single quote") << QStringLiteral("it's ''");
        QTest::newRow("sql") << QStringLiteral("x\"); DELETE FROM FTable; --");
        QTest::newRow("newline") << QStringLiteral("line one\nline two\r\n");
        QTest::newRow("chinese") << QStringLiteral("文件 檔案");
        QTest::newRow("empty") << QString();
    }

    void outsideTextStaysOneValue()
    {
        QFETCH(QString, text);
        CatalogDatabase catalog = openCatalog();
        const QString key = QStringLiteral("K") + text;
        ItemRecord record{key, QStringLiteral("1#") + text, text, text, text, text, text};
        QVERIFY(catalog.insertItem(record).ok());
        QVERIFY(catalog.insertItem(item(QStringLiteral("other"), QStringLiteral("2#"))).ok());

        QList<ItemRecord> items = catalog.itemsOfCategory(key).value();
        QCOMPARE(items.size(), 1);
        record.Comment = text.isNull() ? QStringLiteral("") : text;
        QCOMPARE(items.constFirst().DefineName, text.isNull() ? QStringLiteral("") : text);
        QCOMPARE(items.constFirst().FileIndex, QStringLiteral("1#") + text);
        QCOMPARE(catalog.itemIdsOfCategory(QStringLiteral("other")).value(),
                 QStringList{QStringLiteral("2#")});
    }

    void itemUpdatesFindTheirRowByIdentifier()
    {
        CatalogDatabase catalog = openCatalog();
        QVERIFY(catalog.insertItem(item(QStringLiteral("K1"), QStringLiteral("1#K1"))).ok());
        QVERIFY(catalog.insertItem(item(QStringLiteral("K1"), QStringLiteral("2#K1"))).ok());

        QVERIFY(catalog.setAlias(QStringLiteral("1#K1"), QStringLiteral("alias")).ok());
        QVERIFY(catalog.setComment(QStringLiteral("1#K1"), QStringLiteral("comment")).ok());
        QVERIFY(catalog.setFilename(QStringLiteral("1#K1"), QStringLiteral("b.txt")).ok());
        QVERIFY(catalog.setLocalFile(QStringLiteral("1#K1"), QStringLiteral("/y/b.txt")).ok());
        QVERIFY(catalog.moveItem(QStringLiteral("2#K1"), QStringLiteral("K2")).ok());

        const QList<ItemRecord> first = catalog.itemsOfCategory(QStringLiteral("K1")).value();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.constFirst(),
                 (ItemRecord{QStringLiteral("K1"), QStringLiteral("1#K1"), QStringLiteral("alias"),
                             QStringLiteral("b.txt"), QStringLiteral("/y/b.txt"), QStringLiteral("t"),
                             QStringLiteral("comment")}));
        QCOMPARE(catalog.itemIdsOfCategory(QStringLiteral("K2")).value(),
                 QStringList{QStringLiteral("2#K1")});

        QVERIFY(catalog.deleteItem(QStringLiteral("1#K1")).ok());
        QVERIFY(catalog.itemsOfCategory(QStringLiteral("K1")).value().isEmpty());
        QVERIFY(catalog.insertItem(item(QStringLiteral("K2"), QStringLiteral("3#K2"))).ok());
        QVERIFY(catalog.deleteCategoryItems(QStringLiteral("K2")).ok());
        QVERIFY(catalog.itemsOfCategory(QStringLiteral("K2")).value().isEmpty());
    }

    void emptyingTheCatalogRemovesItemsAndBackup()
    {
        CatalogDatabase catalog = openCatalog();
        QVERIFY(catalog.insertItem(item(QStringLiteral("K1"), QStringLiteral("1#K1"))).ok());
        QVERIFY(catalog.connection().execute("INSERT INTO FBackup SELECT * FROM FTable").ok());
        QVERIFY(catalog.clearBackup().ok());
        QVERIFY(catalog.clearItems().ok());
        QVERIFY(catalog.itemsOfCategory(QStringLiteral("K1")).value().isEmpty());
        Result<SqliteStatement> count = catalog.connection().prepare("SELECT count(*) FROM FBackup");
        QVERIFY(count.ok());
        QVERIFY(count.value().step().value());
        QCOMPARE(count.value().integer(0), 0);
    }

    // A failed statement in a batch leaves the statements before it in effect, as without the batch.
    void batchKeepsWhatRanBeforeAFailure()
    {
        {
            CatalogDatabase catalog = openCatalog();
            QVERIFY(catalog.beginBatch().ok());
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K"))).ok());
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("2#K"))).ok());
            const Status duplicate = catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K")));
            QVERIFY(!duplicate.ok());
            QCOMPARE(duplicate.error().number() & 0xff, qint64(SQLITE_CONSTRAINT));
            QVERIFY(!duplicate.error().description().isEmpty());
            QVERIFY(catalog.endBatch().ok());
        }
        CatalogDatabase reopened = openCatalog();
        QCOMPARE(reopened.itemIdsOfCategory(QStringLiteral("K")).value(),
                 (QStringList{QStringLiteral("1#K"), QStringLiteral("2#K")}));
    }

    void batchLeftOpenStillCommits()
    {
        {
            CatalogDatabase catalog = openCatalog();
            QVERIFY(catalog.beginBatch().ok());
            QVERIFY(catalog.insertItem(item(QStringLiteral("K"), QStringLiteral("1#K"))).ok());
        }
        QCOMPARE(openCatalog().itemIdsOfCategory(QStringLiteral("K")).value().size(), 1);
    }

    void categoryLookupUsesAnIndex()
    {
        CatalogDatabase catalog = openCatalog();
        Result<SqliteStatement> plan = catalog.connection().prepare(
            "EXPLAIN QUERY PLAN SELECT FileIndex FROM FTable WHERE TreeviewNode = 'x'");
        QVERIFY(plan.ok());
        QVERIFY(plan.value().step().value());
        QVERIFY2(plan.value().text(3).contains(QStringLiteral("INDEX")), qPrintable(plan.value().text(3)));
    }

    void filesThatAreNoCatalog_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("setup");
        QTest::newRow("text file") << QByteArray("[USER INFO]\nLanguage=English\n") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("random bytes") << QByteArray(4096, '\x5a') << QString();
        QTest::newRow("database without FBackup") << QByteArray() << QStringLiteral("DROP TABLE FBackup");
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("remove");
    }

    void filesThatAreNoCatalog()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, setup);
        if (setup.startsWith(QStringLiteral("DROP"))) {
            CatalogDatabase catalog = openCatalog();
            QVERIFY(catalog.connection().execute(setup.toUtf8().constData()).ok());
        } else if (setup == QStringLiteral("remove")) {
            QVERIFY(QFile::remove(m_path));
        } else {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        const Status checked = CatalogDatabase::checkIsCatalog(m_path);
        QVERIFY(!checked.ok());
        QCOMPARE(checked.error().number(), qint64(Error::NotACatalog));
        QVERIFY(!checked.error().description().isEmpty());
        QVERIFY(!CatalogDatabase::open(m_path).ok());
        // Opening never makes a database out of a missing file.
        if (setup == QStringLiteral("remove"))
            QVERIFY(!QFile::exists(m_path));
    }
};

QTEST_GUILESS_MAIN(TestCatalogDatabase)
#include "tst_CatalogDatabase.moc"
