#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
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
};

QTEST_MAIN(TestItemTransferMenu)
#include "tst_ItemTransferMenu.moc"
