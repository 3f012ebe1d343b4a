/*
 * Plays a user who looks at the main window and closes it while an import or a large drop is still
 * running. whileItRuns has to be called before the command, as it hangs a callback on the fake
 * platform's event processing; the callback keeps what it saw in members, and
 * verifyTheCloseAskedAfterTheRun compares them when the command has returned. Message box answers
 * are queued beforehand, in the order in which the boxes come. The last test makes the hold
 * itself, without a command, to keep a dialog open past its end.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <functional>

using namespace quillnest;

namespace {

// The order matters: enabledControls takes the first five as menu names and the last four, by
// position, as the toolbar, tree, list and tool window. It appends in this order too, so a window
// fully in use gives a list equal to this one.
const QStringList kControls{
    QStringLiteral("meu_file"), QStringLiteral("meu_Category"), QStringLiteral("meu_List"),
    QStringLiteral("meu_misc"), QStringLiteral("meu_help"),     QStringLiteral("toolbar"),
    QStringLiteral("tree"),     QStringLiteral("list"),         QStringLiteral("tool window")};

} // namespace

// A long command lets window events run between its files or folders; meanwhile the window is out of use,
// and a close waits for the end of the run and then asks what a close asks.
class TestLongCommandHold : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    QWidget m_toolWindow;
    QStringList m_controlsDuringRun;
    // The two flags start with the values that fail the later checks, so a hook that was never
    // called is noticed; an empty m_controlsDuringRun alone would pass.
    bool m_visibleAfterClose = false;
    bool m_savedDuringRun = true;
    int m_eventsRun = 0;

    MainForm& window() { return *m_app.window; }
    CategoryTreeModel& tree() { return m_app.session->tree(); }
    QString panel(StatusPanels::Panel which) const { return m_app.session->panels().text(which); }
    QPoint centreOf(const char* key)
    {
        return window().tree()->visualRect(tree().indexOfKey(QLatin1String(key))).center();
    }

    // A widget counts as disabled here also when one of its parents is, since isEnabled covers the
    // whole chain.
    QStringList enabledControls()
    {
        QStringList on;
        for (const QString& name : kControls.mid(0, 5)) {
            if (window().menus().action(name)->isEnabled())
                on << name;
        }
        const QWidget* widgets[] = {window().menus().toolbar(), window().tree(), window().list(),
                                    &m_toolWindow};
        for (int n = 0; n < 4; ++n) {
            if (widgets[n]->isEnabled())
                on << kControls.at(5 + n);
        }
        return on;
    }

    // What a user does while the run lets events through: looks at the window, then closes it.
    void whileItRuns(const std::function<void()>& alsoDo = {})
    {
        m_app.fakes->busy.onProcessEvents([this, alsoDo] {
            // Events can be let through many times in one run. The first time alone acts, so there
            // is one close and the values kept are from the middle of the run.
            if (m_eventsRun++ > 0)
                return;
            // Read before alsoDo and the close, so that it shows what the run itself did to the
            // window.
            m_controlsDuringRun = enabledControls();
            m_savedDuringRun = m_app.session->DataSaved();
            if (alsoDo)
                alsoDo();
            // That the window is still visible right after close is the sign that the close was
            // put off.
            window().close();
            m_visibleAfterClose = window().isVisible();
        });
    }

    // After the run the close goes on with its question; Cancel keeps the window for the checks.
    void verifyTheCloseAskedAfterTheRun(int boxesOfTheRun)
    {
        QVERIFY(m_visibleAfterClose);
        QVERIFY(!m_savedDuringRun);
        QCOMPARE(m_controlsDuringRun, QStringList());
        // The question comes after the command has returned, so the count is waited for: 1 + 1 = 2
        // boxes for the import, 0 + 1 = 1 for the drop.
        QTRY_COMPARE(m_app.fakes->messageBox.shown().size(), boxesOfTheRun + 1);
        QVERIFY2(m_app.fakes->messageBox.last().text.contains(QStringLiteral("Save Changes")),
                 qPrintable(m_app.fakes->messageBox.last().text));
        QVERIFY(window().isVisible());
        QCOMPARE(enabledControls(), kControls);
    }

private slots:
    void init()
    {
        // One test object runs all the tests, so what an earlier hook kept is cleared.
        m_controlsDuringRun.clear();
        m_visibleAfterClose = false;
        m_savedDuringRun = true;
        m_eventsRun = 0;
        QVERIFY(m_app.start());
        QVERIFY(m_app.showWindow());
        window().registerToolWindow(AppContext::FindInItemsWindow, &m_toolWindow);
        QCOMPARE(enabledControls(), kControls);
    }

    void cleanup()
    {
        // Taken back while the fixture's window is still there; m_toolWindow itself lives on into
        // the next test.
        window().registerToolWindow(AppContext::FindInItemsWindow, nullptr);
        m_app.finish();
    }

    void aCloseDuringAFolderImportWaitsForItsEnd()
    {
        const QString root = m_app.root.filePath(QStringLiteral("import"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/one")) && QDir().mkpath(root + QStringLiteral("/two")));
        for (const char* file : {"a.txt", "one/b.txt", "two/c.txt"})
            test::writeBytes(root + u'/' + QLatin1String(file), "x");
        m_app.fakes->folderChooser.expect(root);
        for (double value : {0.1, 0.2, 0.3})
            m_app.fakes->random.expect({value, value});
        // Ok answers the import's closing box, Cancel the question of the held close.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        m_app.fakes->messageBox.expect(MessageBox::Cancel);
        // From a saved catalog: the first category added is already a change to ask about.
        m_app.session->setDataSaved(true);
        whileItRuns();

        QVERIFY(window().runCommand(QStringLiteral("meu_AddDirectory")));

        QCOMPARE(tree().nodeCount(), 3);
        QCOMPARE(m_app.fakes->messageBox.shown().value(0).text, QStringLiteral("Operation Finished!"));
        verifyTheCloseAskedAfterTheRun(1);
    }

    // A click on another category while files dropped on the list come in leaves the list to the drop.
    void aLongDropHoldsTheWindowAndTheClose()
    {
        QVERIFY(
            tree()
                .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("KA_"), QStringLiteral("A"))
                .isValid());
        QVERIFY(
            tree()
                .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("KB_"), QStringLiteral("B"))
                .isValid());
        {
            // This second handle on the session's catalog ends with the block, before the clicks
            // and the drop.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            for (const char* key : {"KA_", "KB_"}) {
                QVERIFY(ItemRecords::InsertItem(catalog.value(),
                                                ItemRecords::MakeItemRecord(QLatin1String(key), 1,
                                                                            QStringLiteral("/b.txt"),
                                                                            QStringLiteral("t")))
                            .ok());
            }
        }
        QTest::mouseClick(window().tree()->viewport(), Qt::LeftButton, {}, centreOf("KA_"));
        QCOMPARE(panel(StatusPanels::CategoryKey), QStringLiteral("KA_"));
        QList<QUrl> files;
        QVERIFY(QDir().mkpath(m_app.root.filePath(QStringLiteral("drop"))));
        // With the item already stored, KA_ ends with 300 + 1 = 301 rows.
        for (int n = 0; n < 300; ++n) {
            const QString path = m_app.root.filePath(QStringLiteral("drop/%1.txt").arg(n));
            test::writeBytes(path, "x");
            files << QUrl::fromLocalFile(path);
        }
        // The events keep just a pointer to this, so it has to outlive both.
        QMimeData data;
        data.setUrls(files);
        m_app.fakes->messageBox.expect(MessageBox::Cancel);
        m_app.session->setDataSaved(true);
        // Off already now, so the last check can tell a restored state from one where everything
        // is switched on.
        QVERIFY(!window().menus().toolbarButton(6)->isEnabled());
        whileItRuns([this] {
            QTest::mouseClick(window().tree()->viewport(), Qt::LeftButton, {}, centreOf("KB_"));
            QTest::mousePress(window().tree()->viewport(), Qt::RightButton, {}, centreOf("KB_"));
            // A right press on a row of the list would make it current and offer the item commands.
            const QRect firstRow = window().list()->visualRect(m_app.session->items().index(0, 0));
            QTest::mousePress(window().list()->viewport(), Qt::RightButton, {}, firstRow.center());
        });

        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window().list()->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        // sendEvent returns when the drop has been handled, so the checks can follow without
        // waiting.
        QApplication::sendEvent(window().list()->viewport(), &drop);

        QVERIFY(m_eventsRun > 0);
        QCOMPARE(panel(StatusPanels::CategoryKey), QStringLiteral("KA_"));
        QCOMPARE(m_app.session->items().listedCategory(), QStringLiteral("KA_"));
        QCOMPARE(m_app.session->items().rowCount(), 301);
        QCOMPARE(panel(StatusPanels::ObjectCount), QStringLiteral("301 Objects"));
        QCOMPARE(m_app.session->CurrentItem(), QString());
        verifyTheCloseAskedAfterTheRun(0);
        // What was off before the run stays off after it.
        QVERIFY(!window().menus().toolbarButton(6)->isEnabled());
    }

    // The last answer of the command that held the close is read before the close asks its question.
    void aHeldCloseWaitsBehindTheCommandsLastBox()
    {
        m_app.fakes->messageBox.expect(MessageBox::Cancel);
        QDialog answer(&window());
        answer.setModal(true);
        {
            LongCommandHold hold(*m_app.session);
            QVERIFY(!window().close());
            // The dialog opens under the hold and stays open past it, like a last box that the
            // user has still to answer.
            answer.show();
        }
        // Gives a close posted at the end of the hold the chance to run; it may not ask while the
        // dialog is open.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());
        answer.hide();
        QTRY_COMPARE(m_app.fakes->messageBox.shown().size(), 1);
        QVERIFY(window().isVisible());
    }
};

// The widgets need the QApplication that this main creates. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLongCommandHold)
#include "tst_LongCommandHold.moc"
