#pragma once

namespace quillnest {

class MainForm;

// The File menu's commands, wired to the main window's entries: the snapshot slots' Save and Load dialogs
// "Export..." and "Import...", and the exit. The Save dialog is also what the close opens when the user wants
// the changes saved.
class FileMenuCommands
{
public:
    FileMenuCommands() = delete;

    static void wire(MainForm& window);
    // Shows the Save dialog; whether the catalog was saved into a slot before it closed.
    static bool openSaveDialog(MainForm& window);
    // Shows the Load dialog. Over unsaved categories it first asks whether to save them: Yes goes on only
    // once the Save dialog saved, No goes on, Cancel ends here.
    static void openLoadDialog(MainForm& window);
    // Shows the export's dialog and, once it is accepted, runs the export it chose.
    static void openExportDialog(MainForm& window);

private:
    // Whether the load may go on.
    static bool saveBeforeLoad(MainForm& window);
};

} // namespace quillnest
