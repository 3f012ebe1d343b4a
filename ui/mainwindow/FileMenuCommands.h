#pragma once

namespace quillnest {

class MainForm;

// The File menu's commands, wired to the main window's entries.
class FileMenuCommands
{
public:
    FileMenuCommands() = delete;

    static void wire(MainForm& window);
};

} // namespace quillnest
