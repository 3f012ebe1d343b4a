/*
 * Drives the dialog that moves the selected items of the list to another category, against a real
 * main window and a catalog on disk. init() builds a small category tree and files five items
 * under Music; a test then selects rows, opens the dialog, clicks a node and presses OK or Cancel.
 * Results are checked in two places, the list model of the session and the catalog read back
 * through a separate connection, because a move must change both. Rows have to be selected before
 * OK is pressed, and answers to message boxes set up before the click that raises them.
 */
#include "FakePlatform.h"
#include "ListedItems.h"
#include "MainWindowFixture.h"
#include "SqliteProbe.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/items/Changecategory.h"
#include "ui/mainwindow/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace quillnest;
using quillnest::test::listedItems;

namespace {

// Builds a record whose fields all follow from n: 2 gives identifier "2#Kmusic_", file "song2.ogg"
// and the date 2026-01-02. Use 1 to 9, since the day is a fixed 0 followed by n. The quotes in the
// last field check that such text survives storing and moving.
ItemRecord itemNumber(int n)
{
    return {QStringLiteral("Kmusic_"),
            QStringLiteral("%1#Kmusic_").arg(n),
            QStringLiteral("song %1").arg(n),
            QStringLiteral("song%1.ogg").arg(n),
            QStringLiteral("/music/song%1.ogg").arg(n),
            QStringLiteral("2026-01-0%1 12:00:00").arg(n),
            QStringLiteral("take \"%1\"").arg(n)};
}

// Cuts records down to their identifiers, in order, so that a failed comparison prints something
// short.
QStringList identifiersOf(const QList<ItemRecord>& items)
{
    QStringList ids;
    for (const ItemRecord& item : items)
        ids.append(item.FileIndex);
    return ids;
}

// The dialog's tree as "parent key > key text" lines, depth first.
void describe(const QTreeWidgetItem* node, const QString& parentKey, QStringList& lines)
{
    // The dialog keeps the category key in this role of column 0. The node's text alone would not
    // do, since it is the name and not the key.
    const QString key = node->data(0, Qt::UserRole + 1).toString();
    lines.append(parentKey + QStringLiteral(" > ") + key + QLatin1Char(' ') + node->text(0));
    // Children follow their parent directly and in tree order, so the lines pin both nesting and
    // sequence.
    for (int i = 0; i < node->childCount(); ++i)
        describe(node->child(i), key, lines);
}

} // namespace

