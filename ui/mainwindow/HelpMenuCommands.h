#pragma once

namespace quillnest {

class MainForm;

// The Help menu's commands: the tip window, the feedback and bug-report mails, the About box.
class HelpMenuCommands
{
public:
    HelpMenuCommands() = delete;

    static void wire(MainForm& window);
};

} // namespace quillnest
