/*
 * Spoils a working catalog in one of three ways and compares the number and text of the Error that
 * comes back with the data row. Two faults are put in before the open, which must then fail; the
 * third comes only after a successful open, so that the insert fails instead. Both routes leave
 * their error in one local variable, checked once the catalog is closed.
 */
#include "ImmutableFile.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"
#include "storage/ItemRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using namespace quillnest;
using namespace Qt::StringLiterals;
using quillnest::test::ImmutableFile;
using quillnest::test::writeBytes;

class TestCatalogErrors : public QObject
{
    Q_OBJECT

private slots:
    // SQLite says "unable to open database file" for a journal the folder refuses as for a file that is no
    // database at all; the error tells them apart by the system's cause, and names the catalog either way.
    void aCatalogThatCannotBeWrittenIsNamedWithItsCause_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("cause");
        QTest::newRow("folder made immutable")
            << u"immutable folder"_s << qint64(70) << u"Operation not permitted"_s;
        QTest::newRow("not a database")
            << u"not a database"_s << qint64(Error::NotACatalog) << u"file is not a database"_s;
        QTest::newRow("missing") << u"missing"_s << qint64(Error::NotACatalog)
                                 << u"unable to open database file"_s;
    }

    void aCatalogThatCannotBeWrittenIsNamedWithItsCause()
    {
        QFETCH(QString, fault);
        QFETCH(qint64, number);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString working = DataFiles::workingCatalog(dir.path() + QDir::separator());
        QVERIFY(QFile::copy(DataFiles::templateSource(test::programFolder() + QDir::separator()), working));
        // QFile::copy carries the source's permissions over, so a read-only template would give a
        // copy that refuses writes for the wrong reason.
        QVERIFY(QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner));
        // Declared after dir and outside the block below: it outlives the open catalog, yet is
        // gone before QTemporaryDir removes the folder.
        std::unique_ptr<ImmutableFile> immutable;
        if (fault == u"not a database")
            writeBytes(working, QByteArray(4096, 'x'));
        else if (fault == u"missing")
            QVERIFY(QFile::remove(working));

        Error error;
        {
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(working, CatalogDatabase::Durability::Scratch);
            // An open that fails in the immutable row falls to the other branch, where its error
            // must still match the row; an open that succeeds in the other two rows fails the test
            // there.
            if (catalog && fault == u"immutable folder") {
                immutable = std::make_unique<ImmutableFile>(dir.path());
                if (!immutable->isActive())
                    QSKIP("chattr +i is not possible here");
                const Status inserted = catalog.value().insertItem(
                    {u"K1_"_s, u"1#K1_"_s, u"a"_s, u"a.txt"_s, u"/a.txt"_s, {}, {}});
                QVERIFY(!inserted.ok());
                error = inserted.error();
            } else {
                QVERIFY(!catalog.ok());
                error = catalog.error();
            }
        }
        QCOMPARE(error.number(), number);
        QCOMPARE(error.description(), QDir::toNativeSeparators(working) + u": "_s + cause);
    }
};

QTEST_GUILESS_MAIN(TestCatalogErrors)
#include "tst_CatalogErrors.moc"
