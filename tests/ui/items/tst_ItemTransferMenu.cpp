#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtBusy.h"
#include "platform/qt/QtMessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace quillnest;

namespace {
const QString kShown = QStringLiteral("K1_");
} // namespace

// The two menu entries act on the rows selected in the list, whichever row was pressed last.
class TestItemTransferMenu : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    QString m_files;

    QTreeView* list() const { return m_app.window->list(); }

private slots:
    void init()
    {
        m_files = m_app.appData() + QStringLiteral("/files/");
        QDir().mkpath(m_files + QStringLiteral("dest"));
        QVERIFY(m_app.start());
        {
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            for (int n = 1; n <= 3; ++n) {
                const QString file = m_files + QStringLiteral("file %1.txt").arg(n);
                test::writeBytes(file, QByteArray::number(n));
                QVERIFY(ItemRecords::InsertItem(catalog.value(), ItemRecords::MakeItemRecord(
                                                                     kShown, n, file, QStringLiteral("t")))
                            .ok());
            }
        }
        m_app.session->panels().setText(StatusPanels::CategoryKey, kShown);
        QVERIFY(ItemRecords::SelectDatas(*m_app.context, *m_app.session, kShown));
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void theSelectedRowsGo_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("moves");
        QTest::newRow("Send to ...") << QStringLiteral("meu_Copyto") << false;
        QTest::newRow("Move to folder...") << QStringLiteral("meu_Moveto") << true;
    }

    void theSelectedRowsGo()
    {
        QFETCH(QString, entry);
        QFETCH(bool, moves);
        ItemListModel& items = m_app.session->items();
        // Selected bottom up, and the last row pressed is not among them.
        list()->selectionModel()->select(items.index(2, ItemListModel::AliasColumn),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list()->selectionModel()->select(items.index(0, ItemListModel::AliasColumn),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_app.session->setCurrentItem(items.item(1).FileIndex);
        m_app.window->menus().setItemCommandsEnabled(true);
        const QString destination = m_files + QStringLiteral("dest/");
        m_app.fakes->folderChooser.expect(destination);
        if (!moves)
            m_app.fakes->messageBox.expect(MessageBox::Ok);

        QAction* action = m_app.window->menus().action(entry);
        QVERIFY(action != nullptr);
        action->trigger();

        QCOMPARE(test::entriesOf(destination),
                 (QStringList{QStringLiteral("file 1.txt"), QStringLiteral("file 3.txt")}));
        QCOMPARE(QFileInfo::exists(m_files + QStringLiteral("file 1.txt")), !moves);
        QCOMPARE(test::readBytes(m_files + QStringLiteral("file 2.txt")), QByteArray("2"));
        QCOMPARE(items.item(0).LocalFile, (moves ? destination : m_files) + QStringLiteral("file 1.txt"));
        QCOMPARE(items.item(1).LocalFile, m_files + QStringLiteral("file 2.txt"));
        QCOMPARE(items.item(2).LocalFile, (moves ? destination : m_files) + QStringLiteral("file 3.txt"));
        // The selection stays as it was.
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 2);
    }

    // With the program's own progress dialog and message box: after a copy quicker than the dialog's show
    // delay, the box in front is the one that reports it, nothing is about to come up over it, and Enter,
    // typed into whatever window has the keyboard, closes it.
    void enterClosesTheFinishedBox()
    {
        QtBusy busy(m_app.window.get());
        QtMessageBox boxes(m_app.window.get());
        m_app.context->platform.busy = &busy;
        m_app.context->platform.messageBox = &boxes;
        ItemListModel& items = m_app.session->items();
        list()->selectionModel()->select(items.index(0, ItemListModel::AliasColumn),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_app.session->setCurrentItem(items.item(0).FileIndex);
        m_app.window->menus().setItemCommandsEnabled(true);
        m_app.fakes->folderChooser.expect(m_files + QStringLiteral("dest/"));

        QString shown;
        // Looks again at every turn of the event loop until the box is up.
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            probe.stop();
            // A check that fails leaves the box to this guard, so the command still comes back.
            auto close = qScopeGuard([box] { box->reject(); });
            shown = box->text();
            for (QProgressDialog* progress : m_app.window->findChildren<QProgressDialog*>()) {
                QVERIFY(!progress->isVisible());
                for (QTimer* timer : progress->findChildren<QTimer*>())
                    QVERIFY2(!timer->isActive(), "the progress dialog is still to come up over the box");
            }
            QTRY_COMPARE(QApplication::activeWindow(), box);
            close.dismiss();
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        });
        probe.start();
        // Run from inside an event loop, as a menu entry runs: what the command leaves to be deleted later
        // then outlives it by the whole box.
        QEventLoop menuLoop;
        QTimer::singleShot(0, this, [&] {
            m_app.window->menus().action(QStringLiteral("meu_Copyto"))->trigger();
            menuLoop.quit();
        });
        menuLoop.exec();
        const bool stillLooking = probe.isActive();
        probe.stop();

        QVERIFY2(!stillLooking, "no message box came up");
        QCOMPARE(shown, QStringLiteral("Operation Finished!"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(test::entriesOf(m_files + QStringLiteral("dest/")),
                 QStringList{QStringLiteral("file 1.txt")});
        m_app.context->platform.busy = &m_app.fakes->busy;
        m_app.context->platform.messageBox = &m_app.fakes->messageBox;
    }
};

QTEST_MAIN(TestItemTransferMenu)
#include "tst_ItemTransferMenu.moc"
