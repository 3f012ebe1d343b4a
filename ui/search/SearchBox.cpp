/*
 * Runs the catalog search from a line edit in the corner of the menu bar. Each text change goes to
 * the result model and shows or hides the results window. A chosen result is carried back to the
 * main window by way of showResult, which opens the category first, because the row lookup reads
 * the list that this click fills. Commands on several results select the matching rows there and
 * then run the main window's own command. While the session holds commands, the field and the
 * results window are both disabled.
 */
#include "ui/search/SearchBox.h"

#include "commands/ItemInfoText.h"
#include "items/ItemListModel.h"
#include "search/SearchResultModel.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/CTooltip.h"
#include "ui/common/MainWindowServices.h"
#include "ui/common/WindowHelpers.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/search/SearchResultsWindow.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeView>

namespace quillnest {

SearchBox::SearchBox(AppContext& context, CatalogSession& session, MainWindowServices& window,
                     CategoryTreeInteraction& categories, ItemListInteraction& list, QMenuBar* menuBar)
    : QObject(menuBar)
    , m_context(context)
    , m_session(session)
    , m_window(window)
    , m_categories(categories)
    , m_list(list)
    , m_machines(*context.platform.ping, *context.platform.clock)
{
    // The field sits at the right end of the menu bar, which never folds it away as the toolbar folds
    // the buttons a narrow window has no room for.
    // In a box of its own: the menu bar gives a corner widget its size hint, which a line edit keeps
    // narrow whatever its minimum width.
    auto* corner = new QWidget(menuBar);
    auto* layout = new QHBoxLayout(corner);
    layout->setContentsMargins(4, 1, 4, 1);
    m_field = new QLineEdit(corner);
    m_field->setObjectName(QStringLiteral("SearchField"));
    m_field->setMinimumWidth(240);
    layout->addWidget(m_field);
    menuBar->setCornerWidget(corner, Qt::TopRightCorner);
    // Installed only once the field sits in its corner: eventFilter reads m_results on each event,
    // and that pointer is still null until further down.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &SearchBox::typed);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // Enter in the field takes the first result, as a double click on it would.
        const QModelIndex first = m_results->model().index(0, SearchResultModel::AliasColumn);
        // Without results the index is invalid and Enter does nothing.
        if (first.isValid())
            showResult(first);
    });

    // The shortcut hangs on an action of the main widget, so Ctrl+K works wherever the focus is
    // within that window, not only near the field.
    auto* focus = new QAction(window.mainWidget());
    focus->setObjectName(QStringLiteral("SearchFocus"));
    focus->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    focus->setShortcutContext(Qt::WindowShortcut);
    window.mainWidget()->addAction(focus);
    connect(focus, &QAction::triggered, this, [this] {
        // The field is disabled while commands are held; the focus then stays where it is.
        if (!m_field->isEnabled())
            return;
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
    });

    m_results = new SearchResultsWindow(context, session, window.mainWidget());
    connect(m_results, &SearchResultsWindow::showRequested, this, &SearchBox::showResult);
    connect(m_results, &SearchResultsWindow::endRequested, this, &SearchBox::end);
    // The List menu's commands act on the listed item; the result is shown there first.
    connect(m_results, &SearchResultsWindow::commandsRequested, this,
            [this](const QModelIndex& result, const QPoint& at) {
                // The pointer's result is passed along, so a right click outside the selection
                // acts on that one result.
                runOnResults(chosenResults(result),
                             [this, at] { m_window.popupMenu(QStringLiteral("meu_List"), at); });
            });
    connect(m_results, &SearchResultsWindow::deleteRequested, this, [this] {
        // The empty index means there is no pointer to consider: Delete acts on the selection
        // alone.
        runOnResults(chosenResults({}), [this] { (void)m_window.runCommand(QStringLiteral("meu_Delete")); });
    });
    // Without tracking, move events come only while a button is down, and the balloon would not
    // follow the pointer.
    m_results->view()->viewport()->setMouseTracking(true);
    m_results->view()->viewport()->installEventFilter(this);
    // A long command holds the search with the other controls: its steps change what a search would find.
    connect(&session, &CatalogSession::commandsHeldChanged, m_results, [this](bool held) {
        m_results->setEnabled(!held);
        m_field->setEnabled(!held);
    });
    // Comes last because it needs both the field and the results window.
    translate();
}

SearchBox::~SearchBox() = default;

// The field's texts are looked up through the results window, so both share one language section.
void SearchBox::translate()
{
    m_field->setPlaceholderText(m_results->text(8, "Search the whole catalog (Ctrl+K)"));
    m_field->setAccessibleName(m_results->text(9, "Search the whole catalog"));
    m_results->translate();
}

void SearchBox::typed(const QString& text)
{
    // The model gets each change, blank ones included; text of spaces alone hides the window just
    // as empty text does.
    m_results->model().search(text);
    if (text.trimmed().isEmpty()) {
        m_results->hide();
        return;
    }
    // Placed only when it comes up, so a window the user has moved stays put while typing goes on.
    if (!m_results->isVisible()) {
        placeResults();
        m_results->show();
    }
}

void SearchBox::placeResults()
{
    QWidget* main = m_window.mainWidget();
    const QRect anchor = main->frameGeometry();
    const QRect area = WindowHelpers::availableArea(main);
    m_results->setGeometry(WindowHelpers::besideWindow(m_results->size(), anchor, area));
}

