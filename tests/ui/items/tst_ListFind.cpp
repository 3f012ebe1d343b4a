/*
 * Checks the window that searches the item list, opened through the main window's command with the
 * platform fakes in place. Each test starts with five known rows and judges a search by the row
 * selected afterwards and by the message boxes the fake recorded. The selection is also the
 * search's memory: the next search goes on after the selected row, and a miss reports itself and
 * selects the first row, so that another search begins from the top. A test that expects a miss
 * must queue the answer to the box first.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/items/ListFind.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace quillnest;

namespace {

// The number goes into the key, file name, path and month, so a row can be found by any of them: n
// = 4 gives "4#K1_", "file4.txt" and "2026-04-01 10:00:00". Numbers count from 1 in the five
// standard rows, so row(4, ...) sits at model row 3.
ItemRecord row(int n, const char* alias, const char* comment)
{
    return {QStringLiteral("K1_"),
            QStringLiteral("%1#K1_").arg(n),
            QLatin1String(alias),
            QStringLiteral("file%1.txt").arg(n),
            QStringLiteral("/data/file%1.txt").arg(n),
            QStringLiteral("2026-0%1-01 10:00:00").arg(n),
            QLatin1String(comment)};
}

} // namespace

class TestListFind : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    QTreeView* list() const { return m_app.window->list(); }
    // Gives -1 when no row is selected, which no expected row number equals, so a lost selection
    // makes the comparison fail.
    int selectedRow() const
    {
        const QModelIndex selected = m_app.window->itemInteraction().selectedRow();
        return selected.isValid() ? selected.row() : -1;
    }
    // Goes through the menu command, as a user would. Gives null when the command is refused or no
    // finder is on screen.
    ListFind* openFinder()
    {
        if (!m_app.window->runCommand(QLatin1String(kFindInItemsCommand)))
            return nullptr;
        // A closed window is deleted later; the open one is the one on screen.
        for (ListFind* finder : m_app.window->findChildren<ListFind*>()) {
            if (finder->isVisible())
                return finder;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        // The session must be there before rows can be set, and the rows are in place before the
        // window is shown. "Report" in the last row matches "rep" only if case is ignored.
        QVERIFY(m_app.start());
        // Rows 2 and 5 (1 and 4 from 0) hold "rep" in their alias; row 3 only in its comment.
        m_app.session->items().setItems({row(1, "notes", ""), row(2, "weekly rep", ""),
                                         row(3, "photos", "the rep"), row(4, "letters", ""),
                                         row(5, "Report", "<b>x</b>")},
                                        QStringLiteral("K1_"));
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void theWindowOpensOnceOnTopWithTheColumns()
    {
        ListFind* finder = openFinder();
        QVERIFY(finder != nullptr);
        QCOMPARE(finder->objectName(), QStringLiteral("List_Find"));
        QVERIFY(finder->isVisible());
        QVERIFY(finder->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(finder->isWindow());
        QVERIFY(m_app.context->ToolWindowOpen[AppContext::FindInItemsWindow]);
        QStringList entries;
        for (int i = 0; i < finder->column()->count(); ++i)
            entries.append(finder->column()->itemText(i));
        QStringList headers;
        // Starts at 1 because the model's column 0 is not offered for searching. Entry i of the
        // box therefore stands for model column i + 1.
        for (int column = 1; column < ItemListModel::kColumnCount; ++column)
            headers.append(list()->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(entries, headers);
        QCOMPARE(finder->column()->currentIndex(), 0);

        finder->searchText()->setText(QStringLiteral("kept"));
        // Ctrl+F again, as the toolbar button would: the same window, its text kept.
        QTest::keyClick(list(), Qt::Key_F, Qt::ControlModifier);
        // Comparing the whole list of finders shows that no second, hidden window was made either.
        QCOMPARE(m_app.window->findChildren<ListFind*>(), QList<ListFind*>{finder});
        QCOMPARE(finder->searchText()->text(), QStringLiteral("kept"));

        QTest::mouseClick(finder->cancelButton(), Qt::LeftButton);
        // The flag drops with the click on Cancel and does not wait for the window to be deleted.
        QVERIFY(!m_app.context->ToolWindowOpen[AppContext::FindInItemsWindow]);
        // A new one opens at once, also before the closed one is gone.
        ListFind* again = openFinder();
        QVERIFY(again != nullptr);
        QVERIFY(again != finder);
        // An empty text shows that a closed finder is not brought back with its old search.
        QVERIFY(again->searchText()->text().isEmpty());
        QVERIFY(m_app.context->ToolWindowOpen[AppContext::FindInItemsWindow]);
    }

    void okIsEnabledExactlyForText()
    {
        ListFind* finder = openFinder();
        QVERIFY(!finder->findButton()->isEnabled());
        // A single blank is enough to enable the button, although the search itself trims its
        // text.
        QTest::keyClicks(finder->searchText(), QStringLiteral(" "));
        QVERIFY(finder->findButton()->isEnabled());
        finder->searchText()->clear();
        QVERIFY(!finder->findButton()->isEnabled());
    }

    // With matches in rows 1 and 4, four clicks select rows 1, 4, 0 and 1: the third finds nothing
    // after row 4, reports it and goes to the first row.
    void theFindSequenceWrapsToTheFirstRow()
    {
        ListFind* finder = openFinder();
        QTest::keyClicks(finder->searchText(), QStringLiteral("rep"));
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(selectedRow(), 1);
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(selectedRow(), 4);
        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());

        // Queued only now, as the first two clicks must not show any box.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        // The two blanks after the closing quote belong to the message.
        QCOMPARE(m_app.fakes->messageBox.last().text, QStringLiteral("Cannot find 'rep'  "));
        QCOMPARE(m_app.fakes->messageBox.last().style, MessageBox::OkOnly | MessageBox::Information);
        QCOMPARE(m_app.fakes->messageBox.last().title, m_app.context->ProductName);
        QCOMPARE(selectedRow(), 0);
        // Moving to the first row replaces the old selection instead of adding to it.
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
        QVERIFY(finder->isVisible());
        // And on from the first row.
        QTest::mouseClick(finder->findButton(), Qt::LeftButton);
        QCOMPARE(selectedRow(), 1);
    }

    void theSearchIsTrimmedCaseBlindAndInTheChosenColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("found");
        // Trimmed to "REPORT", this passes over "weekly rep" in row 1 and matches "Report" in row
        // 4.
        QTest::newRow("REP finds Report") << QStringLiteral("  REPORT ") << 0 << 4;
        // Entry 4 is the comment, so the alias matches in rows 1 and 4 do not count and row 2 is
        // found.
        QTest::newRow("the comment column") << QStringLiteral("rep") << 4 << 2;
        QTest::newRow("the insert-time column") << QStringLiteral("2026-04") << 3 << 3;
        QTest::newRow("markup is plain text") << QStringLiteral("<b>") << 4 << 4;
    }

    void theSearchIsTrimmedCaseBlindAndInTheChosenColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, entry);
        QFETCH(int, found);
        ListFind* finder = openFinder();
        finder->searchText()->setText(text);
        finder->column()->setCurrentIndex(entry);
        // Return in the text box has to start the search just as the button does.
        QTest::keyClick(finder->searchText(), Qt::Key_Return);
        QCOMPARE(selectedRow(), found);
    }

    void theSearchGoesOnAfterTheUsersSelection()
    {
        // Row 2 has "rep" only in its comment, and the search looks at the alias. A search from
        // the top would stop at row 1, so landing on row 4 shows that it began after the
        // selection.
        list()->selectionModel()->setCurrentIndex(m_app.session->items().index(2, 1),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        ListFind* finder = openFinder();
        finder->searchText()->setText(QStringLiteral("rep"));
        finder->findNext();
        QCOMPARE(selectedRow(), 4);
    }

    void theListAllowsManyRowsAgainAfterASearch()
    {
        ListFind* finder = openFinder();
        finder->searchText()->setText(QStringLiteral("rep"));
        finder->findNext();
        QCOMPARE(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
        // The search left row 1 selected. A Ctrl+click on row 3 must add to it, giving two rows,
        // which works only if the list accepts several.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list()->visualRect(m_app.session->items().index(3, 1)).center());
        QCOMPARE(list()->selectionModel()->selectedRows().size(), 2);

        // A miss ends the search on another path, so the selection mode is checked again after it.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        finder->searchText()->setText(QStringLiteral("nothing like it"));
        finder->findNext();
        QCOMPARE(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    // A search over a long list can be cancelled: it leaves the user's selection as it was and says nothing.
    void aCancelledLongSearchKeepsTheSelection()
    {
        QList<ItemRecord> rows;
        // No row contains "needle", so only the cancel can end this search early. Without it, the
        // search would end in a report and select row 0.
        for (int n = 0; n < 30000; ++n)
            rows.append(row(n, "hay", ""));
        m_app.session->items().setItems(rows, QStringLiteral("K1_"));
        list()->selectionModel()->setCurrentIndex(m_app.session->items().index(2, 1),
                                                  QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        ListFind* finder = openFinder();
        finder->searchText()->setText(QStringLiteral("needle"));
        // Cancels after a single progress value, so the list must be long enough for the search to
        // report progress before it reaches the end.
        m_app.fakes->busy.cancelAfterValues(1);

        finder->findNext();

        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());
        QCOMPARE(selectedRow(), 2);
        QCOMPARE(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
        // A cancelled search must also release its hold on the commands, or they would stay
        // blocked afterwards.
        QVERIFY(!m_app.session->commandsHeld());
    }

    // There is no first row to fall back to here, so the miss is reported, nothing becomes
    // selected and the finder stays open.
    void anEmptyListReportsAtOnce()
    {
        m_app.session->items().clear();
        ListFind* finder = openFinder();
        finder->searchText()->setText(QStringLiteral("rep"));
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        finder->findNext();
        QCOMPARE(m_app.fakes->messageBox.last().text, QStringLiteral("Cannot find 'rep'  "));
        QVERIFY(!list()->selectionModel()->hasSelection());
        QVERIFY(finder->isVisible());
    }
};

QTEST_MAIN(TestListFind)
#include "tst_ListFind.moc"
