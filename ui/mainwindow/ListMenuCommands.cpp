#include "ui/mainwindow/ListMenuCommands.h"

#include "items/FileImport.h"
#include "ui/items/Changecategory.h"
#include "ui/items/InputDialog.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/items/ListFind.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/tree/TreeFind.h"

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

    // Change category and the two find windows.
    (void)window.setCommand(QStringLiteral("meu_Changecategory"),
                            [&window] { Changecategory::changeCategory(window); });
    (void)window.setCommand(QLatin1String(kFindInItemsCommand), [&window] { ListFind::open(window); });
    (void)window.setCommand(QLatin1String(kFindInCategoriesCommand), [&window] { TreeFind::open(window); });
}

} // namespace quillnest