void SearchBox::end()
{
    // Clearing a filled field comes back through typed(), which already hides the window. A field
    // that was empty emits no textChanged, so the explicit hide covers that case.
    m_field->clear();
    m_results->hide();
    m_field->setFocus(Qt::OtherFocusReason);
}

bool SearchBox::showResult(const QModelIndex& result)
{
    if (!result.isValid() || m_session.commandsHeld())
        return false;
    const QString key = result.data(SearchResultModel::CategoryKeyRole).toString();
    const QString fileIndex = result.data(SearchResultModel::FileIndexRole).toString();
    const QModelIndex node = m_session.tree().indexOfKey(key);
    if (!node.isValid())
        return false;
    QTreeView* tree = m_categories.view();
    for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
        tree->expand(up);
    // Quietly first, then one explicit click: the category is loaded once, and also when the node
    // was current already, where the tree would report no change.
    m_categories.selectQuietly(node);
    tree->scrollTo(node);
    m_categories.nodeClicked(node);

    ItemListModel& items = m_session.items();
    // Looked up only after the click has asked for this category's items; earlier, the rows would
    // be those of the category listed before. When the item is gone the category stays selected,
    // though the answer is false.
    const int row = items.rowOf(fileIndex);
    if (row < 0)
        return false;
    m_window.mainWidget()->activateWindow();
    m_list.showRow(row);
    return true;
}

// With rows 2 and 3 selected, an index in row 3 gives both rows, and one in row 7 gives row 7
// alone. Each row is represented by its alias index.
QModelIndexList SearchBox::chosenResults(const QModelIndex& at) const
{
    const QItemSelectionModel* selection = m_results->view()->selectionModel();
    QModelIndexList chosen = selection->selectedRows(SearchResultModel::AliasColumn);
    if (at.isValid() && !selection->isRowSelected(at.row(), {}))
        chosen = {at.siblingAtColumn(SearchResultModel::AliasColumn)};
    return chosen;
}

// The command takes no results itself: it works on what the list has selected, so it runs only
// after showResults has succeeded. Otherwise the message replaces the count until showCount() next
// writes there.
void SearchBox::runOnResults(const QModelIndexList& results, const std::function<void()>& command)
{
    if (results.isEmpty())
        return;
    if (showResults(results)) {
        command();
        return;
    }
    m_results->count()->setText(
        m_results->text(11, "The chosen results are in several categories: choose those of one category."));
}

bool SearchBox::showResults(const QModelIndexList& results)
{
    if (results.isEmpty())
        return false;
    const QString key = results.first().data(SearchResultModel::CategoryKeyRole).toString();
    // The keys are compared before the tree is touched, so a mixed choice leaves the list as it
    // was.
    for (const QModelIndex& result : results) {
        if (result.data(SearchResultModel::CategoryKeyRole).toString() != key)
            return false;
    }
    // The first result opens the category for all of them; the rows below are looked up in the
    // list it filled.
    if (!showResult(results.first()))
        return false;
    ItemListModel& items = m_session.items();
    QList<int> rows;
    for (const QModelIndex& result : results) {
        const int row = items.rowOf(result.data(SearchResultModel::FileIndexRole).toString());
        // An item no longer in the list has a negative row and is left out.
        if (row >= 0)
            rows.append(row);
    }
    m_list.showRows(rows);
    return true;
}

void SearchBox::updateItemTip(const QPoint& at)
{
    CTooltip& tip = m_window.itemTip();
    QWidget* viewport = m_results->view()->viewport();
    const QModelIndex result = m_window.showItemInfoOn() ? m_results->view()->indexAt(at) : QModelIndex();
    if (!result.isValid()) {
        // The balloon belongs to the window and may be standing over another widget; only one over
        // these results is taken down.
        if (tip.tool() == viewport)
            tip.Destroy();
        m_tipRow.clear();
        return;
    }
    const QString alias = result.siblingAtColumn(SearchResultModel::AliasColumn).data().toString();
    const QString path = result.siblingAtColumn(SearchResultModel::LocalFileColumn).data().toString();
    // The key is made of the result's contents, not its row number: when a new search puts another
    // item in the same row, the key differs and the balloon is rebuilt.
    const QStringList key{result.data(SearchResultModel::FileIndexRole).toString(), alias, path};
    // Within one result the balloon stays as it was built, as over the list.
    if (tip.tool() == viewport && key == m_tipRow)
        return;
    tip.setTitle(alias);
    tip.setTipText(ItemInfoText::GetItemInfoText(m_context, path, m_machines));
    tip.Create(viewport);
    m_tipRow = key;
}

bool SearchBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_results->view()->viewport()) {
        // Moves and leaves are only watched and go on to the view. ToolTip events are swallowed
        // while item info is on, so the view adds no tip of its own to the balloon.
        if (event->type() == QEvent::MouseMove)
            updateItemTip(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            updateItemTip({-1, -1});
        else if (event->type() == QEvent::ToolTip && m_window.showItemInfoOn())
            return true;
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            end();
            return true;
        }
        // With no results to enter, Down goes on to the line edit.
        if (key->key() == Qt::Key_Down && m_results->isVisible() && m_results->model().rowCount() > 0) {
            // Down from the field into the results.
            m_results->activateWindow();
            m_results->view()->setFocus(Qt::OtherFocusReason);
            // A result that is already current is kept, so returning from the field lands where
            // the user left off.
            if (!m_results->view()->currentIndex().isValid())
                m_results->view()->setCurrentIndex(m_results->model().index(0, 0));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillnest
