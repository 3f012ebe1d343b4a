#include "ui/mainwindow/ListMenuCommands.h"

#include "items/FileImport.h"
#include "items/ItemListModel.h"
#include "platform/ShellActions.h"
#include "startup/AppContext.h"
#include "ui/items/CommentMenu.h"
#include "ui/items/InputDialog.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/mainwindow/MainForm.h"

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
}

} // namespace quillnest
