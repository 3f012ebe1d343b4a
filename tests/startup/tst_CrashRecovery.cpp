// A run that dies leaves its working catalog whole; the next start offers it back before the template
// replaces it.
#include "CatalogDatabaseTestAccess.h"
#include "FakePlatform.h"
#include "ForkedChild.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/FolderImport.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryEditing.h"
#include "tree/CategoryTreeModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace quillnest;

namespace {

// Chooses how the child run ends. The data table carries it as an int, and the test casts it back
// with End(end).
enum class End
{
    // Killed after the last command has finished, with no transaction open, so no journal lies
    // beside the catalog.
    Killed,
    // Killed while a command's transaction had already written pages: a hot journal beside the catalog.
    KilledInsideACommand,
    // The child's lambda returns 0, so its locals, Startup among them, are destroyed; the next
    // start must not take that for a dead run.
    Closed,
};

// Turns each row into one string, so that trees can be compared as lists and passed through a text
// file. Parent "A_", key "B_" and text "Music" give "A_ > B_ Music".
QStringList lines(const QList<TreeRow>& rows)
{
    QStringList out;
    for (const TreeRow& row : rows)
        out << row.parent + QStringLiteral(" > ") + row.key + QStringLiteral(" ") + row.text;
    return out;
}

} // namespace

// Parent and child process share only what lies below m_root: the child fills the data folder and
// the tree file, and the test then starts on the same folder. Nothing the child changes in memory
// comes back.
class TestCrashRecovery : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // Import source with three files, one of them in a subfolder; run() insists on that count.
    QString m_folder;
    QString m_treeFile;

    // One run of the program's start and commands, in a child process: two categories made and named, a
    // folder of three files imported below the first, and then the end. Writes the tree it had into
    // m_treeFile. Its exit code says which step failed.
    int run(End end)
    {
        // The result is the lambda's return value, the negated signal number if a signal ended the
        // child, or -1000 if no child could be made.
        return test::ForkedChild::run([this, end] {
            test::FakePlatform fakes;
            // The numbers must be queued before the commands draw them. No two pairs are alike:
            // key 0 gives 0.1 and 0.6, key 3 gives 0.13 and 0.63.
            for (int key = 0; key < 4; ++key)
                fakes.random.expect({0.1 + 0.01 * key, 0.6 + 0.01 * key});
            AppContext context;
            context.platform = fakes.platform();
            context.ProgramFolder = test::programFolder() + QDir::separator();
            Startup startup(context);
            if (startup.run() != Startup::Outcome::ShowMainWindow)
                return 10;
            CatalogSession session;
            startup.prepareSession(session);
            CategoryEditing editing(context, session);
            // The tree is still empty, so there is no row to pass as a reference; the second
            // category is then added after this one.
            const QModelIndex music = editing.addLastSibling({});
            if (!music.isValid() || !editing.OnAfterLabelEdit(music, QStringLiteral("Music")))
                return 11;
            const QModelIndex films = editing.addLastSibling(music);
            if (!films.isValid() || !editing.OnAfterLabelEdit(films, QStringLiteral("Films")))
                return 12;
            // The import shows one box, and its answer has to be waiting before the call.
            fakes.messageBox.expect(MessageBox::Ok);
            if (FolderImport(context, session).importFolder(m_folder, music).items != 3)
                return 13;
            // The turn of the event loop that ends every command in the window.
            QCoreApplication::processEvents();
            // Must come before the kill, because nothing runs after SIGKILL. The parent process
            // compares the recovered tree with this file.
            test::writeBytes(m_treeFile, lines(session.tree().rowsDepthFirst()).join(u'\n').toUtf8());
            if (end == End::Closed)
                return 0;
            if (end == End::KilledInsideACommand) {
                // A second connection to the session's own catalog file, so the test can run raw
                // SQL in a transaction and die inside it.
                Result<CatalogDatabase> catalog =
                    CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
                if (!catalog)
                    return 14;
                SqliteConnection& connection = test::CatalogDatabaseTestAccess::connection(catalog.value());
                // A small cache spills the transaction's pages into the file before any commit.
                if (!connection.execute("PRAGMA cache_size = 8"))
                    return 15;
                CatalogBatch batch(catalog.value());
                // Makes 20000 rows with 80 random hex characters each, over 1.5 MB, which cannot
                // fit in eight cached pages.
                if (!connection.execute("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                        "WHERE x < 20000) INSERT INTO FTable (TreeviewNode, FileIndex, "
                                        "Filename) SELECT 'X_', x || '#X_', hex(randomblob(40)) FROM n"))
                    return 16;
                // Adds the loss of the whole tree to the uncommitted work. Only a rollback of the
                // journal gives the next start the four rows back.
                if (!connection.execute("DELETE FROM TreeviewTable"))
                    return 17;
                // Before the batch ends and commits.
                ::raise(SIGKILL);
            }
            ::raise(SIGKILL);
            // Reached only if the signal did not end the process; 18 then fails the comparison
            // with -SIGKILL.
            return 18;
        });
    }

