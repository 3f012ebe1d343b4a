/*
 * Lets the user pick a target category in a copy of the session's tree and moves the selected rows
 * of the item list there. A click or a key selection leads to pick(), which shows the path and
 * enables OK; OK leads to moveSelected(), which reads the target from the tree's selection and not
 * from the path shown. The rows to move are read from the list only at that moment. The dialog
 * closes itself after success and stays open with a message after a failure. Context, session and
 * list belong to the caller and must outlive the dialog.
 */
#include "ui/items/Changecategory.h"

#include "commands/CategoryChange.h"
#include "items/ItemListModel.h"
#include "localisation/Messages.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/OkCancelRow.h"
#include "ui/language/ReadLanguage.h"

#include <QAbstractItemView>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillnest {

namespace {

// Holds the category's key beside the visible name; the move needs the key, since names may repeat
// in different branches.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kNotMovedMessage = 64;

} // namespace

Changecategory::Changecategory(AppContext& context, CatalogSession& session, QAbstractItemView* list,
                               QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_session(session)
    , m_list(list)
{
    setObjectName(QStringLiteral("Changecategory"));
    setWindowTitle(QStringLiteral("Select category"));
    setModal(true);
    resize(360, 420);

    auto* hint = new QLabel(QStringLiteral("Move the selected item(s) to new category"), this);
    hint->setObjectName(QStringLiteral("Label2"));
    hint->setProperty(kLanguageTag, QStringLiteral("4"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without this a double click or F2 could open an editor, if a node were made editable, and
    // change a name in the copy alone.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setUniformRowHeights(true);

    auto* pathLabel = new QLabel(QStringLiteral("Category name"), this);
    pathLabel->setObjectName(QStringLiteral("Label1"));
    pathLabel->setProperty(kLanguageTag, QStringLiteral("3"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Text1"));
    // It shows the pick; typing a path would move nothing.
    m_path->setReadOnly(true);
    pathLabel->setBuddy(m_path);

    const OkCancelRow buttons(this, QStringLiteral("Command1"), QStringLiteral("&OK"),
                              QStringLiteral("&Cancel"));
    m_ok = buttons.ok();
    m_cancel = buttons.cancel();
    // Nothing is picked yet.
    m_ok->setEnabled(false);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(m_path, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_tree, 1);
    layout->addLayout(pathRow);
    layout->addLayout(buttons.layout());

    // A click on a node that is selected already changes no selection, so it needs its own signal.
    // A click that does change it may call pick() twice, which does no harm as it sets the same
    // text again.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { pick(node); });
    // Arrow keys select as they move, and a category reached that way counts as picked; the current node
    // that the view sets on its own when it takes the focus is not selected, so it does not.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
        if (!selected.isEmpty())
            pick(selected.constFirst());
    });
    // OK is not connected to accept(), because the dialog may close only after the move has
    // succeeded.
    connect(m_ok, &QPushButton::clicked, this, &Changecategory::moveSelected);

    ReadLanguage(this, m_context);
    fillTree();
}

void Changecategory::changeCategory(AppContext& context, CatalogSession& session, QAbstractItemView* list,
                                    QWidget* parent)
{
    Changecategory dialog(context, session, list, parent);
    dialog.exec();
}

void Changecategory::fillTree()
{
    // Parents come before their children in this walk, whatever order the nodes were added in, so every
    // node finds its parent in the copy.
    const QList<TreeRow> rows = m_session.tree().rowsDepthFirst();
    QHash<QString, QTreeWidgetItem*> byKey;
    byKey.reserve(rows.size());
    QList<QTreeWidgetItem*> topLevel;
    for (const TreeRow& row : rows) {
        auto* node = new QTreeWidgetItem(QStringList{row.text});
        node->setData(0, kKeyRole, row.key);
        // A parent key not seen so far gives null, and the node goes to the top level. With the
        // rows "a" and then "b" under "a", the first finds no parent and the second is hung below
        // it.
        if (QTreeWidgetItem* parent = byKey.value(row.parent))
            parent->addChild(node);
        else
            topLevel.append(node);
        // Entered after the lookup, so the node is there for the rows that follow.
        byKey.insert(row.key, node);
    }
    // Added in one call once the branches are complete; the tree widget owns the nodes from here
    // on.
    m_tree->addTopLevelItems(topLevel);
}

// Walks from the node up to its top-level ancestor and puts each name in front, so picking Live
// below Jazz below Music shows Music\Jazz\Live. A null node leaves the former path and the state
// of OK as they are.
void Changecategory::pick(QTreeWidgetItem* node)
{
    if (node == nullptr)
        return;
    QStringList names;
    for (const QTreeWidgetItem* at = node; at != nullptr; at = at->parent())
        names.prepend(at->text(0));
    m_path->setText(names.join(QLatin1Char('\\')));
    m_ok->setEnabled(true);
}

void Changecategory::moveSelected()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty())
        return;
    // Read before the move starts, as text copied out of the node.
    const QString target = selected.constFirst()->data(0, kKeyRole).toString();

    // Status and rows are declared outside the block because the message below needs them after
    // the wait object is gone.
    Status moved;
    QList<int> rows;
    // The rows that left the list are the items moved: the command takes out exactly those.
    const int listedBefore = m_session.items().rowCount();
    {
        WaitCursor wait(m_context.platform.busy);
        // Blocks input to the dialog during the move, so a second OK cannot start another one.
        setEnabled(false);
        if (m_list != nullptr) {
            // Gives one index for each fully selected row, not one for each cell, so no row number
            // is listed twice. Without a list the rows stay empty and the command is still called.
            const QModelIndexList picked = m_list->selectionModel()->selectedRows();
            rows.reserve(picked.size());
            for (const QModelIndex& row : picked)
                rows.append(row.row());
        }
        moved =
            CategoryChange::moveRows(m_session, rows, target, m_context.platform.busy, m_context.ProductName);
        // Done after a failure as well: the rows that left have shifted the others, so the old
        // selection no longer stands for what was picked.
        if (m_list != nullptr)
            m_list->selectionModel()->clearSelection();
        setEnabled(true);
    }
    if (!moved) {
        // Counts the rows that have gone from the list, not those remaining. With 10 listed
        // before, 4 picked and 7 listed now, 3 were moved and 1 was not.
        const int left = listedBefore - m_session.items().rowCount();
        (void)Messages::showWith(
            m_context, kNotMovedMessage,
            QStringLiteral("The items could not be moved to the other category in %1: %2 "
                           "(%3). %4 item(s) were moved, %5 were not."),
            MessageBox::OkOnly | MessageBox::Exclamation, QDir::toNativeSeparators(m_session.ConnString()),
            moved.error().descriptionBeside(m_session.ConnString()), QString::number(moved.error().number()),
            QString::number(left), QString::number(rows.size() - left));
        return;
    }
    accept();
}

} // namespace quillnest
