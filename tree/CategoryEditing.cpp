/*
 * Carries out the category commands on the session's tree and brings the status panels and the
 * item list into line with the result. An add obtains a key first, inserts the node under it and
 * then shows the node as the current category. A delete empties the item rows in the catalog
 * before the node leaves the tree, so a failure still finds the whole branch to report on. Adds
 * and deletes clear the saved flag through a scope guard, whereas a move clears it only once the
 * tree has accepted the move.
 */
#include "tree/CategoryEditing.h"

#include "items/ItemRecords.h"
#include "localisation/LanguageFiles.h"
#include "localisation/Messages.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QScopeGuard>
#include <vector>

namespace quillnest {

namespace {

constexpr int kMessageDeleteQuestion = 6;
constexpr int kMessageSelectCategory = 12;
constexpr int kMessageNoNodeSelected = 19;
constexpr int kMessageDeleteFailed = 65;

} // namespace

CategoryEditing::CategoryEditing(const AppContext& ctx, CatalogSession& session)
    : m_ctx(ctx)
    , m_session(session)
{}

// Callers check the node first: an invalid index would give empty text and an empty key, and the
// list would belong to no category.
void CategoryEditing::showNewCategory(const QModelIndex& node)
{
    const CategoryTreeModel& tree = m_session.tree();
    m_session.panels().setText(StatusPanels::CategoryPath,
                               m_session.panels().categoryText(tree.textOf(node)));
    m_session.panels().setText(StatusPanels::CategoryKey, tree.keyOf(node));
    // The list now shows the new category, which has no items yet: an import into it shows its rows.
    m_session.items().setItems({}, m_session.tree().keyOf(node));
}

QModelIndex CategoryEditing::addSibling(const QModelIndex& selected, Place place)
{
    // The guard runs on every return path, so an add that ends without a node leaves the flag
    // false as well.
    const auto markUnsaved = qScopeGuard([this] { m_session.setDataSaved(false); });
    CategoryTreeModel& tree = m_session.tree();
    // Without a selected node there is no row to count from. The call comes back here with
    // Place::Last, which does not meet this condition, so it nests one level at most.
    if (!selected.isValid() && place != Place::Last)
        return addLastSibling(selected);
    const QString key = m_session.keys().GetNextKey(m_ctx, tree);
    if (key.isEmpty())
        return {};
    QModelIndex node;
    if (selected.isValid()) {
        // Place::Last keeps the -1, which insertNode turns into the number of siblings, that is,
        // an append.
        int row = -1;
        switch (place) {
        case Place::First:
            row = 0;
            break;
        case Place::Previous:
            // The new node takes the selected node's row and pushes it down. With row 2 selected,
            // Previous inserts at 2 and the selected node becomes row 3, while Next inserts at 3
            // and leaves it at 2.
            row = selected.row();
            break;
        case Place::Next:
            row = selected.row() + 1;
            break;
        case Place::Last:
            break;
        }
        node = tree.insertNode(selected.parent(), row, key, newCategoryName());
    }
    // A failed insert has not used up the key, so the same one serves this second attempt. The
    // invalid parent index stands for the hidden root.
    if (!node.isValid() && place == Place::Last)
        node = tree.insertNode({}, -1, key, newCategoryName());
    if (node.isValid())
        showNewCategory(node);
    return node;
}

QModelIndex CategoryEditing::addFirstSibling(const QModelIndex& selected)
{
    return addSibling(selected, Place::First);
}

QModelIndex CategoryEditing::addPreviousSibling(const QModelIndex& selected)
{
    return addSibling(selected, Place::Previous);
}

QModelIndex CategoryEditing::addNextSibling(const QModelIndex& selected)
{
    return addSibling(selected, Place::Next);
}

QModelIndex CategoryEditing::addLastSibling(const QModelIndex& selected)
{
    return addSibling(selected, Place::Last);
}

QModelIndex CategoryEditing::addChildCategory(const QModelIndex& selected)
{
    const auto markUnsaved = qScopeGuard([this] { m_session.setDataSaved(false); });
    CategoryTreeModel& tree = m_session.tree();
    // Tested before the current category, because an empty tree could not offer one and the first
    // category could never be added this way.
    if (tree.isEmpty())
        return addLastSibling(selected);
    if (m_session.panels().currentCategory().isEmpty()) {
        // Messages::show titles every box with the product name alone; this one names the command too.
        QString text = LanguageFiles::GetMessageText(m_ctx, kMessageSelectCategory);
        if (text.isEmpty())
            text = QStringLiteral("Please select a category at first!");
        if (m_ctx.platform.messageBox != nullptr) {
            m_ctx.platform.messageBox->show(text, MessageBox::OkOnly | MessageBox::Information,
                                            m_ctx.ProductName + QStringLiteral(" (AddChild)"));
        }
        return {};
    }
    // The panels' current category and the view's selected node come from different places, so one
    // can be there without the other. Going on with an invalid index would add a top-level
    // category instead of a child.
    if (!selected.isValid())
        return {};
    const QString key = m_session.keys().GetNextKey(m_ctx, tree);
    if (key.isEmpty())
        return {};
    const QModelIndex node = tree.insertNode(selected, -1, key, newCategoryName());
    if (node.isValid())
        showNewCategory(node);
    return node;
}

bool CategoryEditing::acceptsName(const QString& text)
{
    // The limits apply to the trimmed text: three spaces count as 0 and are refused, while 254
    // letters with a space at each end pass.
    const qsizetype length = text.trimmed().size();
    return length >= 1 && length <= kMaxNameLength;
}

bool CategoryEditing::OnAfterLabelEdit(const QModelIndex& node, const QString& newText)
{
    if (!acceptsName(newText))
        return false;
    CategoryTreeModel& tree = m_session.tree();
    if (node.isValid() && !tree.isEmpty()) {
        tree.setData(node, newText);
        m_session.panels().setText(StatusPanels::CategoryPath, m_session.panels().categoryText(newText));
        m_session.panels().setText(StatusPanels::CategoryKey, tree.keyOf(node));
    }
    return true;
}

bool CategoryEditing::moveCategory(const QModelIndex& node, const QModelIndex& target)
{
    CategoryTreeModel& tree = m_session.tree();
    // A plain QModelIndex does not follow a move, so the dragged node is remembered by its key,
    // which the move leaves alone.
    const QString movedKey = tree.keyOf(node);
    if (!tree.moveNode(node, target))
        return false;
    m_session.setDataSaved(false);
    // The current category may have moved with the dragged one: its path is a new one now.
    StatusPanels& panels = m_session.panels();
    const QModelIndex current = tree.indexOfKey(panels.currentCategory());
    // Climbs from the current category to its top-level ancestor. Meeting the moved key means that
    // the current category is the dragged one or lies below it. If B is dragged onto A while B\D
    // is current, the climb visits D, then B, and the path becomes A\B\D.
    for (QModelIndex up = current; up.isValid(); up = tree.parent(up)) {
        if (tree.keyOf(up) == movedKey) {
            panels.setText(StatusPanels::CategoryPath, panels.categoryText(tree.pathOf(current)));
            break;
        }
    }
    panels.setText(StatusPanels::ObjectCount, panels.objectCountText(m_session.items().rowCount()));
    return true;
}

Status CategoryEditing::DeleteCategoryItems(const QModelIndex& node, qsizetype& emptied)
{
    emptied = 0;
    Result<CatalogDatabase> opened =
        CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!opened)
        return opened.error();
    CatalogDatabase& catalog = opened.value();
    // Declared after the catalog it works on, so it is destroyed before the catalog.
    CatalogBatch batch(catalog);
    const CategoryTreeModel& tree = m_session.tree();
    Status done;
    // Depth first in display order without recursion: a folder import can nest deeply.
    std::vector<QModelIndex> pending{node};
    while (!pending.empty() && done) {
        const QModelIndex current = pending.back();
        pending.pop_back();
        done = catalog.deleteCategoryItems(tree.keyOf(current));
        if (!done)
            break;
        // Counted only after the rows are deleted: if the fourth category fails, the count is 3.
        ++emptied;
        m_session.panels().setText(StatusPanels::CategoryPath,
                                   QStringLiteral("Delete Node -> ") + tree.textOf(current));
        // Pushed from last to first so that row 0 lies on top and is handled, with its whole
        // branch, before row 1. The tree itself does not change during the loop, so the stacked
        // indexes stay good.
        for (int row = tree.rowCount(current) - 1; row >= 0; --row)
            pending.push_back(tree.index(row, 0, current));
    }
    // After a full disk or an I/O error SQLite has undone the whole batch: no category lost its rows.
    if (catalog.batchLost())
        emptied = 0;
    // Runs after a failed delete too, so the categories emptied before the failure stay emptied,
    // as the failure message tells the user.
    Status committed = batch.commit();
    if (!committed)
        emptied = 0;
    // The first failed delete takes precedence over an error from the commit, as it is the cause
    // to report.
    return done ? committed : done;
}

