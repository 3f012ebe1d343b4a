/*
 * Sends mouse, key and drag events to the category tree of a real main window and checks the
 * status panels, the selection, the item list and the catalog behind them. Each test starts from
 * the same four categories, built by init() through the session's tree model and torn down by
 * cleanup(). A click or drop goes to the tree's viewport at the centre of a category's row, and
 * the result is then read back from the session, the window or a catalog opened on the session's
 * connection string. Two of the tests skip the mouse for the drag itself and call dropCategory()
 * directly.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "items/ItemRecords.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace quillnest;

class TestCategoryTreeInteraction : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    CategoryTreeModel& tree() { return m_app.session->tree(); }
    QString panel(StatusPanels::Panel which) const { return m_app.session->panels().text(which); }
    // Looks a category up by its key each time, so the index is still right after a drag has
    // changed rows and parents.
    QModelIndex node(const char* key) { return tree().indexOfKey(QLatin1String(key)); }
    // The point is in viewport coordinates, so the event has to go to the tree's viewport(). A
    // category below a collapsed parent has no rectangle and cannot be hit this way.
    QPoint centreOf(const QModelIndex& index) const
    {
        return m_app.window->tree()->visualRect(index).center();
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        // Music > Live > Encores, and Photos beside Music.
        QVERIFY(tree()
                    .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("Kmusic_"),
                                QStringLiteral("Music"))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("Kmusic_"), QStringLiteral("Klive_"), QStringLiteral("Live"))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(QStringLiteral("Klive_"), QStringLiteral("Kencores_"),
                                QStringLiteral("Encores <b>"))
                    .isValid());
        QVERIFY(tree()
                    .appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("Kphotos_"),
                                QStringLiteral("Photos"))
                    .isValid());
        // The window is built once the categories exist, so that expandAll() opens every branch.
        // Without that Live and Encores would have no row on screen to click.
        m_app.window = std::make_unique<MainForm>(*m_app.context, *m_app.session);
        m_app.window->tree()->expandAll();
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
    }

    void cleanup() { m_app.finish(); }

    void aClickMakesTheCategoryCurrent()
    {
        // The item commands and a current item are set up first, so the checks at the end show
        // that the click itself cleared them.
        m_app.window->menus().setItemCommandsEnabled(true);
        m_app.session->setCurrentItem(QStringLiteral("3#Kmusic_"));
        QTest::mouseClick(m_app.window->tree()->viewport(), Qt::LeftButton, {}, centreOf(node("Kencores_")));
        // The path runs from the top level down, joined by backslashes, and the <b> in the name
        // has to arrive as plain text.
        QCOMPARE(panel(StatusPanels::CategoryPath), QStringLiteral("Category : Music\\Live\\Encores <b>"));
        QCOMPARE(panel(StatusPanels::CategoryKey), QStringLiteral("Kencores_"));
        QCOMPARE(panel(StatusPanels::ObjectCount), QStringLiteral("0 Objects"));
        QVERIFY(!m_app.window->menus().toolbarButton(kOpenFileButton)->isEnabled());
        QVERIFY(m_app.session->CurrentItem().isEmpty());
    }

    void aRightPressMakesTheCategoryCurrentForTheMenu()
    {
        // Starting on Photos makes sure that Klive_ can reach the key panel only through the right
        // press.
        QTest::mouseClick(m_app.window->tree()->viewport(), Qt::LeftButton, {}, centreOf(node("Kphotos_")));
        QTest::mousePress(m_app.window->tree()->viewport(), Qt::RightButton, {}, centreOf(node("Klive_")));
        // The name alone, not the path; the key is the one of the category pressed.
        QCOMPARE(panel(StatusPanels::CategoryPath), QStringLiteral("Category : Live"));
        QCOMPARE(panel(StatusPanels::CategoryKey), QStringLiteral("Klive_"));
        QCOMPARE(m_app.window->tree()->currentIndex(), node("Klive_"));
        // A right press makes the category current but does not count as a clicked node, and the
        // earlier left click on Photos is not remembered either.
        QVERIFY(!m_app.window->categoryInteraction().clickedNode().isValid());
        QTest::mouseRelease(m_app.window->tree()->viewport(), Qt::RightButton, {}, centreOf(node("Klive_")));
        QMenu* menu = m_app.window->menus().menu(QStringLiteral("meu_Category"));
        // Waits with the event loop running, so the menu may open at once or a little later. It is
        // hidden afterwards so that no popup stays open when the window goes.
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }

    void aPressOnEmptySpaceLeavesNoCategory()
    {
        // A category has to be current first, or there would be nothing for the press on empty
        // space to clear.
        QTest::mouseClick(m_app.window->tree()->viewport(), Qt::LeftButton, {}, centreOf(node("Kmusic_")));
        const QPoint below(5, m_app.window->tree()->viewport()->height() - 3);
        // Guards the test itself: with a viewport too low for its four rows the point would hit a
        // category.
        QVERIFY(!m_app.window->tree()->indexAt(below).isValid());
        QTest::mousePress(m_app.window->tree()->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(panel(StatusPanels::CategoryPath), QStringLiteral("Category : "));
        QCOMPARE(panel(StatusPanels::CategoryKey), QString());
        QCOMPARE(panel(StatusPanels::ObjectCount), QStringLiteral("0 Objects"));
        QVERIFY(m_app.window->tree()->selectionModel()->selectedIndexes().isEmpty());
        QTest::mouseRelease(m_app.window->tree()->viewport(), Qt::LeftButton, {}, below);
    }

    void keysRunTheirCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("command");
        QTest::newRow("F2 renames") << int(Qt::Key_F2) << int(Qt::NoModifier)
                                    << QStringLiteral("startCategoryRename");
        QTest::newRow("Delete deletes")
            << int(Qt::Key_Delete) << int(Qt::NoModifier) << QStringLiteral("meu_Remove");
        QTest::newRow("Ctrl+F finds")
            << int(Qt::Key_F) << int(Qt::ControlModifier) << QStringLiteral("findInCategories");
        // An empty command name means that none of the three commands may run. These two rows pin
        // the modifiers to exactly Ctrl.
        QTest::newRow("F alone does nothing") << int(Qt::Key_F) << int(Qt::NoModifier) << QString();
        QTest::newRow("Ctrl+Shift+F does nothing")
            << int(Qt::Key_F) << int(Qt::ControlModifier | Qt::ShiftModifier) << QString();
    }

    void keysRunTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        QStringList ran;
        // Recorders take the place of the real commands, so no editor or question opens. The name
        // is captured by value because the loop variable is gone when the key arrives; ran is
        // captured by reference and has to outlive the key press.
        for (const QString& name : {QStringLiteral("startCategoryRename"), QStringLiteral("meu_Remove"),
                                    QStringLiteral("findInCategories")})
            QVERIFY(m_app.window->setCommand(name, [&ran, name] { ran << name; }));
        m_app.window->tree()->setCurrentIndex(node("Klive_"));
        m_app.window->tree()->setFocus();
        QTest::keyClick(m_app.window->tree(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Comparing the whole list also catches a command that ran twice or a second one that ran
        // along with it.
        QCOMPARE(ran, command.isEmpty() ? QStringList() : QStringList{command});
    }

    // A drop reaches the widget the drag entered, as in a real drag.
    void dragOnto(const QModelIndex& target, QMimeData& data)
    {
        // This helper takes parameters, so QTest does not run it as a test although it stands
        // among the slots. sendEvent() returns after the event has been handled, so the events and
        // the caller's data can live on the stack.
        QDragEnterEvent enter(centreOf(target), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_app.window->tree()->viewport(), &enter);
        // A failed check returns from this helper only; the calling test carries on with its next
        // line, though it is reported as failed.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(centreOf(target), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_app.window->tree()->viewport(), &drop);
        // The action stays a copy even when the drop moves items. A move action would ask the
        // source of the drag to remove its rows as well.
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    }

    void dropsOnACategory()
    {
        {
            // The items go straight into the catalog, and the list learns of them only through the
            // click below. The numbers 1 and 2 give the ids 1#Kmusic_ and 2#Kmusic_.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            for (int n = 1; n <= 2; ++n) {
                QVERIFY(ItemRecords::InsertItem(catalog.value(), ItemRecords::MakeItemRecord(
                                                                     QStringLiteral("Kmusic_"), n,
                                                                     QStringLiteral("/music/%1.mp3").arg(n),
                                                                     QStringLiteral("t")))
                            .ok());
            }
        }
        QTest::mouseClick(m_app.window->tree()->viewport(), Qt::LeftButton, {}, centreOf(node("Kmusic_")));
        QCOMPARE(m_app.session->items().rowCount(), 2);

        // The list's rows dropped on Photos: their items move, and the list shows Music without them.
        QMimeData rows;
        // The payload is the item's id, so just the first of the two items is dragged.
        rows.setData(ItemListInteraction::itemsMimeType(), "1#Kmusic_");
        dragOnto(node("Kphotos_"), rows);
        QCOMPARE(m_app.session->items().rowCount(), 1);
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        // A moved item keeps its id: 1#Kmusic_ now belongs to Kphotos_, so the key inside an id
        // does not tell the item's present category.
        QCOMPARE(catalog.value().itemIdsOfCategory(QStringLiteral("Kphotos_")).value(),
                 QStringList{QStringLiteral("1#Kmusic_")});

        // Files from another program dropped on Live: items of Live, the list left as it is.
        const QString file = m_app.root.filePath(QStringLiteral("take.wav"));
        // The temporary QFile closes at the end of the statement and leaves an empty file for the
        // drop to name.
        QFile(file).open(QIODevice::WriteOnly);
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(file)});
        dragOnto(node("Klive_"), files);
        // Unlike a moved item, a dropped file becomes a new item with an id made from the target,
        // here the first one of Live.
        QCOMPARE(catalog.value().itemIdsOfCategory(QStringLiteral("Klive_")).value(),
                 QStringList{QStringLiteral("1#Klive_")});
        QCOMPARE(m_app.session->items().rowCount(), 1);
        QVERIFY(!m_app.session->DataSaved());
    }

    // The drop highlight is not the selection: after a drop the category commands act on the selected one.
    void aDropOnTheSelectedCategoryKeepsItSelected()
    {
        QTest::mouseClick(m_app.window->tree()->viewport(), Qt::LeftButton, {}, centreOf(node("Kmusic_")));
        const QString file = m_app.root.filePath(QStringLiteral("take.wav"));
        QFile(file).open(QIODevice::WriteOnly);
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(centreOf(node("Kphotos_")), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(m_app.window->tree()->viewport(), &enter);
        // Passing over another category on the way leaves the selection alone too.
        QDragMoveEvent over(centreOf(node("Kphotos_")), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(m_app.window->tree()->viewport(), &over);
        // The drag entered over Photos, yet Music must still be the only one of the two that is
        // selected.
        QVERIFY(m_app.window->tree()->selectionModel()->isSelected(node("Kmusic_")));
        QVERIFY(!m_app.window->tree()->selectionModel()->isSelected(node("Kphotos_")));
        QDropEvent drop(centreOf(node("Kmusic_")), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(m_app.window->tree()->viewport(), &drop);
        QVERIFY(drop.isAccepted());

        QCOMPARE(m_app.window->tree()->selectionModel()->selectedIndexes(), QModelIndexList{node("Kmusic_")});
        QCOMPARE(panel(StatusPanels::CategoryKey), QStringLiteral("Kmusic_"));
        // The add command draws random numbers for the new category, so the fake must have them
        // before the command runs.
        m_app.fakes->random.expect({0.25, 0.5});
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_AddChild")));
        // Music had Live as its only child, so the new category makes two and sits at row 1. Had
        // the command followed the drag to Photos, Music would still have one.
        QCOMPARE(tree().rowCount(node("Kmusic_")), 2);
        QCOMPARE(tree().textOf(tree().index(1, 0, node("Kmusic_"))), QStringLiteral("New Category "));
        // The new category's name editor goes without a rename, before the window does.
        auto* editor = m_app.window->tree()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // A name still being typed when the window goes is taken as typed; the window is gone by then, so the
    // rename must not reach back into it.
    void aRenameOpenWhenTheWindowGoesKeepsTheTypedName()
    {
        m_app.window->tree()->setCurrentIndex(node("Kphotos_"));
        QVERIFY(m_app.window->runCommand(QStringLiteral("startCategoryRename")));
        auto* editor = m_app.window->tree()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Pictures"));
        // Destroys the window while the editor is open. The tree model belongs to the session and
        // can still be read, but m_app.window is null from here on, so centreOf() can no longer be
        // used.
        m_app.window.reset();
        QCOMPARE(tree().textOf(node("Kphotos_")), QStringLiteral("Pictures"));
    }

    // Panel 1 follows the current category when it moves with a dragged one; panel 3 counts the list.
    void aDraggedCategoryShowsItsNewPath_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("path");
        // Live moves from Music to Photos. In the second row Encores is current and is not dragged
        // itself, but its path changes with its parent's.
        QTest::newRow("the dragged one") << "Klive_" << QStringLiteral("Category : Photos\\Live");
        QTest::newRow("one below it")
            << "Kencores_" << QStringLiteral("Category : Photos\\Live\\Encores <b>");
    }

    void aDraggedCategoryShowsItsNewPath()
    {
        QFETCH(QString, current);
        QFETCH(QString, path);
        {
            // One item is stored in the current category before the click, so the click lists it
            // and 1 is the count the panel has to return to.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            QVERIFY(ItemRecords::InsertItem(catalog.value(),
                                            ItemRecords::MakeItemRecord(current, 1, QStringLiteral("/a.mp3"),
                                                                        QStringLiteral("t")))
                        .ok());
        }
        QTest::mouseClick(m_app.window->tree()->viewport(), Qt::LeftButton, {},
                          centreOf(tree().indexOfKey(current)));
        QCOMPARE(m_app.session->items().rowCount(), 1);
        // A count that went stale elsewhere is put right by the drag.
        m_app.session->panels().setText(StatusPanels::ObjectCount, QStringLiteral("7 Objects"));

        QVERIFY(m_app.window->categoryInteraction().dropCategory(QStringLiteral("Klive_"), node("Kphotos_")));

        QCOMPARE(panel(StatusPanels::CategoryPath), path);
        QCOMPARE(panel(StatusPanels::CategoryKey), current);
        // The drag replaces the stale 7 with the list's count of 1. The wording stays plural for a
        // single item.
        QCOMPARE(panel(StatusPanels::ObjectCount), QStringLiteral("1 Objects"));
    }

    void draggingACategoryMovesItUnderTheTarget_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("moves");
        QTest::newRow("onto another root") << "Klive_"
                                           << "Kphotos_" << true;
        QTest::newRow("a root onto another") << "Kphotos_"
                                             << "Kencores_" << true;
        QTest::newRow("onto itself") << "Klive_"
                                     << "Klive_" << false;
        // Encores lies two levels below Music, by way of Live, so looking at the direct parent
        // alone would not be enough to refuse this drop. Accepting it would hang Music below its
        // own descendant.
        QTest::newRow("onto its own child") << "Kmusic_"
                                            << "Kencores_" << false;
    }

    void draggingACategoryMovesItUnderTheTarget()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, moves);
        // Building the tree may already have changed the flag, so it is set here: a refused drop
        // must leave it true and a move must turn it false.
        m_app.session->setDataSaved(true);
        const QList<TreeRow> before = tree().rowsDepthFirst();
        QCOMPARE(m_app.window->categoryInteraction().dropCategory(dragged, tree().indexOfKey(target)), moves);
        if (!moves) {
            QCOMPARE(tree().rowsDepthFirst(), before);
            QVERIFY(m_app.session->DataSaved());
            return;
        }
        // Indexes taken before the move may no longer hold, so the category is looked up again by
        // its key.
        const QModelIndex moved = tree().indexOfKey(dragged);
        QCOMPARE(tree().parent(moved), tree().indexOfKey(target));
        // A dragged category becomes the last child of its target. Photos and Encores start
        // without children, so in both moving rows that is row 0, one less than the count of 1.
        QCOMPARE(moved.row(), tree().rowCount(tree().indexOfKey(target)) - 1);
        // Every key stays, so the items stay with their categories.
        QCOMPARE(tree().nodeCount(), 4);
        QVERIFY(!m_app.session->DataSaved());
    }
};

QTEST_MAIN(TestCategoryTreeInteraction)
#include "tst_CategoryTreeInteraction.moc"
