#include "ui/mainwindow/CategoryMenuCommands.h"

#include "startup/CatalogSession.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"

#include <QTreeView>

namespace quillnest {

namespace {

// The tree's own edit triggers stay off, so every rename of a category starts here. The edit counts as a
// change from the moment it starts, whether or not the name then changes.
void startCategoryRename(MainForm& window)
{
    QTreeView* tree = window.tree();
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    if (tree->currentIndex().isValid())
        tree->edit(tree->currentIndex());
    window.session().setDataSaved(false);
}

} // namespace

void CategoryMenuCommands::wire(MainForm& window)
{
    (void)window.setCommand(QLatin1String(kStartCategoryRenameCommand),
                            [&window] { startCategoryRename(window); });
}

} // namespace quillnest
