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
#include "ui/items/FileRename.h"
#include "ui/items/InputDialog.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/items/ItemPropertiesDialog.h"
#include "ui/items/ListFind.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"
#include "ui/tree/TreeFind.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace quillnest {

void ListMenuCommands::wire(MainForm& window)
{
    // The context and the session outlive the window, which owns the commands.
    AppContext& context = window.context();
    CatalogSession& session = window.session();
    (void)window.setCommand(QStringLiteral("meu_Input_Dialog"),
                            [&] { FileImport::importFromDialog(context, session); });
    (void)window.setCommand(QStringLiteral("meu_Imput_Clipboard"),
                            [&] { InputDialog::importFromClipboard(context, session, &window); });
    (void)window.setCommand(QStringLiteral("meu_openfile"),
                            [&] { window.itemInteraction().openSelectedFile(); });

    // The comment window's toggle, and the selected file shown in the file manager (silent without a row
    // or when the desktop will not show it).
    auto* comment = new CommentMenu(context, session, window, window.itemInteraction(),
                                    window.menus().action(CommentMenu::entryName()));
    (void)window.setCommand(CommentMenu::entryName(), [comment] { comment->toggle(); });
    (void)window.setCommand(QStringLiteral("meu_destinationdirectory"), [&] {
        const QModelIndex row = window.itemInteraction().selectedRow();
        if (row.isValid())
            (void)context.platform.shell->revealFile(
                row.siblingAtColumn(ItemListModel::LocalFileColumn).data().toString());
    });

    // Send to ... and Move to folder...: the selected rows, taken once as the command starts.
    const auto transferRows = [&window, &session] {
        QList<int> numbers;
        const QModelIndexList selected = window.list()->selectionModel()->selectedRows();
        for (const QModelIndex& row : selected)
            numbers << row.row();
        return ItemTransfer::selectedRows(session.items(), numbers);
    };
    (void)window.setCommand(QStringLiteral("meu_Copyto"), [&context, &session, transferRows] {
        (void)ItemTransfer(context, session).copyTo(transferRows());
    });
    (void)window.setCommand(QStringLiteral("meu_Moveto"), [&context, &session, transferRows] {
        (void)ItemTransfer(context, session).moveTo(transferRows());
    });

    // Alias, alias as file name, properties: each acts on the rows selected when it starts.
    (void)window.setCommand(QStringLiteral("meu_rename"), [&] {
        FileRename::editAlias(context, session, window.itemInteraction().selectedRow(), &window);
    });
    (void)window.setCommand(QStringLiteral("meu_Definenameasfilename"), [&] {
        const QModelIndexList selected = window.list()->selectionModel()->selectedRows();
        QList<int> rows;
        for (const QModelIndex& row : selected)
            rows.append(row.row());
        ItemAlias::DefineNameAsFilename(context, session, rows);
    });
    (void)window.setCommand(QStringLiteral("meu_Properties"), [&] {
        ItemPropertiesDialog::editProperties(context, session, window.itemInteraction().selectedRow(),
                                             &window);
    });

    // Change category and the two find windows.
    (void)window.setCommand(QStringLiteral("meu_Changecategory"), [&] {
        Changecategory::changeCategory(context, session, window.list(), &window);
    });
    (void)window.setCommand(QLatin1String(kFindInItemsCommand),
                            [&] { ListFind::open(context, session, window, window.list()); });
    (void)window.setCommand(QLatin1String(kFindInCategoriesCommand),
                            [&] { TreeFind::open(context, session, window, window.categoryInteraction()); });

    // Delete. The rows leave the model in one pass, so the list repaints once without holding its updates.
    (void)window.setCommand(QStringLiteral("meu_Delete"), [&] {
        QItemSelectionModel* selection = window.list()->selectionModel();
        QList<int> rows;
        for (const QModelIndex& row : selection->selectedRows())
            rows.append(row.row());
        if (ItemDeletion::Delete(context, session, rows)) {
            selection->clearSelection();
            selection->clearCurrentIndex();
        }
    });
}

} // namespace quillnest
