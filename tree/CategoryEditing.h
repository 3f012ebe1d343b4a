#pragma once

#include "platform/Result.h"

#include <QModelIndex>
#include <QString>

namespace quillnest {

struct AppContext;
class CatalogSession;

// The category commands: the five adds, the rename's check and the delete. The window hands in the tree
// view's selected node and does what the result asks (select and edit the new node, move the focus); the
// tree, the status panels, the item list and DataSaved change here.
class CategoryEditing
{
public:
    // The name of a new category; the trailing space is lost when the catalog is saved and loaded again.
    static QString newCategoryName() { return QStringLiteral("New Category "); }
    static constexpr int kMaxNameLength = 254;

    CategoryEditing(const AppContext& ctx, CatalogSession& session);

    // Each add returns the new node, which the window selects, scrolls to and starts editing; an invalid
    // index when nothing was added. Every add leaves DataSaved false, whatever it did.
    //
    // Without a selected node the first three fall back to addLastSibling. addLastSibling without a
    // selected node, or when the add beside it fails, adds the last top-level category. addChildCategory on
    // an empty tree is addLastSibling; without a current category it shows "Please select a category at
    // first!" and adds nothing.
    QModelIndex addFirstSibling(const QModelIndex& selected);
    QModelIndex addPreviousSibling(const QModelIndex& selected);
    QModelIndex addNextSibling(const QModelIndex& selected);
    QModelIndex addLastSibling(const QModelIndex& selected);
    QModelIndex addChildCategory(const QModelIndex& selected);

    // A name is accepted when it has 1 to 254 characters without its leading and trailing spaces.
    static bool acceptsName(const QString& text);
    // The end of an in-place rename. When the text is accepted the node takes it as typed and becomes the
    // current category; otherwise nothing changes and the editor keeps the old name. DataSaved is left alone:
    // every way into an edit has cleared it.
    bool OnAfterLabelEdit(const QModelIndex& node, const QString& newText);

    // Deletes the selected category, everything below it and all their items, after the user's yes. Without
    // a current category it says so and stops. The session's commands are held while the items are deleted.
    // A failure keeps the category and says so, naming the catalog and how many of the categories lost their
    // items first (those stay deleted, unless SQLite threw the whole batch away); the list is then read
    // again from the catalog. Returns whether the category was removed; the window then moves the focus to
    // its focus box. Leaves DataSaved false, whatever it did.
    bool DeleteCategory(const QModelIndex& selected);

    // A category dragged onto another becomes its last child, with everything below it. Refused (false,
    // nothing changes) onto itself or below itself. A move is a change of the catalog: DataSaved becomes
    // false. Panel 1 shows the current category's new path when it moved, panel 3 the list's count.
    bool moveCategory(const QModelIndex& node, const QModelIndex& target);

private:
    enum class Place
    {
        First,
        Previous,
        Next,
        Last
    };
    QModelIndex addSibling(const QModelIndex& selected, Place place);
    // The panels and the list for a node just added.
    void showNewCategory(const QModelIndex& node);
    // The item rows of the node and of every node below it, depth first, up to the first failure; `emptied`
    // counts the categories whose rows are out of the catalog.
    Status DeleteCategoryItems(const QModelIndex& node, qsizetype& emptied);
    void reportDeleteFailure(const QModelIndex& node, const Error& error, qsizetype emptied);

    const AppContext& m_ctx;
    CatalogSession& m_session;
};

} // namespace quillnest
