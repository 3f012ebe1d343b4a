#include "FakePlatform.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "storage/CatalogDatabase.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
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
    QTemporaryDir m_root;
    std::unique_ptr<test::FakePlatform> m_fakes;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<CatalogSession> m_session;
    std::unique_ptr<MainForm> m_window;
    QString m_files;

    QTreeView* list() const { return m_window->list(); }

private slots:
    void init()
    {
        const QString appData = m_root.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                                QString::fromLatin1(QTest::currentDataTag()));
        QDir().mkpath(appData);
        qputenv("APPDATA", appData.toUtf8());
        m_files = appData + QStringLiteral("/files/");
        QDir().mkpath(m_files + QStringLiteral("dest"));
        m_fakes = std::make_unique<test::FakePlatform>();
        m_context = std::make_unique<AppContext>();
        m_context->platform = m_fakes->platform();
        m_context->ProgramFolder = test::programFolder() + QDir::separator();
        m_startup = std::make_unique<Startup>(*m_context);
        QCOMPARE(m_startup->run(), Startup::Outcome::ShowMainWindow);
        m_session = std::make_unique<CatalogSession>();
        m_session->setConnString(DataFiles::workingCatalog(m_context->DataPath));
        {
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            for (int n = 1; n <= 3; ++n) {
                const QString file = m_files + QStringLiteral("file %1.txt").arg(n);
                test::writeBytes(file, QByteArray::number(n));
                QVERIFY(ItemRecords::InsertItem(catalog.value(), ItemRecords::MakeItemRecord(
                                                                     kShown, n, file, QStringLiteral("t")))
                            .ok());
            }
        }
        m_session->panels().setText(StatusPanels::CategoryKey, kShown);
        QVERIFY(ItemRecords::SelectDatas(*m_context, *m_session, kShown));
        m_window = std::make_unique<MainForm>(*m_context, *m_session);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        m_session->setDataSaved(true);
        m_window.reset();
        m_session.reset();
        m_startup.reset();
        m_context.reset();
        m_fakes.reset();
    }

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
        ItemListModel& items = m_session->items();
        // Selected bottom up, and the last row pressed is not among them.
        list()->selectionModel()->select(items.index(2, ItemListModel::AliasColumn),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list()->selectionModel()->select(items.index(0, ItemListModel::AliasColumn),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_session->setCurrentItem(items.item(1).FileIndex);
        m_window->menus().setItemCommandsEnabled(true);
        const QString destination = m_files + QStringLiteral("dest/");
        m_fakes->folderChooser.expect(destination);
        if (!moves)
            m_fakes->messageBox.expect(MessageBox::Ok);

        QAction* action = m_window->menus().action(entry);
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
};

QTEST_MAIN(TestItemTransferMenu)
#include "tst_ItemTransferMenu.moc"
