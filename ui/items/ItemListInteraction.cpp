/*
 * Turns mouse, keyboard, focus and drag events of the item list into commands, the session's
 * current item and the item balloon. An event filter receives the events before the list does and
 * either consumes them or lets the list handle them as well. The selection, the current item and
 * the enabled state of the item commands are updated together as rows are pressed, shown or
 * focused. Dragging out offers files and item identifiers; dropping in passes local paths to
 * ItemDrops. Opening, dragging and the balloon share one object for checking whether network
 * machines answer.
 */
#include "ui/items/ItemListInteraction.h"

#include "commands/ItemInfoText.h"
#include "fileinfo/FolderTools.h"
#include "fileinfo/PathText.h"
#include "items/ItemDrops.h"
#include "items/ItemListModel.h"
#include "localisation/Messages.h"
#include "platform/FileProbe.h"
#include "platform/MessageBox.h"
#include "platform/ShellActions.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/CTooltip.h"
#include "ui/common/CommandNames.h"
#include "ui/common/MainWindowServices.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace quillnest {

namespace {

constexpr int kCannotOpenMessage = 11;

} // namespace

// Dereferences ping and clock, so both must be set beforehand. It has no QObject parent, so Qt
// does not delete it along with the list.
ItemListInteraction::ItemListInteraction(AppContext& context, CatalogSession& session,
                                         MainWindowServices& window, QTreeView* list)
    : QObject(nullptr)
    , m_context(context)
    , m_session(session)
    , m_window(window)
    , m_list(list)
    , m_viewport(list->viewport())
    , m_machines(*context.platform.ping, *context.platform.clock)
{
    // Both need the filter: keys and focus changes reach the view itself, while mouse and drag
    // events reach its viewport.
    m_list->installEventFilter(this);
    m_viewport->installEventFilter(this);
    m_viewport->setAcceptDrops(true);
    // The item balloon follows the mouse with no button held.
    m_viewport->setMouseTracking(true);
    connect(m_list, &QTreeView::clicked, this, &ItemListInteraction::rowClicked);
    connect(m_list, &QTreeView::doubleClicked, this, [this] { openSelectedFile(); });
}

QModelIndex ItemListInteraction::selectedRow() const
{
    return selectedRow(m_list);
}

// The current row wins if it is selected. With rows 2 and 5 selected and 5 current, the answer is
// 5; if the current row is 7, just deselected, it is the first entry of the selected rows. That
// entry need not be the topmost one.
QModelIndex ItemListInteraction::selectedRow(const QAbstractItemView* list)
{
    const QItemSelectionModel* selection = list->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        return current.siblingAtColumn(0);
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

// An invalid row gives an empty identifier, which callers pass on to the session when no row is
// selected.
QString ItemListInteraction::fileIndexOf(const QModelIndex& row) const
{
    return row.isValid() ? row.data(ItemListModel::FileIndexRole).toString() : QString();
}

QString ItemListInteraction::localFileOf(const QModelIndex& row) const
{
    return row.isValid() ? row.siblingAtColumn(ItemListModel::LocalFileColumn).data().toString() : QString();
}

void ItemListInteraction::showRow(int row)
{
    const QModelIndex index = m_list->model()->index(row, ItemListModel::AliasColumn);
    if (!index.isValid())
        return;
    // Selects before the focus moves: the FocusIn handler reads the selection and would otherwise
    // take up the old row or none.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    m_list->setFocus(Qt::OtherFocusReason);
    // Selecting by code emits no clicked signal, so the click's effects are brought about here.
    rowClicked(index);
}

// showRow replaces the old selection with the first row, then the others are added to it. For rows
// 4, 7 and 9 all three end up selected, 4 is the current one, and itemClicked goes out for 4 only.
void ItemListInteraction::showRows(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    showRow(rows.first());
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = m_list->model()->index(row, ItemListModel::AliasColumn);
        if (index.isValid())
            selection.select(index, index);
    }
    m_list->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Emits last, so that receivers of itemClicked find the session's current item already set.
void ItemListInteraction::rowClicked(const QModelIndex& row)
{
    if (!row.isValid())
        return;
    m_window.setItemCommandsEnabled(true);
    m_session.setCurrentItem(fileIndexOf(row));
    emit itemClicked(row.row());
}

// Returning true consumes the event; the base call at the end lets it go on to the list. So the
// list still does its own selecting after mousePressed has run.
bool ItemListInteraction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const QModelIndex row = selectedRow();
            m_session.setCurrentItem(fileIndexOf(row));
            m_window.setItemCommandsEnabled(row.isValid());
            break;
        }
        case QEvent::FocusOut: {
            // A menu opened over the list, from the menu bar or as the list's own context menu, acts on
            // the list's rows: its entries stay as they are.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
                m_window.setItemCommandsEnabled(false);
            break;
        }
        case QEvent::KeyPress:
            // Keys not handled there go on to the list, which keeps its own navigation.
            return keyPressed(static_cast<QKeyEvent*>(event));
        default:
            break;
        }
    } else if (watched == m_viewport) {
        // A press during a long command would change the current item and the commands under the running one.
        if (m_session.commandsHeld() &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
             event->type() == QEvent::MouseButtonDblClick))
            return true;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return dragEvent(event);
        case QEvent::MouseMove:
            mouseMoved(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::ToolTip:
            // The item balloon says more than a cell's own tip, which would cover its title.
            if (m_window.showItemInfoOn())
                return true;
            break;
        default:
            break;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            mousePressed(static_cast<QMouseEvent*>(event));
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The menu opens on release, when the press has already settled which rows its
            // commands act on.
            m_window.popupMenu(QStringLiteral("meu_List"),
                               static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        }
    }
    return QObject::eventFilter(watched, event);
}

