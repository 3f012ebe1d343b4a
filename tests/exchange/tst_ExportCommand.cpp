/*
 * Tests a list export on the paths where no file may result: a cancel in mid-run, a disk that
 * fills up, and no category selected. A test builds a fresh session of 5000 items over faked
 * dialogs, scripts the answers those dialogs give, runs the command and then checks what was
 * returned and shown. After the cancel and the full disk, a folder with no entries shows that no
 * partial file stays behind.
 */
#include "CatalogFixture.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "exchange/ExportCommand.h"
#include "platform/MessageBox.h"
#include "storage/CatalogBatch.h"
#include "tree/CategoryTreeModel.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

// A session whose category A, shown, holds more items than one progress step, each with a long comment.
struct ExportFixture : test::CatalogFixture
{
    static constexpr int kItems = 5000;

    ExportFixture()
    {
        CatalogDatabase catalog = open();
        if (!catalog.appendTreeRow(u"0_"_s, u"A"_s, u"Top"_s))
            qFatal("the tree row does not go in");
        {
            // The batch ends with this block, before the tree is read back below.
            CatalogBatch batch(catalog);
            for (int n = 0; n < kItems; ++n) {
                const QString id = QString::number(n);
                // 5000 comments of 100 characters come to 500,000 characters, far more than the 64
                // KB disk used below can hold.
                if (!catalog.insertItem(ItemRecord{u"A"_s, id, id, id, u"/"_s + id, {}, QString(100, u'c')}))
                    qFatal("an item does not go in");
            }
        }
        if (!session.tree().loadRows(catalog.readTree().value()))
            qFatal("the tree does not load");
        session.treeWriter().markInStep();
        // CurrentCategory depends on this panel text; noCategoryShownAsksForNoFile blanks it
        // again.
        session.panels().setText(StatusPanels::CategoryKey, u"A"_s);
    }
};

} // namespace

class TestExportCommand : public QObject
{
    Q_OBJECT

private slots:
    void cancelLeavesNoFileAndSaysNothing()
    {
        ExportFixture fixture;
        QTemporaryDir out;
        const QString target = out.filePath(u"Top.csv"_s);
        fixture.fakes.fileDialog.expect({target});
        // The cancel has to fall inside the export, so there must be work left after the first
        // progress value.
        fixture.fakes.busy.cancelAfterValues(1);
        QCOMPARE(ExportCommand(fixture.ctx, fixture.session)
                     .run(ExportFormat::Csv, ExportCommand::Scope::CurrentCategory),
                 QString());
        QCOMPARE(fixture.fakes.fileDialog.asked().last().folder, u"Top.csv"_s);
        QCOMPARE(test::entriesOf(out.path()), QStringList());
        QVERIFY(fixture.fakes.messageBox.shown().isEmpty());
        QVERIFY(!fixture.session.commandsHeld());
    }

    void aFullDiskIsToldNamingTheFile()
    {
        QTemporaryDir place;
        const QString folder = place.filePath(u"small"_s);
        // Declared after place and so destroyed first, before the temporary folder that holds the
        // mount point.
        test::TmpfsMount mount(folder, u"size=64k"_s);
        if (!mount.isMounted())
            QSKIP("a tmpfs cannot be mounted here (not root)");
        ExportFixture fixture;
        const QString target = folder + u"/Top.csv"_s;
        fixture.fakes.messageBox.expect(MessageBox::Ok);
        // exportTo takes the target directly, so no file dialog answer is scripted here.
        QVERIFY(!ExportCommand(fixture.ctx, fixture.session)
                     .exportTo(target, ExportFormat::Csv, ExportCommand::Scope::WholeCatalog));
        QVERIFY(fixture.fakes.messageBox.last().text.startsWith(u"The list could not be exported to "_s +
                                                                target + u": Disk full"_s));
        QCOMPARE(test::entriesOf(folder), QStringList());
    }

    void noCategoryShownAsksForNoFile()
    {
        ExportFixture fixture;
        fixture.session.panels().setText(StatusPanels::CategoryKey, QString());
        fixture.fakes.messageBox.expect(MessageBox::Ok);
        QCOMPARE(ExportCommand(fixture.ctx, fixture.session)
                     .run(ExportFormat::Html, ExportCommand::Scope::CurrentCategory),
                 QString());
        QCOMPARE(fixture.fakes.messageBox.last().text, u"Please select a category at first!"_s);
        // The message comes instead of the file dialog, not after it.
        QVERIFY(fixture.fakes.fileDialog.asked().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_ExportCommand.moc"
