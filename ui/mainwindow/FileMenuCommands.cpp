#include "ui/mainwindow/FileMenuCommands.h"

#include "ui/mainwindow/MainForm.h"

namespace quillnest {

void FileMenuCommands::wire(MainForm& window)
{
    // The close runs the window's own close sequence: settings, the save question, the other windows.
    (void)window.setCommand(QStringLiteral("meu_exit"), [&window] { window.close(); });
}

} // namespace quillnest