void CategoryEditing::reportDeleteFailure(const QModelIndex& node, const Error& error, qsizetype emptied)
{
    const CategoryTreeModel& tree = m_session.tree();
    // The node is removed only after a full success, so the branch can still be counted here.
    const int categories = tree.branchSize(node);
    (void)Messages::showWith(
        m_ctx, kMessageDeleteFailed,
        QStringLiteral("The category %1 could not be deleted from %2: %3 (%4). The items of %5 of its %6 "
                       "categories were deleted; the category stays."),
        MessageBox::OkOnly | MessageBox::Exclamation, tree.textOf(node),
        QDir::toNativeSeparators(m_session.ConnString()), error.descriptionBeside(m_session.ConnString()),
        QString::number(error.number()), QString::number(emptied), QString::number(categories));
}

bool CategoryEditing::DeleteCategory(const QModelIndex& selected)
{
    const auto markUnsaved = qScopeGuard([this] { m_session.setDataSaved(false); });
    if (m_session.panels().currentCategory().isEmpty()) {
        Messages::show(m_ctx, kMessageNoNodeSelected,
                       QStringLiteral("No nodes selected. You need to select files for this operation."),
                       MessageBox::OkOnly | MessageBox::Information);
        return false;
    }
    const int answer = Messages::show(
        m_ctx, kMessageDeleteQuestion,
        QStringLiteral(
            "Delete Category and all it's sub-categories ? (don't delete the original of the file)"),
        MessageBox::YesNo | MessageBox::Question);
    if (answer != MessageBox::Yes || !selected.isValid())
        return false;
    qsizetype emptied = 0;
    Status deleted;
    {
        // The inner braces end the hold before the failure box opens and the list is read again.
        LongCommandHold hold(m_session);
        deleted = DeleteCategoryItems(selected, emptied);
    }
    if (!deleted) {
        reportDeleteFailure(selected, deleted.error(), emptied);
        // The rows of the categories emptied first are gone: the list shows what the catalog holds.
        const QString shown = m_session.panels().currentCategory();
        // With a count of 0 no rows have left the catalog, so the list on screen still matches it.
        if (emptied > 0 && !shown.isEmpty())
            (void)ItemRecords::SelectDatas(m_ctx, m_session, shown);
        return false;
    }
    CategoryTreeModel& tree = m_session.tree();
    // Takes the whole branch with it, which is why every category below had to be emptied first.
    if (!tree.removeNode(selected))
        return false;
    m_session.showNoCategory();
    return true;
}

} // namespace quillnest