void ItemListInteraction::mousePressed(QMouseEvent* event)
{
    // indexAt expects viewport coordinates, which these are because the event was sent to the
    // viewport.
    const QModelIndex row = m_list->indexAt(event->position().toPoint());
    m_pressPosition = event->position().toPoint();
    // Only a left press on a row can become a drag; mouseMoved measures from the position kept
    // here.
    m_pressedOnRow = row.isValid() && event->button() == Qt::LeftButton;
    if (!row.isValid()) {
        m_window.setItemCommandsEnabled(false);
        m_list->clearSelection();
        m_session.setCurrentItem(QString());
        return;
    }
    m_session.setCurrentItem(fileIndexOf(row));
    if (event->button() == Qt::RightButton) {
        // The pressed row becomes the one the context menu's commands act on.
        if (!m_list->selectionModel()->isRowSelected(row.row(), {}))
            m_list->selectionModel()->select(row,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Moves the current row without touching the selection. A right press on row 3 with 2, 3
        // and 4 selected keeps all three, and selectedRow then answers 3.
        m_list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        m_window.setItemCommandsEnabled(true);
    }
}

// Carries two lists: the identifiers of all selected rows, and the URLs of those files that can be
// reached. Three rows with one file missing give three identifiers and two URLs. The identifier
// format also marks the data as coming from an item list, which dragEvent looks for.
QMimeData* ItemListInteraction::dragData()
{
    auto* data = new QMimeData;
    QList<QUrl> files;
    QStringList ids;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    QList<int> order;
    for (const QModelIndex& row : rows)
        order << row.row();
    // The selection model promises no row order, so the rows are sorted to go out from top to
    // bottom.
    std::sort(order.begin(), order.end());
    for (int number : std::as_const(order)) {
        const QModelIndex row = m_list->model()->index(number, 0);
        ids << fileIndexOf(row);
        const QString path = localFileOf(row);
        // The machine is asked first, since looking for a file on one that does not answer can
        // block for a long time.
        if (PathText::isNetworkPath(path)) {
            const Result<QString> machine = PathText::GetUncMachineName(path);
            if (!machine || !m_machines.IsMachineReachable(machine.value()))
                continue;
        }
        if (!FileProbe::exists(path))
            continue;
        files << QUrl::fromLocalFile(path);
    }
    data->setUrls(files);
    data->setData(itemsMimeType(), ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}

// The balloon is updated on every move, with or without a button; the rest concerns a possible
// drag.
void ItemListInteraction::mouseMoved(QMouseEvent* event)
{
    updateItemTip(event->position().toPoint());
    if (!m_pressedOnRow || !(event->buttons() & Qt::LeftButton))
        return;
    // Keeps a slightly shaky click from becoming a drag. With a start distance of 10, a move of 4
    // across and 3 down counts as 7 and is ignored; 6 and 5 make 11 and start it.
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag runs, so one press starts one drag at most.
    m_pressedOnRow = false;
    // A balloon left up would hang over the list for the whole drag.
    m_window.itemTip().Destroy();
    m_tipRow.clear();
    auto* drag = new QDrag(m_list);
    drag->setMimeData(dragData());
    // Other programs copy the files; nothing ever deletes them at the source.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void ItemListInteraction::updateItemTip(const QPoint& at)
{
    CTooltip& tip = m_window.itemTip();
    // With item info switched off the row counts as invalid, so any balloon is taken down just as
    // it is off the rows.
    const QModelIndex row = m_window.showItemInfoOn() ? m_list->indexAt(at) : QModelIndex();
    if (!row.isValid()) {
        tip.Destroy();
        m_tipRow.clear();
        return;
    }
    const QString fileName = row.siblingAtColumn(ItemListModel::FileNameColumn).data().toString();
    const QString localFile = localFileOf(row);
    // Includes the names as well as the identifier, so a changed file name or path also rebuilds
    // the balloon.
    const QStringList key{fileIndexOf(row), fileName, localFile};
    // Within one row the balloon stays as it was built: rebuilding it on every pixel would read the file's
    // entry each time and take down a balloon that is up at the slightest move of the hand.
    if (tip.tool() == m_viewport && key == m_tipRow)
        return;
    tip.setTitle(fileName);
    tip.setTipText(ItemInfoText::GetItemInfoText(m_context, localFile, m_machines));
    tip.Create(m_viewport);
    m_tipRow = key;
}

// Returning false leaves foreign data to the list's own handling; true keeps the list from
// treating the event a second time.
bool ItemListInteraction::dragEvent(QEvent* event)
{
    // The drag enter and drag move events derive from QDropEvent, so one cast serves all three
    // types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data->hasUrls() && !data->hasFormat(itemsMimeType()))
        return false;
    if (m_session.commandsHeld()) {
        drop->ignore();
        return true;
    }
    // Reports a copy to the source whatever action it proposed, so it has no reason to remove its
    // files after a move.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() != QEvent::Drop || data->hasFormat(itemsMimeType()))
        return true;
    // Rows of this list dropped back on it do nothing; files from elsewhere come in.
    QStringList paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        // Web addresses and other URLs that are not local files are passed over.
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    ItemDrops::dropOnList(m_context, m_session, paths);
    return true;
}

bool ItemListInteraction::keyPressed(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad flag; without masking it, Alt with that key would
    // not equal AltModifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool handled = false;
    // The menu's own F6 (reveal) takes the key while it is offered; the list's opens the file otherwise.
    if (key == Qt::Key_F6) {
        openSelectedFile();
        handled = true;
    }
    if (key == Qt::Key_F && modifiers == Qt::ControlModifier) {
        (void)m_window.runCommand(QLatin1String(kFindInItemsCommand));
        handled = true;
    }
    if (key == Qt::Key_A && modifiers == Qt::ControlModifier) {
        m_list->selectAll();
        handled = true;
    }
    // Must come before the plain Enter branch, which ignores modifiers and would open the file
    // instead.
    if (enter && modifiers == Qt::AltModifier) {
        const QModelIndex row = selectedRow();
        if (row.isValid())
            (void)FolderTools::ShowFileProperties(localFileOf(row).trimmed(), *m_context.platform.shell);
        return true;
    }
    if (enter) {
        openSelectedFile();
        handled = true;
    } else if (key == Qt::Key_Delete) {
        // A disabled entry blocks the deletion, yet the key still counts as handled and does not
        // reach the list.
        if (m_window.isEntryEnabled(QStringLiteral("meu_Delete")))
            (void)m_window.runCommand(QStringLiteral("meu_Delete"));
        handled = true;
    }
    return handled;
}

void ItemListInteraction::openSelectedFile()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid())
        return;
    const QString path = localFileOf(row);
    ShellActions& shell = *m_context.platform.shell;
    if (PathText::isNetworkPath(path)) {
        const Result<QString> machine = PathText::GetUncMachineName(path);
        // The tests stop at the first failure, so the file is not opened when its machine does not
        // answer. Here a failed open brings the message too, unlike for a local file.
        if (!machine || !m_machines.IsMachineReachable(machine.value()) || !shell.openFile(path))
            showCannotOpen(path);
        return;
    }
    // Only a missing file is worth a word; a file without a program to open it opens nothing, silently.
    if (!FileProbe::exists(path)) {
        showCannotOpen(path);
        return;
    }
    (void)shell.openFile(path);
}

void ItemListInteraction::showCannotOpen(const QString& path)
{
    (void)Messages::showAbout(m_context, kCannotOpenMessage, QStringLiteral("Can not open File!"), path,
                              MessageBox::OkOnly | MessageBox::Information);
}

} // namespace quillnest
