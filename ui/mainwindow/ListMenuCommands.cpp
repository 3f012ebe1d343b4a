#include "ui/mainwindow/ListMenuCommands.h"

#include "commands/ItemAlias.h"
#include "commands/ItemDeletion.h"
#include "commands/ItemTransfer.h"
#include "items/FileImport.h"
#include "items/ItemListModel.h"
#include "platform/ShellActions.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/items/Changecategory.h"
#include "ui/items/CommentMenu.h"
#include "ui/items/FilePropterty.h"
#include "ui/items/FileRename.h"
#include "ui/items/InputDialog.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/items/ListFind.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/tree/TreeFind.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace quillnest {

void ListMenuCommands::wire(MainForm& window)
{
    (void)window.setCommand(QStringLiteral("meu_Input_Dialog"),
                            [&window] { FileImport::importFromDialog(window.context(), window.session()); });
    (void)window.setCommand(QStringLiteral("meu_Imput_Clipboard"), [&window] {
        InputDialog::importFromClipboard(window.context(), window.session(), &window);
    });
    (void)window.setCommand(QStringLiteral("meu_openfile"),
                            [&window] { window.itemInteraction().openSelectedFile(); });

    // The comment window's toggle, and the selected file shown in the file manager (silent without a row
    // or when the desktop will not show it).
    new CommentMenu(window);
    (void)window.setCommand(QStringLiteral("meu_destinationdirectory"), [&window] {
        const QModelIndex row = window.itemInteraction().selectedRow();
        if (row.isValid())
            (void)window.context().platform.shell->revealFile(
                row.siblingAtColumn(ItemListModel::LocalFileColumn).data().toString());
    });

    // Send to ... and Move to folder...: the selected rows, taken once as the command starts.
    const auto transferRows = [](MainForm& form) {
        QList<int> numbers;
        const QModelIndexList selected = form.list()->selectionModel()->selectedRows();
        for (const QModelIndex& row : selected)
            numbers << row.row();
        return ItemTransfer::selectedRows(form.session().items(), numbers);
    };
    (void)window.setCommand(QStringLiteral("meu_Copyto"), [&window, transferRows] {
        (void)ItemTransfer(window.context(), window.session()).copyTo(transferRows(window));
    });
    (void)window.setCommand(QStringLiteral("meu_Moveto"), [&window, transferRows] {
        (void)ItemTransfer(window.context(), window.session()).moveTo(transferRows(window));
    });

    // Alias, alias as file name, properties: each acts on the rows selected when it starts.
    (void)window.setCommand(QStringLiteral("meu_rename"), [&window] {
        FileRename::editAlias(window.context(), window.session(), window.itemInteraction().selectedRow(),
                              &window);
    });
    (void)window.setCommand(QStringLiteral("meu_Definenameasfilename"), [&window] {
        const QModelIndexList selected = window.list()->selectionModel()->selectedRows();
        QList<int> rows;
        for (const QModelIndex& row : selected)
            rows.append(row.row());
        ItemAlias::DefineNameAsFilename(window.context(), window.session(), rows);
    });
    (void)window.setCommand(QStringLiteral("meu_Properties"), [&window] {
        FilePropterty::editProperties(window.context(), window.session(),
                                      window.itemInteraction().selectedRow(), &window);
    });

    // Change category and the two find windows.
    (void)window.setCommand(QStringLiteral("meu_Changecategory"),
                            [&window] { Changecategory::changeCategory(window); });
    (void)window.setCommand(QLatin1String(kFindInItemsCommand), [&window] { ListFind::open(window); });
    (void)window.setCommand(QLatin1String(kFindInCategoriesCommand), [&window] { TreeFind::open(window); });

    // Delete. The rows leave the model in one pass, so the list repaints once without holding its updates.
    (void)window.setCommand(QStringLiteral("meu_Delete"), [&window] {
        QItemSelectionModel* selection = window.list()->selectionModel();
        QList<int> rows;
        for (const QModelIndex& row : selection->selectedRows())
            rows.append(row.row());
        if (ItemDeletion::Delete(window.context(), window.session(), rows)) {
            selection->clearSelection();
            selection->clearCurrentIndex();
        }
    });
}

} // namespace quillnest
