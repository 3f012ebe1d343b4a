#pragma once

namespace quillnest {

class MainForm;

// The List menu's commands, wired to the main window's entries.
class ListMenuCommands
{
public:
    ListMenuCommands() = delete;

    static void wire(MainForm& window);
};

} // namespace quillnest
