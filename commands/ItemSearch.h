#pragma once

#include <QModelIndex>
#include <QString>

namespace quillnest {

class Busy;
class CatalogSession;
class CategoryTreeModel;
class ItemListModel;

// The find-next of the two find windows. Neither keeps a position of its own: each search goes on after
// what the main window shows selected, so a click between two searches moves the starting point.
class ItemSearch
{
public:
    // The first row after `selectedRow` (from the top when it is -1) whose text in the list column of the
    // find window's column entry `entry` (entry k is list column k + 1: alias, file name, location, insert
    // time, comment) contains `text`, trimmed, without regard to case; -1 when none does or the entry names
    // no column.
    static int findInItems(const ItemListModel& items, const QString& text, int entry, int selectedRow);

    struct Found
    {
        int row = -1;
        bool canceled = false;
    };
    // findInItems over the session's list. A scan over many rows holds the session's commands, shows a
    // progress titled `title` through `busy` and lets the window answer while it reads; a cancel ends it with
    // no row found.
    static Found findInList(CatalogSession& session, const QString& text, int entry, int selectedRow,
                            Busy* busy, const QString& title);

    // The first node after `selectedNode` in the order the nodes were added (not the order on screen) whose
    // name contains `text`, as typed, without regard to case; from the first node when `selectedNode` is
    // invalid or not in the tree. Invalid when none does.
    static QModelIndex findInCategories(const CategoryTreeModel& tree, const QString& text,
                                        const QModelIndex& selectedNode);

private:
    static Found scan(const ItemListModel& items, const QString& text, int entry, int selectedRow,
                      Busy* busy);
};

} // namespace quillnest
