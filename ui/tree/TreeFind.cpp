/*
 * Runs a find-next over the category tree from a small window with a text field and two buttons.
 * Each search starts from the tree's selected node, read afresh from the view, so the window
 * stores no position of its own. A hit is expanded into sight, selected and scrolled to; a miss is
 * reported along with a step that selects the first node.
 */
#include "ui/tree/TreeFind.h"

#include "commands/ItemSearch.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "tree/CategoryTreeModel.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillnest {

TreeFind::TreeFind(AppContext& context, CatalogSession& session, MainWindowServices& window,
                   CategoryTreeInteraction& tree)
    : FindWindow(context, window, AppContext::FindInCategoriesWindow, QStringLiteral("Label1"),
                 QStringLiteral("Find:"))
    , m_session(session)
    , m_tree(tree)
{
    setObjectName(QStringLiteral("Tree_Find"));
    setWindowTitle(QStringLiteral("Find in categories"));

    auto* field = new QHBoxLayout;
    field->addWidget(m_label);
    field->addWidget(searchText(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(findButton());
    buttons->addWidget(cancelButton());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);

    finishSetUp();
}

TreeFind* TreeFind::open(AppContext& context, CatalogSession& session, MainWindowServices& window,
                         CategoryTreeInteraction& tree)
{
    // The lambda captures its arguments by reference, so it must run before this call returns.
    return openOnce<TreeFind>(context, window, AppContext::FindInCategoriesWindow,
                              [&] { return new TreeFind(context, session, window, tree); });
}

void TreeFind::findNext()
{
    QTreeView* view = m_tree.view();
    const CategoryTreeModel& tree = m_session.tree();
    const QString text = searchText()->text();
    const QItemSelectionModel* selection = view->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // A current index can remain after its selection is cleared; the search then gets an empty
    // index instead of that leftover node.
    const QModelIndex selected =
        current.isValid() && selection->isSelected(current) ? current : QModelIndex();

    // The list keeps the category it shows: the node is selected without being taken as a click.
    const auto selectNode = [&](const QModelIndex& node) {
        // Opens the ancestors from the nearest up to the root: for C under B under A, first B,
        // then A. C itself stays as it was.
        for (QModelIndex above = node.parent(); above.isValid(); above = above.parent())
            view->expand(above);
        m_tree.selectQuietly(node);
        view->scrollTo(node);
    };

    const QModelIndex found = ItemSearch::findInCategories(tree, text, selected);
    if (found.isValid()) {
        view->setFocus();
        selectNode(found);
        // Comes after the focus change in the tree, so that this window ends up as the active one.
        activateWindow();
        return;
    }
    reportNotFound(text, [&] {
        // The first in the order the search walks, so the next search goes on from there.
        const QList<QModelIndex> nodes = tree.nodesInCollectionOrder();
        // A tree without categories has no first node, and constFirst must not be called on an
        // empty list.
        if (!nodes.isEmpty())
            selectNode(nodes.constFirst());
    });
}

} // namespace quillnest
