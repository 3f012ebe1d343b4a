#pragma once

#include "ui/common/FindWindow.h"

namespace quillnest {

class CatalogSession;
class CategoryTreeInteraction;

// "Find in categories": a find-next over the category names, in a small tool window that stays on top of
// the main window. The search goes on after the node the tree shows selected, in the order the categories
// were added, and selects what it finds without making it the listed category.
class TreeFind : public FindWindow
{
    Q_OBJECT
public:
    // Searches the main window's category tree, which `tree` answers for.
    TreeFind(AppContext& context, CatalogSession& session, MainWindowServices& window,
             CategoryTreeInteraction& tree);

    // The command behind Ctrl+F in the tree and the toolbar's find button: opens the window, or raises it
    // when it is open already.
    static TreeFind* open(AppContext& context, CatalogSession& session, MainWindowServices& window,
                          CategoryTreeInteraction& tree);

    // Selects the next category whose name holds the text; without one, says so and selects the first
    // category.
    void findNext() override;

private:
    CatalogSession& m_session;
    CategoryTreeInteraction& m_tree;
};

} // namespace quillnest
