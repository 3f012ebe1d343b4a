/*
 * Turns mouse, keyboard and drag events on the category tree into category changes, commands and
 * drops. Event filters on the tree and its viewport see the events first, and their answer decides
 * whether the tree handles them as well. Opening a category runs through nodeClicked, which writes
 * the status panels and refills the item list; selectQuietly moves the current node without that.
 * A drag starts from the node remembered at the press, and what is dropped is told apart by its
 * data format.
 */
#include "ui/tree/CategoryTreeInteraction.h"

#include "items/ItemDrops.h"
#include "items/ItemRecords.h"
#include "startup/CatalogSession.h"
#include "tree/CategoryEditing.h"
#include "tree/CategoryTreeModel.h"
#include "ui/common/CommandNames.h"
#include "ui/common/MainWindowServices.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/tree/CategoryDelegate.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeView>
#include <QUrl>

namespace quillnest {

CategoryTreeInteraction::CategoryTreeInteraction(AppContext& context, CatalogSession& session,
                                                 MainWindowServices& window, QTreeView* tree)
    : QObject(nullptr)
    , m_context(context)
    , m_session(session)
    , m_window(window)
    , m_tree(tree)
    , m_viewport(tree->viewport())
{
    // Keys arrive at the tree itself, mouse and drag events at its viewport, so both need the
    // filter.
    m_tree->installEventFilter(this);
    m_viewport->installEventFilter(this);
    m_viewport->setAcceptDrops(true);
    connect(m_tree, &QTreeView::clicked, this, &CategoryTreeInteraction::nodeClicked);
    // Moving through the tree with the keyboard reaches a category as a click does.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A mouse press also changes the current node, but its click reports separately;
                // without the button check a click would load the category twice. The focus check
                // leaves out changes made while the user works elsewhere.
                if (!m_quiet && current.isValid() && QApplication::mouseButtons() == Qt::NoButton &&
                    m_tree->hasFocus())
                    nodeClicked(current);
            });
}

// Shared by the click, the keyboard move and SearchBox::showResult.
void CategoryTreeInteraction::nodeClicked(const QModelIndex& node)
{
    // A long command's list stays the list it walks until it ends.
    if (!node.isValid() || m_session.commandsHeld())
        return;
    const CategoryTreeModel& tree = m_session.tree();
    m_session.panels().setText(StatusPanels::CategoryPath,
                               m_session.panels().categoryText(tree.pathOf(node)));
    m_session.panels().setText(StatusPanels::CategoryKey, tree.keyOf(node));
    // No item is selected in a list that is about to be filled anew.
    m_window.setItemCommandsEnabled(false);
    (void)ItemRecords::SelectDatas(m_context, m_session, tree.keyOf(node));
    // Cleared after the list has been asked for the new category, so no item of the former one
    // stays current.
    m_session.setCurrentItem(QString());
}

// The tree reports the change from within setCurrentIndex, so the flag need be up only for that
// call. Callers do the follow-up themselves, as SearchBox does by calling nodeClicked next.
void CategoryTreeInteraction::selectQuietly(const QModelIndex& node)
{
    m_quiet = true;
    m_tree->setCurrentIndex(node);
    m_quiet = false;
}

bool CategoryTreeInteraction::dropCategory(const QString& draggedKey, const QModelIndex& target)
{
    CategoryTreeModel& tree = m_session.tree();
    // The category travels as a key, not an index, because a drag carries only bytes.
    const QModelIndex dragged = tree.indexOfKey(draggedKey);
    if (!dragged.isValid() || !target.isValid())
        return false;
    if (!CategoryEditing(m_context, m_session).moveCategory(dragged, target))
        return false;
    // Looked up again by key: after the move the earlier index may no longer lead to the category.
    // Its new parent is opened so that it can be seen.
    m_tree->expand(tree.parent(tree.indexOfKey(draggedKey)));
    return true;
}