class TestChangecategory : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    CategoryTreeModel& tree() { return m_app.session->tree(); }
    QTreeView* list() const { return m_app.window->list(); }

    // Walks all nodes, including those inside collapsed branches, and returns null when the key is
    // not there.
    QTreeWidgetItem* nodeOf(const Changecategory& dialog, const QString& key)
    {
        QTreeWidgetItemIterator it(dialog.tree());
        for (; *it; ++it) {
            if ((*it)->data(0, Qt::UserRole + 1).toString() == key)
                return *it;
        }
        return nullptr;
    }

    // Picks a node with a real mouse click, so the dialog's own handling runs. A failed check in
    // here returns from this helper and not from the calling test.
    void clickNode(Changecategory& dialog, const QString& key)
    {
        QTreeWidgetItem* node = nodeOf(dialog, key);
        QVERIFY(node != nullptr);
        // Expands collapsed parents and scrolls, so the node has a rectangle that can be clicked.
        dialog.tree()->scrollToItem(node);
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the tree widget around it.
        QTest::mouseClick(dialog.tree()->viewport(), Qt::LeftButton, {},
                          dialog.tree()->visualItemRect(node).center());
    }

    // Rows count from 0 while items count from 1: row 0 is "1#Kmusic_". The old selection is
    // cleared first because Select adds to what is there.
    void selectRows(const QList<int>& rows)
    {
        list()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(m_app.session->items().index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Reads a category through a connection of its own, so it sees what was stored and not what
    // the list model holds. A failed open or read gives an empty list, just as an empty category
    // does.
    QList<ItemRecord> stored(const QString& key)
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        if (!catalog)
            return {};
        Result<QList<ItemRecord>> items = catalog.value().itemsOfCategory(key);
        return items ? items.value() : QList<ItemRecord>{};
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        const QString top = CategoryTreeModel::topLevelParent();
        // Photos is added before Music but moved below Live, so a node comes before its parent in the order
        // the nodes were added.
        QVERIFY(tree().appendNode(top, QStringLiteral("Kphotos_"), QStringLiteral("Photos")).isValid());
        QVERIFY(tree().appendNode(top, QStringLiteral("Kmusic_"), QStringLiteral("Music")).isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("Kmusic_"), QStringLiteral("Klive_"), QStringLiteral("Live"))
                    .isValid());
        // The name contains markup so that the tests can see it shown as typed in the tree and in
        // the path.
        QVERIFY(tree()
                    .appendNode(QStringLiteral("Klive_"), QStringLiteral("Kencores_"),
                                QStringLiteral("Encores <b>"))
                    .isValid());
        // The tree is now Music > Live > Encores and Photos. Copying it in the order of adding
        // would reach Photos before its new parent existed.
        QVERIFY(tree().moveNode(tree().indexOfKey(QStringLiteral("Kphotos_")),
                                tree().indexOfKey(QStringLiteral("Klive_"))));
        QVERIFY(tree().appendNode(top, QStringLiteral("Kbooks_"), QStringLiteral("Books")).isValid());

        QList<ItemRecord> items;
        {
            // The inner block closes this connection before the session reads the same catalog
            // below.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            for (int n = 1; n <= 5; ++n) {
                items.append(itemNumber(n));
                QVERIFY(catalog.value().insertItem(items.constLast()));
            }
        }
        // Runs after the inserts, so the list starts with all five items of Music.
        QVERIFY(m_app.session->items().showCategory(m_app.session->ConnString(), QStringLiteral("Kmusic_")));
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
        // Comes last, so that a test finding DataSaved() false knows its own action caused it.
        m_app.session->setDataSaved(true);
    }

    void cleanup() { m_app.finish(); }

    void theDialogCopiesTheTreeParentsFirst()
    {
        Changecategory dialog(*m_app.context, *m_app.session, list(), m_app.window.get());
        QCOMPARE(dialog.objectName(), QStringLiteral("Changecategory"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select category"));
        QStringList lines;
        for (int i = 0; i < dialog.tree()->topLevelItemCount(); ++i)
            describe(dialog.tree()->topLevelItem(i), QStringLiteral("0_"), lines);
        // Photos was added first but stands after Live, its parent. Siblings keep the tree's
        // order, with Encores before Photos.
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("0_ > Kmusic_ Music"),
                            QStringLiteral("Kmusic_ > Klive_ Live"),
                            QStringLiteral("Klive_ > Kencores_ Encores <b>"),
                            QStringLiteral("Klive_ > Kphotos_ Photos"),
                            QStringLiteral("0_ > Kbooks_ Books"),
                        }));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    }

    void aClickShowsTheFullPathAndEnablesOk()
    {
        Changecategory dialog(*m_app.context, *m_app.session, list(), m_app.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.tree()->expandAll();
        // OK stays disabled until a node is picked, so there is always a target category when it
        // is pressed.
        QVERIFY(!dialog.okButton()->isEnabled());
        QVERIFY(dialog.pathText()->text().isEmpty());
        // The view's own current node on taking the focus is no pick.
        dialog.tree()->setFocus();
        QVERIFY(!dialog.okButton()->isEnabled());

        clickNode(dialog, QStringLiteral("Kphotos_"));
        // The path runs from the top-level category down to the clicked node, joined by
        // backslashes.
        QCOMPARE(dialog.pathText()->text(), QStringLiteral("Music\\Live\\Photos"));
        QVERIFY(dialog.okButton()->isEnabled());
        clickNode(dialog, QStringLiteral("Kencores_"));
        QCOMPARE(dialog.pathText()->text(), QStringLiteral("Music\\Live\\Encores <b>"));
    }

    void anArrowKeyPicksTheNodeItReaches()
    {
        Changecategory dialog(*m_app.context, *m_app.session, list(), m_app.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // With Music collapsed, the Down key would go to Books and not to Live.
        dialog.tree()->expandAll();
        clickNode(dialog, QStringLiteral("Kmusic_"));
        QTest::keyClick(dialog.tree(), Qt::Key_Down);
        QCOMPARE(dialog.pathText()->text(), QStringLiteral("Music\\Live"));
        QCOMPARE(dialog.tree()->selectedItems().constFirst()->data(0, Qt::UserRole + 1).toString(),
                 QStringLiteral("Klive_"));
    }

    void okMovesTheSelectedItems()
    {
        // Rows 0, 2 and 3 are items 1, 3 and 4. The gap leaves items 2 and 5 behind and shows that
        // rows are not mixed up as the list shrinks during the move.
        selectRows({0, 2, 3});
        Changecategory dialog(*m_app.context, *m_app.session, list(), m_app.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickNode(dialog, QStringLiteral("Kbooks_"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(identifiersOf(listedItems(m_app.session->items())),
                 (QStringList{QStringLiteral("2#Kmusic_"), QStringLiteral("5#Kmusic_")}));
        QCOMPARE(identifiersOf(stored(QStringLiteral("Kmusic_"))),
                 (QStringList{QStringLiteral("2#Kmusic_"), QStringLiteral("5#Kmusic_")}));
        const QList<ItemRecord> moved = stored(QStringLiteral("Kbooks_"));
        // Identifiers keep their "#Kmusic_" ending after the move; the category is held in
        // TreeviewNode.
        QCOMPARE(identifiersOf(moved), (QStringList{QStringLiteral("1#Kmusic_"), QStringLiteral("3#Kmusic_"),
                                                    QStringLiteral("4#Kmusic_")}));
        for (int i = 0; i < moved.size(); ++i) {
            // Position i in the moved list corresponds to item 1, 3 or 4. The record must equal
            // the original in everything but TreeviewNode.
            ItemRecord expected = itemNumber(QList<int>{1, 3, 4}.at(i));
            expected.TreeviewNode = QStringLiteral("Kbooks_");
            QCOMPARE(moved.at(i), expected);
        }
        QVERIFY(!list()->selectionModel()->hasSelection());
        QVERIFY(!m_app.session->DataSaved());
        // One wait for the whole move, not one per item, and it is ended again.
        QCOMPARE(m_app.fakes->busy.calls(),
                 (QStringList{QStringLiteral("beginWait"), QStringLiteral("endWait")}));
    }

    void withoutASelectedRowNothingMovesAndTheDialogCloses()
    {
        list()->clearSelection();
        Changecategory dialog(*m_app.context, *m_app.session, list(), m_app.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickNode(dialog, QStringLiteral("Kbooks_"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_app.session->items().rowCount(), 5);
        QCOMPARE(stored(QStringLiteral("Kmusic_")).size(), 5);
        QVERIFY(stored(QStringLiteral("Kbooks_")).isEmpty());
        // OK marks the session as unsaved even when no row was selected.
        QVERIFY(!m_app.session->DataSaved());
    }

    void aRefusedUpdateIsShownAndTheDialogStays()
    {
        // Makes the catalog refuse an UPDATE of item 1, while item 2 can still be moved.
        QVERIFY(test::refuseInCatalog(m_app.session->ConnString(), "UPDATE", "update refused",
                                      QStringLiteral("1#Kmusic_")));
        selectRows({0, 1});
        Changecategory dialog(*m_app.context, *m_app.session, list(), m_app.window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        clickNode(dialog, QStringLiteral("Kbooks_"));
        // The answer is set before the click because the message appears while the click is being
        // handled.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

        const QString told = m_app.fakes->messageBox.last().text;
        // Only the start and the end of the message are compared; the detail in the parentheses
        // after "update refused" is left open.
        QVERIFY2(told.startsWith(QStringLiteral("The items could not be moved to the other category in %1: "
                                                "update refused (")
                                     .arg(m_app.session->ConnString())),
                 qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral("). 1 item(s) were moved, 1 were not.")), qPrintable(told));
        QCOMPARE(m_app.fakes->messageBox.last().style, MessageBox::OkOnly | MessageBox::Exclamation);
        // After a failure the dialog remains open and usable, so another category can be chosen.
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.isEnabled());
        // The wait has to end on the failing path too.
        QCOMPARE(m_app.fakes->busy.waitDepth(), 0);
        // Row 2 went first, from the last row up, and stays moved.
        QCOMPARE(identifiersOf(stored(QStringLiteral("Kbooks_"))), QStringList{QStringLiteral("2#Kmusic_")});
        // The list agrees with the catalog: item 2 has left it, and the refused item 1 is still
        // there.
        QCOMPARE(identifiersOf(listedItems(m_app.session->items())),
                 (QStringList{QStringLiteral("1#Kmusic_"), QStringLiteral("3#Kmusic_"),
                              QStringLiteral("4#Kmusic_"), QStringLiteral("5#Kmusic_")}));
    }

    void theMenuCommandOpensTheDialogModally()
    {
        selectRows({1});
        QString caption;
        QString path;
        // Queued before the command is run, because the modal dialog holds runCommand() until it
        // closes. The timer fires inside the dialog's event loop and works the dialog from there.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<Changecategory*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // Caption and path are copied out here and compared after the command has returned,
            // when the dialog is closed.
            caption = dialog->windowTitle();
            dialog->tree()->expandAll();
            clickNode(*dialog, QStringLiteral("Klive_"));
            path = dialog->pathText()->text();
            // Closing the dialog is what lets runCommand() return.
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_Changecategory")));
        QCOMPARE(caption, QStringLiteral("Select category"));
        QCOMPARE(path, QStringLiteral("Music\\Live"));
        // Cancel changes nothing.
        QCOMPARE(m_app.session->items().rowCount(), 5);
        QCOMPARE(stored(QStringLiteral("Kmusic_")).size(), 5);
        // Cancel leaves the session marked as saved, unlike OK without a selection.
        QVERIFY(m_app.session->DataSaved());
    }
};

QTEST_MAIN(TestChangecategory)
#include "tst_Changecategory.moc"
