/*
 * Starts the program on a temporary data folder, writes three items into its working catalog and
 * lists them in a real main window. The first and third rows are then selected and the delete
 * command runs with scripted answers to its questions. Afterwards the list, the selection and the
 * current row must match the first answer: changed after Yes, untouched after No.
 */
#include "FakePlatform.h"
#include "ListedItems.h"
#include "TestPaths.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "storage/CatalogDatabase.h"
#include "ui/mainwindow/MainForm.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace quillnest;
using quillnest::test::listedItems;

// The window's part of Delete: the list's selection goes to the command, and after Yes nothing stays
// selected.
class TestDeleteCommand : public QObject
{
    Q_OBJECT

private slots:
    // The first answer decides the outcome. "Yes, No" also answers a second question, which comes
    // up only after Yes.
    void selectedRowsLeaveAndNothingStaysSelected_data()
    {
        QTest::addColumn<int>("firstAnswer");
        QTest::newRow("Yes, No") << int(MessageBox::Yes);
        QTest::newRow("No") << int(MessageBox::No);
    }

    void selectedRowsLeaveAndNothingStaysSelected()
    {
        QFETCH(int, firstAnswer);
        QTemporaryDir root;
        // Set before the start-up, so that the run works below the temporary folder.
        qputenv("APPDATA", root.path().toUtf8());
        test::FakePlatform fakes;
        AppContext context;
        context.platform = fakes.platform();
        context.ProgramFolder = test::programFolder() + QDir::separator();
        Startup startup(context);
        QCOMPARE(startup.run(), Startup::Outcome::ShowMainWindow);
        CatalogSession session;
        session.setConnString(DataFiles::workingCatalog(context.DataPath));
        QList<ItemRecord> items;
        {
            // The block closes this connection before the list and the window read the same
            // catalog.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            for (int n = 1; n <= 3; ++n) {
                const QString number = QString::number(n);
                items.append({QStringLiteral("K1_"), number + QStringLiteral("#K1_"),
                              QStringLiteral("a") + number, QStringLiteral("f") + number,
                              root.filePath(number), QStringLiteral("t") + number,
                              QStringLiteral("c") + number});
                QVERIFY(catalog.value().insertItem(items.last()).ok());
            }
        }
        QVERIFY(session.items().showCategory(session.ConnString(), QStringLiteral("K1_")));
        MainForm window(context, session);
        window.show();
        QItemSelectionModel* selection = window.list()->selectionModel();
        // The row between the two stays unselected, so a delete that took the whole range from
        // first to last would be caught.
        for (int row : {0, 2})
            selection->select(session.items().index(row, ItemListModel::AliasColumn),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(session.items().index(2, ItemListModel::AliasColumn),
                                   QItemSelectionModel::NoUpdate);
        session.setCurrentItem(items.at(2).FileIndex);
        fakes.messageBox.expect(firstAnswer);
        // Scripted for the Yes case alone, since a No to the first question ends the command.
        if (firstAnswer == MessageBox::Yes)
            fakes.messageBox.expect(MessageBox::No);

        QVERIFY(window.runCommand(QStringLiteral("meu_Delete")));

        const bool deleted = firstAnswer == MessageBox::Yes;
        // After Yes just the second item is left, although the second question was answered No.
        // After No all three items, both selected rows and the current row remain.
        QCOMPARE(listedItems(session.items()), deleted ? QList<ItemRecord>{items.at(1)} : items);
        QCOMPARE(selection->selectedRows().size(), deleted ? 0 : 2);
        QCOMPARE(selection->currentIndex().isValid(), !deleted);
        // Marked as saved, so no unsaved change is left to ask about when the window goes.
        session.setDataSaved(true);
    }
};

QTEST_MAIN(TestDeleteCommand)
#include "tst_DeleteCommand.moc"
