#include "ui/mainwindow/ListMenuCommands.h"

#include "commands/ItemAlias.h"
#include "items/FileImport.h"
#include "ui/items/FilePropterty.h"
#include "ui/items/FileRename.h"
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
}

} // namespace quillnest
