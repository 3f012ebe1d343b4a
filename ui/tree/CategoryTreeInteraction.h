#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

class QKeyEvent;
class QMouseEvent;
class QTreeView;
class QWidget;

namespace quillnest {

struct AppContext;
class CatalogSession;
class MainWindowServices;

// How the category tree answers the user: a click makes a category current, keys start a rename, a delete
// or a find, the right button makes a category current for the menu and opens the Category menu, and with
// "Enabled drag and drop" checked a category dragged onto another becomes its last child.
class CategoryTreeInteraction : public QObject
{
    Q_OBJECT
public:
    // The drag's data: the dragged category's key.
    static QString dragMimeType() { return QStringLiteral("application/x-quillnest-category"); }

    // Answers for `tree`, the main window's category tree.
    CategoryTreeInteraction(AppContext& context, CatalogSession& session, MainWindowServices& window,
                            QTreeView* tree);

    QTreeView* view() const { return m_tree; }

    // A click on a node: it becomes the current category and the list shows its items.
    void nodeClicked(const QModelIndex& node);
    // Selects a node without taking it as a click, for a command that puts the selection itself.
    void selectQuietly(const QModelIndex& node);
    // The drop of a dragged category on a target: the category, with everything below it, becomes the
    // target's last child. Nothing changes for a drop on the category itself or below it.
    bool dropCategory(const QString& draggedKey, const QModelIndex& target);

    // The node under the pointer at the last press; empty after a right press and after a press on no node.
    QModelIndex clickedNode() const { return m_clickedNode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QKeyEvent* event);
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    bool dragEvent(QEvent* event);
    void showDropHighlight(const QModelIndex& node);
    void clearDropHighlight();

    AppContext& m_context;
    CatalogSession& m_session;
    MainWindowServices& m_window;
    QTreeView* m_tree;
    QWidget* m_viewport;
    QPersistentModelIndex m_clickedNode;
    QPersistentModelIndex m_pressedNode;
    QPoint m_pressPosition;
    bool m_quiet = false;
};

} // namespace quillnest
