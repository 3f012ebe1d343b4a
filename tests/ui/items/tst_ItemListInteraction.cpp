/*
 * Checks how the main window's item list reacts to double clicks, keys, focus changes, mouse
 * presses, drags and drops. The list gets three rows: an existing file whose stored path has
 * blanks round it, a missing file, and a file on the network machine "nas". Tests send Qt events
 * to the list or its viewport and read the outcome from the fake shell, ping and message box, from
 * the menu actions, or from the item model. Answers that the fakes should give are set before the
 * event goes out, because they are used while it is handled.
 */
#include "FakePlatform.h"
#include "ListedItems.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace quillnest;
using quillnest::test::listedItems;
using Action = test::FakeShellActions::Action;

class TestItemListInteraction : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    QString m_existing;

    QTreeView* list() const { return m_app.window->list(); }
    // The point is in viewport coordinates, so the mouse events that use it must go to the
    // viewport and not to the list.
    QPoint centreOf(int row) const
    {
        return list()->visualRect(m_app.session->items().index(row, ItemListModel::AliasColumn)).center();
    }
    // Moves the current index and selects the whole row in one step, replacing an earlier
    // selection such as that of Ctrl+A, and without a mouse press.
    void selectRow(int row)
    {
        list()->selectionModel()->setCurrentIndex(
            m_app.session->items().index(row, ItemListModel::AliasColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

private slots:
    void init()
    {
        // init stores this path with two blanks before it and one after it, so a test can tell
        // whether a command uses the path as stored or trimmed.
        m_existing = m_app.root.filePath(QStringLiteral("report <1>.txt"));
        test::writeBytes(m_existing, "x");
        QVERIFY(m_app.start());
        m_app.session->items().setItems({
            {QStringLiteral("K1_"), QStringLiteral("1#K1_"), QStringLiteral("report <1>"),
             QStringLiteral("report <1>.txt"), QStringLiteral("  ") + m_existing + QStringLiteral(" "),
             QStringLiteral("t1"), QStringLiteral("c1")},
            {QStringLiteral("K1_"), QStringLiteral("2#K1_"), QStringLiteral("gone"),
             QStringLiteral("gone.txt"), m_app.root.filePath(QStringLiteral("gone.txt")),
             QStringLiteral("t2"), QStringLiteral("c2")},
            {QStringLiteral("K1_"), QStringLiteral("3#K1_"), QStringLiteral("shared"),
             QStringLiteral("shared.doc"), QStringLiteral("//nas/docs/shared.doc"), QStringLiteral("t3"),
             QStringLiteral("c3")},
        });
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void openingARowsFile_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("machineAnswers"); // -1: no ping expected
        QTest::addColumn<int>("shellTakesIt");   // -1: no open expected
        QTest::addColumn<bool>("cannotOpen");
        QTest::newRow("a file there, double click") << 0 << false << -1 << 1 << false;
        QTest::newRow("a file there, Enter") << 0 << true << -1 << 1 << false;
        // When the shell refuses a local file that exists, no message appears.
        QTest::newRow("no program for it: silent") << 0 << false << -1 << 0 << false;
        // A missing local file is reported without a ping and without asking the shell.
        QTest::newRow("a missing file") << 1 << false << -1 << -1 << true;
        QTest::newRow("a machine that does not answer") << 2 << true << 0 << -1 << true;
        QTest::newRow("a machine that answers") << 2 << false << 1 << 1 << false;
        // The same refusal by the shell as for the local file, but for a file on a network machine
        // it is reported.
        QTest::newRow("a network file that will not open") << 2 << false << 1 << 0 << true;
    }

    void openingARowsFile()
    {
        QFETCH(int, row);
        QFETCH(bool, byEnter);
        QFETCH(int, machineAnswers);
        QFETCH(int, shellTakesIt);
        QFETCH(bool, cannotOpen);
        // A value of -1 sets no expectation at all; 0 and 1 become the false or true that the fake
        // answers with.
        if (machineAnswers >= 0)
            m_app.fakes->ping.expect(QStringLiteral("nas"), machineAnswers == 1);
        if (shellTakesIt >= 0)
            m_app.fakes->shell.expect(Action::OpenFile, shellTakesIt == 1);
        if (cannotOpen)
            m_app.fakes->messageBox.expect(MessageBox::Ok);
        list()->setFocus();
        selectRow(row);
        if (byEnter)
            QTest::keyClick(list(), Qt::Key_Return);
        else {
            // A double click follows a click, as a person's does.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(row));
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, centreOf(row));
        }
        if (shellTakesIt >= 0) {
            QCOMPARE(m_app.fakes->shell.calls().size(), 1);
            // Opening hands over LocalFile exactly as stored. For row 0 that includes the blanks,
            // unlike the properties command in keys(), which gets the trimmed path.
            QCOMPARE(m_app.fakes->shell.calls().first().target, m_app.session->items().item(row).LocalFile);
        }
        QCOMPARE(m_app.fakes->messageBox.shown().size(), cannotOpen ? 1 : 0);
        if (cannotOpen) {
            // The message shows the path with native separators, so on Windows
            // "//nas/docs/shared.doc" appears with backslashes.
            QCOMPARE(m_app.fakes->messageBox.last().text,
                     QStringLiteral("Can not open File!\n\n") +
                         QDir::toNativeSeparators(m_app.session->items().item(row).LocalFile));
            QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::Information));
            QCOMPARE(m_app.fakes->messageBox.last().title, QStringLiteral("Quillnest"));
        }
    }

    void keys()
    {
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 3);
        // Ctrl+A left three rows selected; going back to one gives the following keys a single
        // file to act on.
        selectRow(0);
        // Alt+Enter shows the file's properties and does not open it; the path is taken without its blanks.
        m_app.fakes->shell.expect(Action::Properties);
        QTest::keyClick(list(), Qt::Key_Return, Qt::AltModifier);
        // A single call in total means that Alt+Enter asked for the properties and did not open
        // the file as well.
        QCOMPARE(m_app.fakes->shell.calls().size(), 1);
        QCOMPARE(m_app.fakes->shell.calls().first().target, m_existing);
        // Ctrl+Enter opens it.
        m_app.fakes->shell.expect(Action::OpenFile);
        QTest::keyClick(list(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(m_app.fakes->shell.calls().size(), 2);
        QStringList ran;
        // Puts a recording function behind the command's name, so the test sees that the key ran
        // it without a find window. The list must outlive the key presses, as the function refers
        // to it.
        QVERIFY(m_app.window->setCommand(QStringLiteral("findInItems"),
                                         [&ran] { ran << QStringLiteral("find"); }));
        QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
        // F without Ctrl must not run the command, so the record still has one entry afterwards.
        QTest::keyClick(list(), Qt::Key_F);
        QCOMPARE(ran, QStringList{QStringLiteral("find")});
    }

    void theItemCommandsFollowTheListsFocusAndPresses()
    {
        MainMenus& menus = m_app.window->menus();
        QAction* alias = menus.action(QStringLiteral("meu_rename"));
        // The focus starts in the tree, so it must be the click that brings it to the list and
        // enables the commands.
        m_app.window->tree()->setFocus();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(1));
        // The focus change may need the event loop to run, so the check is repeated until it holds
        // or time runs out.
        QTRY_VERIFY(list()->hasFocus());
        QVERIFY(alias->isEnabled());
        QVERIFY(menus.toolbarButton(kOpenFileButton)->isEnabled());
        // The session names the current item by its FileIndex, so row 1 gives "2#K1_".
        QCOMPARE(m_app.session->CurrentItem(), QStringLiteral("2#K1_"));
        // Away from the list the group goes out of use, and comes back with the focus and a selected row.
        m_app.window->tree()->setFocus();
        QTRY_VERIFY(!alias->isEnabled());
        list()->setFocus();
        QTRY_VERIFY(alias->isEnabled());

        // A press below the last row: no row, no commands.
        const QPoint below(5, list()->viewport()->height() - 3);
        // Confirms that the point lies below the last row, as the press must hit no item.
        QVERIFY(!list()->indexAt(below).isValid());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, below);
        // The list has the focus here, so the commands go off because no row is selected.
        QVERIFY(!alias->isEnabled());
        QVERIFY(list()->selectionModel()->selectedRows().isEmpty());
        QVERIFY(m_app.session->CurrentItem().isEmpty());

        // A right press makes the row the one the List menu acts on.
        QTest::mousePress(list()->viewport(), Qt::RightButton, {}, centreOf(2));
        // Checked between press and release: the row must be current before the menu opens, since
        // the menu's commands act on it.
        QCOMPARE(m_app.session->CurrentItem(), QStringLiteral("3#K1_"));
        QCOMPARE(m_app.window->itemInteraction().selectedRow().row(), 2);
        QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, centreOf(2));
        QMenu* menu = m_app.window->menus().menu(QStringLiteral("meu_List"));
        // The menu may open only once events are processed after the release, hence the repeated
        // check.
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(alias->isEnabled());
        // Closes the popup so that it is not still open when cleanup finishes the application.
        menu->hide();
    }

    void aDragCarriesTheFilesThatAreThere()
    {
        m_app.fakes->ping.expect(QStringLiteral("nas"), false);
        list()->selectAll();
        // The caller owns the returned data, as no drag is started that would take it over.
        std::unique_ptr<QMimeData> data(m_app.window->itemInteraction().dragData());
        // The missing file and the one on a machine that does not answer stay out; the rows all go.
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(m_app.session->items().item(0).LocalFile)});
        // The list's own format carries the FileIndex of each selected row, joined by line breaks
        // with none at the end, including rows whose files stay out of the URLs.
        QCOMPARE(QString::fromUtf8(data->data(ItemListInteraction::itemsMimeType())),
                 QStringLiteral("1#K1_\n2#K1_\n3#K1_"));
    }

    void filesDroppedOnTheListComeIn()
    {
        m_app.session->panels().setText(StatusPanels::CategoryKey, QStringLiteral("K1_"));
        // The same three rows are set again, this time with their category named, so that a file
        // dropped into that category also appears in the list.
        m_app.session->items().setItems(listedItems(m_app.session->items()), QStringLiteral("K1_"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_existing)});
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(list()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        // Both actions are offered, and the list settles on copying. Answering with a move would
        // tell the source that it may remove its files.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(list()->viewport(), &drop);
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // The dropped path is already in row 0, apart from the blanks, and is still added as a
        // fourth row.
        QCOMPARE(m_app.session->items().rowCount(), 4);
        QCOMPARE(m_app.session->items().item(3).LocalFile, m_existing);
        QCOMPARE(m_app.session->panels().text(StatusPanels::ObjectCount), QStringLiteral("4 Objects"));

        // The list's own rows dropped back on it do nothing.
        QMimeData own;
        // These data also hold a usable file URL, so it is the list's own format that makes the
        // drop do nothing and keeps the count at 4.
        own.setData(ItemListInteraction::itemsMimeType(), "1#K1_");
        own.setUrls({QUrl::fromLocalFile(m_existing)});
        QDropEvent back(at, Qt::CopyAction, &own, Qt::LeftButton, {});
        QApplication::sendEvent(list()->viewport(), &back);
        QCOMPARE(m_app.session->items().rowCount(), 4);
    }

    void theTagIsTheIdentifier()
    {
        for (int row = 0; row < 3; ++row) {
            // The identifier is asked for on the comment column, so it does not hang on the alias
            // column that the other tests use.
            QCOMPARE(m_app.session->items()
                         .index(row, ItemListModel::CommentColumn)
                         .data(ItemListModel::FileIndexRole),
                     QVariant(m_app.session->items().item(row).FileIndex));
            // The icon column must give no display text, or words would appear beside the icon.
            QCOMPARE(m_app.session->items().index(row, ItemListModel::IconColumn).data().toString(),
                     QString());
        }
    }
};

QTEST_MAIN(TestItemListInteraction)
#include "tst_ItemListInteraction.moc"
