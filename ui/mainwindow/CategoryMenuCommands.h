#pragma once

namespace quillnest {

class MainForm;

// The Category menu's commands and the category commands without an entry, wired to the main window.
class CategoryMenuCommands
{
public:
    CategoryMenuCommands() = delete;

    static void wire(MainForm& window);
};

} // namespace quillnest