private slots:
    void init()
    {
        // Each data row gets its own data home, named after its tag. APPDATA is set before the
        // fork, so the child inherits it and both processes work on the same catalog.
        const QString appData = m_root.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QDir(appData).removeRecursively();
        QVERIFY(QDir().mkpath(appData));
        qputenv("APPDATA", appData.toUtf8());
        m_folder = m_root.filePath(QStringLiteral("Albums"));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/Live")));
        test::writeBytes(m_folder + QStringLiteral("/one.txt"), "1");
        test::writeBytes(m_folder + QStringLiteral("/two.txt"), "2");
        test::writeBytes(m_folder + QStringLiteral("/Live/three.txt"), "3");
        m_treeFile = m_root.filePath(QStringLiteral("tree.txt"));
    }

    void cleanup() { qunsetenv("APPDATA"); }

    void aDeadRunsCatalogComesBackWhenWanted_data()
    {
        QTest::addColumn<int>("end");
        // A tree row whose parent no row holds: the catalog fails the slot check.
        QTest::addColumn<bool>("damaged");
        // The answer to the start's question; 0 when it must not ask.
        QTest::addColumn<int>("answer");
        QTest::newRow("killed, yes") << int(End::Killed) << false << int(MessageBox::Yes);
        QTest::newRow("killed, no") << int(End::Killed) << false << int(MessageBox::No);
        QTest::newRow("killed inside a command, yes")
            << int(End::KilledInsideACommand) << false << int(MessageBox::Yes);
        QTest::newRow("killed, damaged: said, not asked") << int(End::Killed) << true << 0;
        QTest::newRow("closed: nothing to ask") << int(End::Closed) << false << 0;
    }

    void aDeadRunsCatalogComesBackWhenWanted()
    {
        QFETCH(int, end);
        QFETCH(bool, damaged);
        QFETCH(int, answer);
        const int result = run(End(end));
        // Checked before the exit code is compared, so that a platform without child processes
        // skips the row instead of failing it.
        if (result == -1000)
            QSKIP("no child process here");
        // A result from 10 to 18 means the child stopped at that step of run() and never reached
        // its intended end.
        QCOMPARE(result, End(end) == End::Closed ? 0 : -SIGKILL);
        const QStringList treeBefore = QString::fromUtf8(test::readBytes(m_treeFile)).split(u'\n');
        // Music, Films, and the two categories the import makes for Albums and Live. The count
        // also guards against comparing two empty trees later.
        QCOMPARE(treeBefore.size(), 4);

        test::FakePlatform fakes;
        if (damaged)
            fakes.messageBox.expect(MessageBox::Ok);
        else if (answer != 0)
            fakes.messageBox.expect(answer);
        AppContext context;
        context.platform = fakes.platform();
        context.ProgramFolder = test::programFolder() + QDir::separator();
        Startup startup(context);
        const QString working = DataFiles::workingCatalog(QString::fromUtf8(qgetenv("APPDATA")) +
                                                          QStringLiteral("/QuillnestData/"));
        // Has to be looked at before anything opens the catalog, since SQLite rolls back a hot
        // journal when it next reads the database, and the file is then gone.
        QCOMPARE(QFile::exists(working + QStringLiteral("-journal")), End(end) == End::KilledInsideACommand);
        if (damaged) {
            // The block closes this connection before the start looks at the file.
            Result<CatalogDatabase> left =
                CatalogDatabase::open(working, CatalogDatabase::Durability::Scratch);
            QVERIFY(left);
            QVERIFY(left.value().appendTreeRow(QStringLiteral("Z9_"), QStringLiteral("K9_"),
                                               QStringLiteral("Lost")));
        }
        QCOMPARE(startup.run(), Startup::Outcome::ShowMainWindow);
        CatalogSession session;
        startup.prepareSession(session);
        QCOMPARE(session.ConnString(), working);

        QCOMPARE(startup.lastRunDied(), End(end) != End::Closed);
        // One box for the question or for the notice about damage, none after a proper close.
        QCOMPARE(fakes.messageBox.shown().size(), answer != 0 || damaged ? 1 : 0);
        if (answer != 0 || damaged) {
            QVERIFY(fakes.messageBox.last().text.contains(QDir::toNativeSeparators(working)));
            QCOMPARE(fakes.messageBox.last().style, damaged ? MessageBox::OkOnly | MessageBox::Exclamation
                                                            : MessageBox::YesNo | MessageBox::Question);
        }
        // Only a Yes brings the tree back; No, damage and a proper close all end with an empty
        // catalog.
        const bool back = answer == MessageBox::Yes;
        QCOMPARE(lines(session.tree().rowsDepthFirst()), back ? treeBefore : QStringList());
        QVERIFY(!session.DataSaved());
        QVERIFY(!QFile::exists(working + QStringLiteral("-journal")));
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(working, CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog);
        // The rows on disk give the same tree again; their order may differ from a save's, parents first.
        const QList<TreeRow> written = catalog.value().readTree().value();
        CategoryTreeModel reloaded;
        QVERIFY(reloaded.loadRows(written).ok());
        QCOMPARE(lines(reloaded.rowsDepthFirst()), back ? treeBefore : QStringList());
        // The three imported files. The 20000 rows of the killed transaction would show here if
        // they had survived.
        QCOMPARE(catalog.value().itemIds().value().size(), back ? 3 : 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashRecovery)
#include "tst_CrashRecovery.moc"
