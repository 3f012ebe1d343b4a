#include "ui/tree/CategoryTreeInteraction.h"

#include "items/ItemDrops.h"
#include "items/ItemRecords.h"
#include "startup/CatalogSession.h"
#include "tree/CategoryEditing.h"
#include "tree/CategoryTreeModel.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeView>
#include <QUrl>

namespace quillnest {

CategoryTreeInteraction::CategoryTreeInteraction(MainForm& window)
    : QObject(nullptr)
    , m_window(window)
    , m_tree(window.tree())
    , m_viewport(window.tree()->viewport())
{
    m_tree->installEventFilter(this);
    m_viewport->installEventFilter(this);
    m_viewport->setAcceptDrops(true);
    connect(m_tree, &QTreeView::clicked, this, &CategoryTreeInteraction::nodeClicked);
    // Moving through the tree with the keyboard reaches a category as a click does.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!m_quiet && current.isValid() && QApplication::mouseButtons() == Qt::NoButton &&
                    m_tree->hasFocus())
                    nodeClicked(current);
            });
}

void CategoryTreeInteraction::nodeClicked(const QModelIndex& node)
{
    // A long command's list stays the list it walks until it ends.
    if (!node.isValid() || m_window.session().commandsHeld())
        return;
    CatalogSession& session = m_window.session();
    const CategoryTreeModel& tree = session.tree();
    session.panels().setText(StatusPanels::CategoryPath, session.panels().categoryText(tree.pathOf(node)));
    session.panels().setText(StatusPanels::CategoryKey, tree.keyOf(node));
    // No item is selected in a list that is about to be filled anew.
    m_window.menus().setItemCommandsEnabled(false);
    (void)ItemRecords::SelectDatas(m_window.context(), session, tree.keyOf(node));
    session.setCurrentItem(QString());
}

void CategoryTreeInteraction::selectQuietly(const QModelIndex& node)
{
    m_quiet = true;
    m_tree->setCurrentIndex(node);
    m_quiet = false;
}

bool CategoryTreeInteraction::dropCategory(const QString& draggedKey, const QModelIndex& target)
{
    CatalogSession& session = m_window.session();
    CategoryTreeModel& tree = session.tree();
    const QModelIndex dragged = tree.indexOfKey(draggedKey);
    if (!dragged.isValid() || !target.isValid())
        return false;
    if (!CategoryEditing(m_window.context(), session).moveCategory(dragged, target))
        return false;
    m_tree->expand(tree.parent(tree.indexOfKey(draggedKey)));
    return true;
}

bool CategoryTreeInteraction::dragAndDropEnabled() const
{
    const QAction* entry = m_window.menus().action(QStringLiteral("meu_aa"));
    return entry && entry->isChecked();
}

bool CategoryTreeInteraction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<QKeyEvent*>(event));
    if (watched == m_viewport) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            mousePressed(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            mouseReleased(static_cast<QMouseEvent*>(event));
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
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return false;
    case Qt::Key_F2:
        (void)m_window.runCommand(QLatin1String(kStartCategoryRenameCommand));
        return true;
    case Qt::Key_Delete:
        (void)m_window.runCommand(QStringLiteral("meu_Remove"));
        return true;
    case Qt::Key_F:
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
    m_pressedNode = event->button() == Qt::LeftButton ? node : QModelIndex();
    m_pressPosition = event->position().toPoint();
    CatalogSession& session = m_window.session();
    if (!node.isValid()) {
        // A press on empty space leaves no category current.
        m_tree->clearSelection();
        selectQuietly(QModelIndex());
        session.showNoCategory();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The category becomes current for the menu's commands; the list keeps what it shows.
        selectQuietly(node);
        session.panels().setText(StatusPanels::CategoryPath,
                                 session.panels().categoryText(session.tree().textOf(node)));
        session.panels().setText(StatusPanels::CategoryKey, session.tree().keyOf(node));
        m_clickedNode = QModelIndex();
    }
}

void CategoryTreeInteraction::mouseReleased(QMouseEvent* event)
{
    m_pressedNode = QModelIndex();
    if (event->button() != Qt::RightButton)
        return;
    if (QMenu* menu = m_window.menus().menu(QStringLiteral("meu_Category")))
        menu->popup(event->globalPosition().toPoint());
}

void CategoryTreeInteraction::mouseMoved(QMouseEvent* event)
{
    if (!dragAndDropEnabled() || !(event->buttons() & Qt::LeftButton) || !m_pressedNode.isValid())
        return;
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    const QString key = m_window.session().tree().keyOf(m_pressedNode);
    m_pressedNode = QModelIndex();
    auto* data = new QMimeData;
    data->setData(dragMimeType(), key.toUtf8());
    auto* drag = new QDrag(m_tree);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    clearDropHighlight();
}

bool CategoryTreeInteraction::dragEvent(QEvent* event)
{
    if (event->type() == QEvent::DragLeave) {
        clearDropHighlight();
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    const bool category = data->hasFormat(dragMimeType());
    const bool rows = data->hasFormat(ItemListInteraction::itemsMimeType());
    if (!category && !rows && !data->hasUrls())
        return false;
    if (m_window.session().commandsHeld()) {
        drop->ignore();
        return true;
    }
    const QModelIndex target = m_tree->indexAt(drop->position().toPoint());
    // A category moves; rows and files are only ever copied as far as their source can tell.
    drop->setDropAction(category ? Qt::MoveAction : Qt::CopyAction);
    drop->accept();
    if (event->type() != QEvent::Drop) {
        if (m_dropHighlight.isValid() && m_dropHighlight != target)
            m_tree->selectionModel()->select(m_dropHighlight, QItemSelectionModel::Deselect);
        m_dropHighlight = target;
        if (target.isValid()) {
            m_tree->selectionModel()->select(target, QItemSelectionModel::Select);
            // A category hovered over opens, so a drop can reach the categories below it.
            if (!category)
                m_tree->expand(target);
        }
        return true;
    }
    clearDropHighlight();
    if (!target.isValid())
        return true;
    CatalogSession& session = m_window.session();
    const QString key = session.tree().keyOf(target);
    if (category) {
        if (dragAndDropEnabled())
            dropCategory(QString::fromUtf8(data->data(dragMimeType())), target);
    } else if (rows) {
        const QStringList ids = QString::fromUtf8(data->data(ItemListInteraction::itemsMimeType()))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ItemDrops::moveToCategory(m_window.context(), session, ids, key);
    } else {
        QStringList paths;
        const QList<QUrl> urls = data->urls();
        for (const QUrl& url : urls) {
            if (url.isLocalFile())
                paths << QDir::toNativeSeparators(url.toLocalFile());
        }
        ItemDrops::dropOnCategory(m_window.context(), session, paths, key);
    }
    m_tree->expand(target);
    return true;
}

void CategoryTreeInteraction::clearDropHighlight()
{
    if (m_dropHighlight.isValid())
        m_tree->selectionModel()->select(m_dropHighlight, QItemSelectionModel::Deselect);
    m_dropHighlight = QModelIndex();
}

} // namespace quillnest
