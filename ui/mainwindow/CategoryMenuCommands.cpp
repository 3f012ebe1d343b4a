#include "ui/mainwindow/CategoryMenuCommands.h"

#include "items/FolderImport.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "tree/CategoryEditing.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"
#include "ui/tree/CategoryDelegate.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QAction>
#include <QTreeView>

namespace quillnest {

namespace {

using AddCommand = QModelIndex (CategoryEditing::*)(const QModelIndex&);

// The selected category, which every add is placed beside and the delete removes; none when the tree
// shows no selection, whatever its current index.
QModelIndex selectedNode(const MainForm& window)
{
    const QItemSelectionModel* selection = window.tree()->selectionModel();
    const QModelIndex current = selection->currentIndex();
    return current.isValid() && selection->isSelected(current) ? current : QModelIndex();
}

// The tree's own edit triggers stay off, so every rename of a category starts here. The edit counts as a
// change from the moment it starts, whether or not the name then changes.
void editName(MainForm& window, const QModelIndex& node)
{
    QTreeView* tree = window.tree();
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    if (node.isValid())
        tree->edit(node);
}

void startCategoryRename(MainForm& window)
{
    editName(window, window.tree()->currentIndex());
    window.session().setDataSaved(false);
}

// A new category is selected, shown and its name opened for typing at once.
void add(MainForm& window, AddCommand command)
{
    CategoryEditing editing(window.context(), window.session());
    const QModelIndex added = (editing.*command)(selectedNode(window));
    if (!added.isValid())
        return;
    window.categoryInteraction().selectQuietly(added);
    window.tree()->scrollTo(added);
    editName(window, added);
}

// A folder tree becomes categories below the selected one, or at the top, with its files as their items.
void addDirectory(MainForm& window)
{
    FolderImport import(window.context(), window.session());
    const FolderImport::Outcome outcome = import.AddDirectory(selectedNode(window));
    const QModelIndex added = window.session().tree().indexOfKey(outcome.key);
    if (added.isValid())
        window.tree()->scrollTo(added);
}

void deleteCategory(MainForm& window)
{
    CategoryEditing editing(window.context(), window.session());
    (void)editing.DeleteCategory(selectedNode(window));
    window.focusHolder()->setFocus();
}

} // namespace

void CategoryMenuCommands::wire(MainForm& window)
{
    const std::pair<const char*, AddCommand> adds[] = {
        {"meu_AddFirstSibling", &CategoryEditing::addFirstSibling},
        {"meu_AddPreviousSibling", &CategoryEditing::addPreviousSibling},
        {"meu_AddNextSibling", &CategoryEditing::addNextSibling},
        {"meu_AddLastSibling", &CategoryEditing::addLastSibling},
        {"meu_AddChild", &CategoryEditing::addChildCategory},
    };
    for (const auto& [name, command] : adds)
        (void)window.setCommand(QLatin1String(name), [&window, command] { add(window, command); });
    (void)window.setCommand(QStringLiteral("meu_Remove"), [&window] { deleteCategory(window); });
    (void)window.setCommand(QStringLiteral("meu_AddDirectory"), [&window] { addDirectory(window); });
    (void)window.setCommand(QLatin1String(kStartCategoryRenameCommand),
                            [&window] { startCategoryRename(window); });

    // The check mark is part of what a save keeps, so changing it is a change like any other.
    if (QAction* dragAndDrop = window.menus().action(QLatin1String(kDragAndDropEntry)))
        QObject::connect(dragAndDrop, &QAction::triggered, &window,
                         [&window] { window.session().setDataSaved(false); });

    // An editor still open when the window goes commits its text while the window is being destroyed: the
    // rule holds on to the context and the session, which outlive the window, never to the window itself.
    window.categoryDelegate().setRenameRule([&context = window.context(), &session = window.session()](
                                                const QModelIndex& node, const QString& typed) {
        return CategoryEditing(context, session).OnAfterLabelEdit(node, typed);
    });
}

} // namespace quillnest
