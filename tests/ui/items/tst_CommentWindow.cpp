/*
 * Drives the comment window through the main window's meu_comment entry and checks that the
 * window, the entry's check mark and the context's open flag change together. A test starts with
 * build(), which fills the session's catalog with three records, lists them and shows the main
 * window; openOn() then selects a row and triggers the entry. Outcomes are read from the widgets,
 * from the session's list model and from the catalog, which catalogued() opens afresh. The fixture
 * m_app outlives the single test, so cleanup() finishes it after each one. Until a test removes
 * rows, row r holds record(r + 1).
 */
#include "FakePlatform.h"
#include "ListedItems.h"
#include "MainWindowFixture.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogDatabase.h"
#include "ui/items/CommentMenu.h"
#include "ui/items/CommentWindow.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>

using namespace quillnest;
using quillnest::test::listedItems;

namespace {

const QString kCategory = QStringLiteral("S11110101010101111_");

// Every text carries n, so a mix-up of items shows in whichever field is compared. record(2) has
// the alias "alias 2", the comment "comment 2" and a FileIndex made of "2#" and the category. Keep
// n to one digit: it is also the last digit of the seconds in the time text. The values are in the
// order of ItemRecord's fields.
ItemRecord record(int n)
{
    const QString number = QString::number(n);
    return {kCategory,
            number + QStringLiteral("#") + kCategory,
            QStringLiteral("alias ") + number,
            QStringLiteral("file") + number + QStringLiteral(".txt"),
            QStringLiteral("/data/file") + number + QStringLiteral(".txt"),
            QStringLiteral("3/5/24 2:07:0") + number + QStringLiteral(" PM"),
            QStringLiteral("comment ") + number};
}

// Builds a new list on each call, so a test can alter its expected copy without touching what
// another comparison uses.
QList<ItemRecord> threeRecords()
{
    return {record(1), record(2), record(3)};
}

} // namespace

