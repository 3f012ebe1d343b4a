#include "ui/mainwindow/ListMenuCommands.h"

#include "commands/ItemDeletion.h"
#include "items/FileImport.h"
#include "ui/items/InputDialog.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/mainwindow/MainForm.h"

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