bool CategoryTreeInteraction::eventFilter(QObject* watched, QEvent* event)
{
    // Keys return directly: true keeps the key from the tree, false lets the tree act on it.
    if (watched == m_tree && event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<QKeyEvent*>(event));
    if (watched == m_viewport) {
        // A press during a long command would make another category current under the running one.
        const bool held = m_session.commandsHeld();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (held)
                return true;
            mousePressed(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            if (held)
                return true;
            mouseReleased(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonDblClick:
            if (held)
                return true;
            break;
        case QEvent::MouseMove:
            mouseMoved(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            return dragEvent(event);
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CategoryTreeInteraction::keyPressed(QKeyEvent* event)
{
    // The keypad flag is dropped, so it cannot spoil the exact comparison with Ctrl below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The tree's own ways of starting an edit are switched off before it sees the key;
        // renaming starts with the command on F2.
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return false;
    case Qt::Key_F2:
        (void)m_window.runCommand(QLatin1String(kStartCategoryRenameCommand));
        return true;
    case Qt::Key_Delete:
        (void)m_window.runCommand(QStringLiteral("meu_Remove"));
        return true;
    case Qt::Key_F:
        // Ctrl has to be the only modifier: Ctrl+Shift+F and a plain F go on to the tree.
        if (modifiers == Qt::ControlModifier) {
            (void)m_window.runCommand(QLatin1String(kFindInCategoriesCommand));
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CategoryTreeInteraction::mousePressed(QMouseEvent* event)
{
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QModelIndex node = m_tree->indexAt(event->position().toPoint());
    m_clickedNode = node;
    // Only a left press on a category can start a drag; an invalid node here makes mouseMoved
    // return early.
    m_pressedNode = event->button() == Qt::LeftButton ? node : QModelIndex();
    m_pressPosition = event->position().toPoint();
    if (!node.isValid()) {
        // A press on empty space leaves no category current.
        m_tree->clearSelection();
        selectQuietly(QModelIndex());
        m_session.showNoCategory();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The category becomes current for the menu's commands; the list keeps what it shows.
        selectQuietly(node);
        m_session.panels().setText(StatusPanels::CategoryPath,
                                   m_session.panels().categoryText(m_session.tree().textOf(node)));
        m_session.panels().setText(StatusPanels::CategoryKey, m_session.tree().keyOf(node));
        m_clickedNode = QModelIndex();
    }
}

void CategoryTreeInteraction::mouseReleased(QMouseEvent* event)
{
    m_pressedNode = QModelIndex();
    if (event->button() != Qt::RightButton)
        return;
    // The menu waits for the release, when the press has already made its category current. It
    // also opens after a press on empty space, then with no category current.
    m_window.popupMenu(QStringLiteral("meu_Category"), event->globalPosition().toPoint());
}

void CategoryTreeInteraction::mouseMoved(QMouseEvent* event)
{
    if (!m_window.dragAndDropEnabled() || !(event->buttons() & Qt::LeftButton) || !m_pressedNode.isValid())
        return;
    // With a drag distance of 10, a move from (100, 50) to (106, 53) is 9 and still a click; one
    // to (107, 53) is 10 and starts the drag.
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    const QString key = m_session.tree().keyOf(m_pressedNode);
    // Forgotten before exec, which handles events until the drop, so no move can start a second
    // drag from the same press. The key was copied out beforehand.
    m_pressedNode = QModelIndex();
    auto* data = new QMimeData;
    data->setData(dragMimeType(), key.toUtf8());
    auto* drag = new QDrag(m_tree);
    // The drag takes ownership of the data, and Qt deletes the drag itself, so neither is freed
    // here.
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    // Covers a drag that ended without a leave or a drop on this viewport.
    clearDropHighlight();
}

bool CategoryTreeInteraction::dragEvent(QEvent* event)
{
    // Handled before the cast below: a leave event is no QDropEvent and carries no data.
    if (event->type() == QEvent::DragLeave) {
        clearDropHighlight();
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    const bool category = data->hasFormat(dragMimeType());
    const bool rows = data->hasFormat(ItemListInteraction::itemsMimeType());
    // Foreign formats are left to the tree's own handling.
    if (!category && !rows && !data->hasUrls())
        return false;
    if (m_session.commandsHeld()) {
        // Refused and yet consumed, so the tree cannot accept the drag in its place.
        drop->ignore();
        return true;
    }
    const QModelIndex target = m_tree->indexAt(drop->position().toPoint());
    // A category moves; rows and files are only ever copied as far as their source can tell.
    drop->setDropAction(category ? Qt::MoveAction : Qt::CopyAction);
    // Accepted over empty space as well; a drop there ends further down without effect.
    drop->accept();
    if (event->type() != QEvent::Drop) {
        showDropHighlight(target);
        // A category hovered over opens, so a drop can reach the categories below it.
        if (target.isValid() && !category)
            m_tree->expand(target);
        return true;
    }
    clearDropHighlight();
    if (!target.isValid())
        return true;
    const QString key = m_session.tree().keyOf(target);
    // The first format that matches decides: a category before item rows, and rows before files.
    if (category) {
        if (m_window.dragAndDropEnabled())
            dropCategory(QString::fromUtf8(data->data(dragMimeType())), target);
    } else if (rows) {
        // One id per line; empty lines are skipped, so "12\n15\n" gives 12 and 15.
        const QStringList ids = QString::fromUtf8(data->data(ItemListInteraction::itemsMimeType()))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ItemDrops::moveToCategory(m_context, m_session, ids, key);
    } else {
        QStringList paths;
        const QList<QUrl> urls = data->urls();
        for (const QUrl& url : urls) {
            if (url.isLocalFile())
                paths << QDir::toNativeSeparators(url.toLocalFile());
        }
        ItemDrops::dropOnCategory(m_context, m_session, paths, key);
    }
    m_tree->expand(target);
    return true;
}

void CategoryTreeInteraction::showDropHighlight(const QModelIndex& node)
{
    // The highlight is the delegate's, never the tree's selection: a drop onto the selected category leaves
    // it selected, so the category commands still act on it.
    auto* delegate = qobject_cast<CategoryDelegate*>(m_tree->itemDelegate());
    if (delegate == nullptr)
        return;
    // Read before it is replaced, since the row losing the highlight needs repainting as well as
    // the one gaining it.
    const QModelIndex before = delegate->dropTarget();
    // Move events repeat over the same row; nothing is repainted until the target changes.
    if (before == node)
        return;
    delegate->setDropTarget(node);
    if (before.isValid())
        m_tree->update(before);
    if (node.isValid())
        m_tree->update(node);
}

void CategoryTreeInteraction::clearDropHighlight()
{
    // An invalid node stands for no target, so only the former one is repainted.
    showDropHighlight(QModelIndex());
}

} // namespace quillnest