class TestCommentWindow : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    // This and the helpers below reach through m_app.window, so they need build() to have shown
    // the main window first.
    QTreeView* list() const { return m_app.window->list(); }
    QAction* entry() const { return m_app.window->menus().action(QStringLiteral("meu_comment")); }
    // Null while no comment window is open. The tests use that as their sign of "closed", even
    // when the old window object still waits for its deletion.
    CommentWindow* comment() const { return m_app.window->findChild<CommentMenu*>()->commentWindow(); }
    bool flag() const { return m_app.context->ToolWindowOpen[AppContext::CommentWindow]; }
    void selectRow(int row)
    {
        // Goes through the selection model and sends no mouse event, so it stands for a selection
        // that moves without a click. itemClicksRefillIt() and okSavesToTheItemShown() depend on
        // that difference.
        list()->selectionModel()->setCurrentIndex(
            m_app.session->items().index(row, ItemListModel::AliasColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QPoint centreOf(int row) const
    {
        // visualRect() gives viewport coordinates, so a click at this point has to be sent to
        // list()->viewport() and not to the list itself.
        return list()->visualRect(m_app.session->items().index(row, ItemListModel::AliasColumn)).center();
    }
    QList<ItemRecord> catalogued() const
    {
        // A connection of its own reads what was really stored, independent of the list model in
        // memory.
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        // A catalog that does not open gives an empty list, which then fails the comparison with
        // the three expected records.
        if (!catalog)
            return {};
        return catalog.value().itemsOfCategory(kCategory).value();
    }
    // Opens the window on a row through the menu, as a person does.
    CommentWindow* openOn(int row)
    {
        // A negative row leaves the selection as the test has set it; withoutASelectedRow() passes
        // -1 for this.
        if (row >= 0)
            selectRow(row);
        // The entry is a toggle. Called while the window is open, this would close it and the
        // function would return null.
        entry()->trigger();
        return comment();
    }
    // The closed window deletes itself when the event loop runs.
    static void letClosedWindowsGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void build(const QString& language)
    {
        QVERIFY(m_app.start());
        // Set before the main window is shown, so that the captions the tests read are in this
        // language.
        m_app.context->CurrentLanguage = language;
        {
            // The inner block closes this connection before the session reads the same catalog
            // through showCategory().
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog);
            for (const ItemRecord& item : threeRecords())
                QVERIFY(catalog.value().insertItem(item));
        }
        QVERIFY(m_app.session->items().showCategory(m_app.session->ConnString(), kCategory));
        QVERIFY(m_app.showWindow());
        // Comes last, so that a false DataSaved() later in a test can only stem from what the test
        // itself did.
        m_app.session->setDataSaved(true);
    }

private slots:
    void init() { m_app.appData(); }

    void cleanup() { m_app.finish(); }

    void theToggleOpensAndClosesIt()
    {
        build(QStringLiteral("English"));
        QVERIFY(entry()->isCheckable());
        QVERIFY(!entry()->isChecked());
        // Row 1 is the second record, hence "alias 2" and "comment 2" in the checks below.
        CommentWindow* window = openOn(1);
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->objectName(), QStringLiteral("Filelist_Comment"));
        // It has a parent and is still a window of its own: the Qt::Tool type makes it top level
        // although the main window owns it.
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowType(), Qt::Tool);
        QCOMPARE(window->parentWidget(), m_app.window.get());
        QVERIFY(flag());
        QVERIFY(entry()->isChecked());
        QCOMPARE(window->windowTitle(), QStringLiteral("Comment(alias 2)"));
        QCOMPARE(window->textBox()->toPlainText(), QStringLiteral("comment 2"));
        QCOMPARE(window->fileIndex(), record(2).FileIndex);
        QCOMPARE(window->okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("Cancel"));
        // Where it opens is opensBesideAndOnScreen's.
        QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
        // The text box takes the room the buttons leave.
        QVERIFY(window->textBox()->height() > window->okButton()->height());

        // A QPointer turns null when its object is destroyed. comment() is null as soon as the
        // toggle closes the window, while the object itself lives until the deferred deletion is
        // delivered, so the two are checked separately.
        QPointer<CommentWindow> gone(window);
        entry()->trigger();
        QVERIFY(!flag());
        QVERIFY(!entry()->isChecked());
        QVERIFY(comment() == nullptr);
        letClosedWindowsGo();
        QVERIFY(gone.isNull());

        // F4 is the entry's key.
        QTest::keyClick(m_app.window.get(), Qt::Key_F4);
        QVERIFY(comment() != nullptr);
        QVERIFY(flag());
        QVERIFY(entry()->isChecked());
        // Sent to the main window again, not to the comment window, so the shortcut is tested
        // where the entry belongs.
        QTest::keyClick(m_app.window.get(), Qt::Key_F4);
        QVERIFY(comment() == nullptr);
        QVERIFY(!entry()->isChecked());
    }

    void opensBesideAndOnScreen_data()
    {
        QTest::addColumn<bool>("roomOnTheRight");
        QTest::newRow("main window at the screen's right edge") << false;
        QTest::newRow("room to the right of the main window") << true;
    }

    // Beside the main window, flush with its right edge and level with its top where the screen has room;
    // never partly off the screen's available area.
    void opensBesideAndOnScreen()
    {
        QFETCH(bool, roomOnTheRight);
        build(QStringLiteral("English"));
        const QRect area = m_app.window->screen()->availableGeometry();
        if (roomOnTheRight) {
            // A third of the screen's width at the left edge leaves two thirds free for the
            // comment window.
            m_app.window->resize(area.width() / 3, area.height() / 2);
            m_app.window->move(area.topLeft());
        } else {
            // QRect::right() is the last pixel inside, hence the + 1. With an area from 0 to 1919
            // and a frame 800 wide, x is 1919 - 800 + 1 = 1120, and the frame ends exactly at
            // 1919.
            m_app.window->move(area.right() - m_app.window->frameGeometry().width() + 1, area.top());
        }
        // Taken after the move and before the comment window opens, as the position to measure
        // from. Frame geometry counts the title bar and borders, which must be on the screen too.
        const QRect main = m_app.window->frameGeometry();
        CommentWindow* window = openOn(1);
        const QRect placed = window->frameGeometry();
        QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("opened at %1,%2 %3x%4")
                                                       .arg(placed.x())
                                                       .arg(placed.y())
                                                       .arg(placed.width())
                                                       .arg(placed.height())));
        // The first column right of the main window: a frame from 0 to 639 puts the comment window
        // at x = 640, with neither gap nor overlap. Without room on the right only the check
        // against the screen area applies.
        if (roomOnTheRight)
            QCOMPARE(placed.topLeft(), QPoint(main.right() + 1, main.top()));
        // Its buttons are on the screen too.
        QVERIFY(
            area.contains(window->cancelButton()->mapToGlobal(window->cancelButton()->rect().bottomRight())));
    }

    void theCloseBoxUnchecksTheEntry()
    {
        build(QStringLiteral("English"));
        CommentWindow* window = openOn(0);
        QPointer<CommentWindow> gone(window);
        // Closes the window itself and not through the entry, so the check mark and the flag have
        // to follow the window here.
        QVERIFY(window->close());
        QVERIFY(!flag());
        QVERIFY(!entry()->isChecked());
        // The window may still be asked after close(), because its deletion waits for
        // letClosedWindowsGo(). It has already let go of its item by then.
        QVERIFY(window->fileIndex().isEmpty());
        QVERIFY(window->captionSuffix().isEmpty());
        letClosedWindowsGo();
        QVERIFY(gone.isNull());
        // The next toggle opens it again.
        QVERIFY(openOn(2) != nullptr);
        QVERIFY(entry()->isChecked());
        QCOMPARE(comment()->windowTitle(), QStringLiteral("Comment(alias 3)"));
        // The text box has no label, so its accessible name repeats the caption and has to follow
        // the item as the caption does.
        QCOMPARE(comment()->textBox()->accessibleName(), QStringLiteral("Comment(alias 3)"));
    }

    void withoutASelectedRow()
    {
        build(QStringLiteral("English"));
        // Removes the selection but not the current index, so the window has to go by the selected
        // row to come up empty.
        list()->clearSelection();
        CommentWindow* window = openOn(-1);
        // Opened without an item the caption keeps its empty brackets. A window that loses its
        // item later shows plain "Comment", as theItemIsDroppedWhenItsRowGoes() checks.
        QCOMPARE(window->windowTitle(), QStringLiteral("Comment()"));
        QVERIFY(window->textBox()->toPlainText().isEmpty());
        QVERIFY(window->fileIndex().isEmpty());
        // Saving has no item to go to: said in a box, nothing changes, the window stays.
        window->textBox()->setPlainText(QStringLiteral("text"));
        // The answer has to be queued before the click, because the box comes up while the click
        // is being handled.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QVERIFY(m_app.fakes->messageBox.last().text.endsWith(QStringLiteral("(91)")));
        QCOMPARE(catalogued(), threeRecords());
        QVERIFY(m_app.session->DataSaved());
        QVERIFY(comment() == window);
    }

    void theLanguageNamesCaptionAndButtons()
    {
        // Chosen before the window exists; the alias in the brackets stays as stored while the
        // words around it change.
        build(QStringLiteral("Chinese_S"));
        CommentWindow* window = openOn(0);
        QCOMPARE(window->windowTitle(), QStringLiteral(u"备注(alias 1)"));
        QCOMPARE(window->okButton()->text(), QStringLiteral(u"确定"));
        QCOMPARE(window->cancelButton()->text(), QStringLiteral(u"取消"));
    }

    void itemClicksRefillIt()
    {
        build(QStringLiteral("English"));
        CommentWindow* window = openOn(0);
        list()->setFocus();
        // A real click on the third row, which refills the open window; no second toggle is
        // involved.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(2));
        QCOMPARE(window->windowTitle(), QStringLiteral("Comment(alias 3)"));
        QCOMPARE(window->textBox()->toPlainText(), QStringLiteral("comment 3"));
        QCOMPARE(window->fileIndex(), record(3).FileIndex);
        // Moving the selection without a click leaves the window on its item.
        selectRow(1);
        // The window still belongs to the row last clicked, although row 1 is now selected.
        QCOMPARE(window->fileIndex(), record(3).FileIndex);
    }

    void okSavesToTheItemShown()
    {
        build(QStringLiteral("English"));
        CommentWindow* window = openOn(0);
        // Spaces and the line break at both ends are trimmed on saving, so the stored text begins
        // at "<b>" and ends at the closing quote. The tags stay as typed, since the box holds
        // plain text.
        window->textBox()->setPlainText(QStringLiteral("  <b>new</b> \"text\"\n "));
        // A find or the arrow keys move the selection meanwhile.
        selectRow(2);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QList<ItemRecord> expected = threeRecords();
        // Row 0 changes and not the selected row 2: the text goes to the item the window shows.
        expected[0].Comment = QStringLiteral("<b>new</b> \"text\"");
        QCOMPARE(catalogued(), expected);
        // Catalog and list must both carry the new comment, or the next refill from the list would
        // bring back the old one.
        QCOMPARE(listedItems(m_app.session->items()), expected);
        QVERIFY(!m_app.session->DataSaved());
        QVERIFY(comment() == window);
        QVERIFY(window->isVisible());
    }

    void blankTextAndCancelSaveNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byOk");
        // Only white space: nothing is left after trimming, so OK keeps the old comment and does
        // not blank it.
        QTest::newRow("blank, OK") << "   \n\t" << true;
        QTest::newRow("text, Cancel") << "new text" << false;
    }
    void blankTextAndCancelSaveNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byOk);
        build(QStringLiteral("English"));
        CommentWindow* window = openOn(1);
        window->textBox()->setPlainText(typed);
        QTest::mouseClick(byOk ? window->okButton() : window->cancelButton(), Qt::LeftButton);
        QCOMPARE(catalogued(), threeRecords());
        QCOMPARE(listedItems(m_app.session->items()), threeRecords());
        QVERIFY(m_app.session->DataSaved());
        // The window stays as it was, typed text included.
        QVERIFY(comment() == window);
        // Cancel too leaves the typed text in the box and the window open; it does not restore
        // "comment 2".
        QCOMPARE(window->textBox()->toPlainText(), typed);
        QCOMPARE(window->fileIndex(), record(2).FileIndex);
    }

    void aLongCommentRoundTrips()
    {
        build(QStringLiteral("English"));
        // 100000 characters, all of them quotes. Both kinds have a meaning in SQL text, so a value
        // that was not passed on intact would show here.
        const QString text = QString(50000, u'"') + QString(50000, u'\'');
        CommentWindow* window = openOn(2);
        window->textBox()->setPlainText(text);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QCOMPARE(catalogued().at(2).Comment, text);
        // The window is open, so this trigger closes it. The openOn() below then builds a new
        // window, whose text cannot be left over from the typing.
        entry()->trigger();
        letClosedWindowsGo();
        // Read back from the catalog into a fresh list, then into a fresh window.
        m_app.session->items().setItems(catalogued(), kCategory);
        QCOMPARE(openOn(2)->textBox()->toPlainText(), text);
    }

    void theItemIsDroppedWhenItsRowGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("dropped");
        // The refill puts in the same three records, and the item is dropped all the same: a new
        // list counts, not whether the FileIndex turns up in it again.
        QTest::newRow("the list refilled") << "refill" << true;
        QTest::newRow("a load") << "load" << true;
        QTest::newRow("its row removed") << "remove" << true;
        QTest::newRow("another row removed") << "other" << false;
    }
    void theItemIsDroppedWhenItsRowGoes()
    {
        QFETCH(QString, how);
        QFETCH(bool, dropped);
        build(QStringLiteral("English"));
        CommentWindow* window = openOn(1);
        if (how == QLatin1String("refill"))
            m_app.session->items().setItems(threeRecords(), kCategory);
        else if (how == QLatin1String("load"))
            m_app.session->showNoCategory();
        else if (how == QLatin1String("remove"))
            m_app.session->items().removeItemRows({1});
        else
            m_app.session->items().removeItemRows({0});
        // In the "other" case removing row 0 moves the shown item from row 1 to row 0. The window
        // must still know it by its FileIndex, not by the row it was opened on.
        if (dropped) {
            QVERIFY(window->fileIndex().isEmpty());
            QVERIFY(window->textBox()->toPlainText().isEmpty());
            QCOMPARE(window->windowTitle(), QStringLiteral("Comment"));
        } else {
            QCOMPARE(window->fileIndex(), record(2).FileIndex);
            QCOMPARE(window->windowTitle(), QStringLiteral("Comment(alias 2)"));
        }
        // Losing the item empties the window but does not close it, so flag and check mark stay
        // on.
        QVERIFY(flag());
        QVERIFY(entry()->isChecked());
    }

    // A long command holds the toggle: neither the window nor the check mark may change alone.
    void aHeldToggleChangesNothing()
    {
        build(QStringLiteral("English"));
        {
            // The hold lasts until the end of the block, so both blocks test the toggle strictly
            // while it is in force.
            LongCommandHold hold(*m_app.session);
            entry()->trigger();
            QVERIFY(comment() == nullptr);
            QVERIFY(!flag());
            QVERIFY(!entry()->isChecked());
        }
        CommentWindow* window = openOn(0);
        {
            LongCommandHold hold(*m_app.session);
            // An open window is disabled during the hold, which keeps its OK button from saving
            // meanwhile.
            QVERIFY(!window->isEnabled());
            entry()->trigger();
            QVERIFY(comment() == window);
            QVERIFY(entry()->isChecked());
        }
        // Ending the hold enables the same window again without reopening it.
        QVERIFY(window->isEnabled());
    }
};

// The Q_OBJECT class is declared in a .cpp file, so moc's output for it has to be included below,
// after the class.
QTEST_MAIN(TestCommentWindow)
#include "tst_CommentWindow.moc"
