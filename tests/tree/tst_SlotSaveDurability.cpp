#include "CatalogFixture.h"
#include "FileSyncLog.h"
#include "TestFiles.h"
#include "platform/MessageBox.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "tree/TreeStore.h"

#include <QDir>
#include <QTest>

using namespace quillnest;

// A save replaces the user's slot: a power cut after that rename must find the new catalog on disk, never
// an empty file in the slot's place.
class TestSlotSaveDurability : public QObject
{
    Q_OBJECT

private slots:
    void saveFlushesTheSlotBeforeItReplacesTheOldOne()
    {
        test::CatalogFixture fixture;
        fixture.ctx.DataPath = fixture.dir.path() + QDir::separator();
        QVERIFY(
            fixture.session.tree()
                .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("A_"), QStringLiteral("a"))
                .isValid());
        const QString slot = DataFiles::slotFile(fixture.ctx.DataPath, 1);
        test::writeBytes(slot, "the last save");
        fixture.fakes.messageBox.expect(MessageBox::Ok);
        test::FileSyncLog log;

        QVERIFY(TreeStore(fixture.ctx, fixture.session).SaveData(QFileInfo(slot).fileName()));

        const QString problem = log.durablyReplaced(slot);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(CatalogDatabase::checkIsCatalog(slot).ok());
    }
};

QTEST_GUILESS_MAIN(TestSlotSaveDurability)
#include "tst_SlotSaveDurability.moc"
