/*
 * Checks when changes to the category tree in memory reach the catalog's tree table. The tests
 * change the tree, let pending events run and compare the stored rows with the expected ones. A
 * hold on the session puts the write off, and a failed write stays pending until the next change.
 * A new fixture is made before each test and dropped after it.
 */
#include "CatalogFixture.h"
#include "TestFiles.h"
#include "startup/LongCommandHold.h"
#include "tree/CategoryTreeModel.h"
#include "tree/WorkingTreeWriter.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

using namespace quillnest;

class TestWorkingTreeWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::CatalogFixture> m_fixture;

    CategoryTreeModel& tree() { return m_fixture->session.tree(); }

    void add(const QString& parent, const QString& key)
    {
        // QVERIFY returns only from this helper, so after a failed append the calling test runs on
        // with the failure recorded.
        QVERIFY(tree().appendNode(parent, key, key + QStringLiteral(" name")).isValid());
    }

    // The keys in TreeviewTable once the pending events have run.
    QStringList writtenKeys()
    {
        QCoreApplication::processEvents();
        // Opens the catalog afresh and reads the stored rows, since the model would show a change
        // whether or not it was written.
        CatalogDatabase catalog = m_fixture->open();
        const QList<TreeRow> rows = catalog.readTree().value();
        QStringList keys;
        // Parent and key are joined, so B_ under A_ reads A_>B_, and one list comparison checks
        // nesting and row order together.
        for (const TreeRow& row : rows)
            keys << row.parent + QStringLiteral(">") + row.key;
        return keys;
    }

private slots:
    void init() { m_fixture = std::make_unique<test::CatalogFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void aHeldCommandsTreeIsWrittenWhenTheLastHoldEnds()
    {
        const QString top = CategoryTreeModel::topLevelParent();
        // Kept in an optional so that reset() can end this hold in mid-test, after the inner one
        // has gone with its scope.
        std::optional<LongCommandHold> outer(m_fixture->session);
        {
            LongCommandHold inner(m_fixture->session);
            add(top, QStringLiteral("A_"));
            add(QStringLiteral("A_"), QStringLiteral("B_"));
            QCOMPARE(writtenKeys(), QStringList());
        }
        // The inner hold is over but the outer one still counts, so this change has to wait with
        // the first two.
        add(top, QStringLiteral("C_"));
        QCOMPARE(writtenKeys(), QStringList());
        QVERIFY(m_fixture->session.treeWriter().isPending());
        outer.reset();
        QCOMPARE(writtenKeys(),
                 (QStringList{QStringLiteral("0_>A_"), QStringLiteral("A_>B_"), QStringLiteral("0_>C_")}));
        QVERIFY(!m_fixture->session.treeWriter().isPending());
    }

    void aFailedWriteIsToldOnceAndTriedAgainAtTheNextChange()
    {
        const QString working = m_fixture->session.ConnString();
        const QByteArray catalog = test::readBytes(working);
        QSignalSpy failures(&m_fixture->session.treeWriter(), &WorkingTreeWriter::writeFailed);
        // Spoils the file on disk so that writes fail, while the tree in memory still takes
        // changes.
        test::writeBytes(working, "not a catalog");
        const QString top = CategoryTreeModel::topLevelParent();
        add(top, QStringLiteral("A_"));
        QCoreApplication::processEvents();
        add(top, QStringLiteral("B_"));
        QCoreApplication::processEvents();
        // Two changes failed, each in its own turn of the event loop, yet only one signal came.
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().first().toString(), working);
        QVERIFY(m_fixture->session.treeWriter().isPending());

        // Not tried again at every turn of the event loop, only with the next change.
        test::writeBytes(working, catalog);
        QCOMPARE(writtenKeys(), QStringList());
        add(top, QStringLiteral("C_"));
        QCOMPARE(writtenKeys(),
                 (QStringList{QStringLiteral("0_>A_"), QStringLiteral("0_>B_"), QStringLiteral("0_>C_")}));
        // Working again: the next failure is told again.
        test::writeBytes(working, "not a catalog");
        QVERIFY(tree().removeNode(tree().indexOfKey(QStringLiteral("A_"))));
        QCoreApplication::processEvents();
        QCOMPARE(failures.size(), 2);
    }

    // A row the table already holds for a new category (a save rewrote the table in between) is no reason to
    // lose the change: the whole tree is written instead, in the same transaction.
    void aRowRefusedOneByOneIsWrittenWhole()
    {
        const QString top = CategoryTreeModel::topLevelParent();
        add(top, QStringLiteral("A_"));
        QCOMPARE(writtenKeys(), QStringList{QStringLiteral("0_>A_")});
        QSignalSpy failures(&m_fixture->session.treeWriter(), &WorkingTreeWriter::writeFailed);
        {
            CatalogDatabase catalog = m_fixture->open();
            // Goes straight to the table, so the model knows nothing of B_ and its own append
            // below meets a row already there.
            QVERIFY(catalog.appendTreeRow(top, QStringLiteral("B_"), QStringLiteral("B_ name")).ok());
        }
        add(top, QStringLiteral("B_"));
        QCOMPARE(writtenKeys(), (QStringList{QStringLiteral("0_>A_"), QStringLiteral("0_>B_")}));
        QCOMPARE(failures.size(), 0);
        QVERIFY(!m_fixture->session.treeWriter().isPending());
    }
};

QTEST_GUILESS_MAIN(TestWorkingTreeWriter)
#include "tst_WorkingTreeWriter.moc"
