#include "ui/mainwindow/ListMenuCommands.h"

#include "items/FileImport.h"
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
}

} // namespace quillnest
