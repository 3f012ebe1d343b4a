// A folder tree imported, saved into a slot, and found whole after the next start.
#include "FakePlatform.h"
#include "ListedItems.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/FolderImport.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "tree/CategoryTreeModel.h"
#include "tree/SnapshotSlots.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillnest;
using quillnest::test::listedItems;

namespace {

// One start of the program with its own fakes, context and session. Members are destroyed in
// reverse order, so the session and the startup object go before the context, and the fakes behind
// context.platform go last.
struct Run
{
    test::FakePlatform fakes;
    AppContext context;
    std::unique_ptr<Startup> startup;
    CatalogSession session;

    // Gives false for every outcome but the main window. The session gets its catalog path only
    // after run(), because nothing here fills DataPath before that.
    bool start()
    {
        context.platform = fakes.platform();
        context.ProgramFolder = test::programFolder() + QDir::separator();
        startup = std::make_unique<Startup>(context);
        if (startup->run() != Startup::Outcome::ShowMainWindow)
            return false;
        session.setConnString(DataFiles::workingCatalog(context.DataPath));
        return true;
    }

    // Every category as "path: alias alias ...", the aliases as the catalog lists them.
    QStringList contents()
    {
        QStringList lines;
        const QList<QModelIndex> nodes = session.tree().nodesInCollectionOrder();
        for (const QModelIndex& node : nodes) {
            // SelectDatas puts the node's items into session.items(), which the loop below reads.
            // The last category visited therefore stays listed afterwards.
            ItemRecords::SelectDatas(context, session, session.tree().keyOf(node));
            QStringList aliases;
            // Only the part before the first # is kept: an index of the form 2#key gives alias=2.
            for (const ItemRecord& item : listedItems(session.items()))
                aliases << item.DefineName + u'=' + item.FileIndex.section(u'#', 0, 0);
            lines << session.tree().pathOf(node) + QStringLiteral(": ") + aliases.join(u' ');
        }
        return lines;
    }
};

} // namespace

class TestFolderRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void aFolderTreeSurvivesTheNextStart()
    {
        QTemporaryDir appData;
        QTemporaryDir files;
        // Set once, before either start, so both runs look for their data under the same folder.
        qputenv("APPDATA", appData.path().toUtf8());
        const QString root = files.path() + QStringLiteral("/Projects");
        for (const char* relative : {"Projects/top.txt", "Projects/Alpha/a1.md", "Projects/Alpha/a2.md",
                                     "Projects/Alpha/Deep/d.txt", "Projects/Beta/b.pdf"}) {
            QVERIFY(QDir().mkpath(QFileInfo(files.filePath(QLatin1String(relative))).path()));
            test::writeBytes(files.filePath(QLatin1String(relative)), relative);
        }

        QStringList before;
        {
            // The block ends the first run before the second is built; only the files on disk and
            // the list in before outlive it.
            Run first;
            QVERIFY(first.start());
            // Four pairs, as many as the categories created below: the first is 0.11 and 0.21, the
            // last 0.41 and 0.51.
            for (int n = 0; n < 4; ++n)
                first.fakes.random.expect({0.11 + n * 0.1, 0.21 + n * 0.1});
            first.fakes.messageBox.expect(MessageBox::Ok); // "Operation Finished!"
            const FolderImport::Outcome outcome =
                FolderImport(first.context, first.session).importFolder(root, QModelIndex());
            // The root folder counts as a category too: Projects, Alpha, Beta and Deep.
            QCOMPARE(outcome.categories, 4);
            QCOMPARE(outcome.items, qint64(5));
            before = first.contents();
            // Here the order is by level, so Deep comes after Beta. Numbers start at 0 in the root
            // folder and at 1 in the folders below it.
            QCOMPARE(before, (QStringList{QStringLiteral("Projects: top=0"),
                                          QStringLiteral("Projects\\Alpha: a1=1 a2=2"),
                                          QStringLiteral("Projects\\Beta: b=1"),
                                          QStringLiteral("Projects\\Alpha\\Deep: d=1")}));
            first.fakes.messageBox.expect(MessageBox::Ok); // the save's confirmation
            QVERIFY(SnapshotSlots(first.context, first.session).save(1).has_value());
        }

        Run second;
        QVERIFY(second.start());
        // The tree is empty before the load, so whatever is compared below came out of the slot.
        QVERIFY(second.session.tree().isEmpty());
        QVERIFY(SnapshotSlots(second.context, second.session).load(1).ok());
        // The load adds the categories parent first, depth first, so compare them by path.
        QStringList after = second.contents();
        // Sorting moves whole lines only; the order of aliases within a line is still compared.
        after.sort();
        before.sort();
        QCOMPARE(after, before);
    }
};

QTEST_GUILESS_MAIN(TestFolderRoundTrip)
#include "tst_FolderRoundTrip.moc"
