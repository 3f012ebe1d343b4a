#pragma once

#include "ui/common/FindWindow.h"

class QComboBox;
class QTreeView;

namespace quillnest {

class CatalogSession;

// "Find in item(s)": a find-next over one column of the item list, in a small tool window that stays on
// top of the main window while the user goes on working there. It keeps no position of its own: each
// search goes on after the row the list shows selected.
class ListFind : public FindWindow
{
    Q_OBJECT
public:
    // Searches `list`, the main window's item list.
    ListFind(AppContext& context, CatalogSession& session, MainWindowServices& window, QTreeView* list);

    // The command behind Ctrl+F in the list and the toolbar's find button: opens the window, or raises it
    // when it is open already.
    static ListFind* open(AppContext& context, CatalogSession& session, MainWindowServices& window,
                          QTreeView* list);

    QComboBox* column() const { return m_column; }

    // Selects the next row whose chosen column holds the text; without one, says so and selects the first
    // row.
    void findNext() override;

private:
    CatalogSession& m_session;
    QTreeView* m_list;
    QComboBox* m_column = nullptr;
};

} // namespace quillnest
