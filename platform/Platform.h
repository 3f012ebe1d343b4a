#pragma once

namespace quillnest {

class MessageBox;
class FileDialog;
class FolderChooser;
class ShellActions;
class Ping;
class Clipboard;
class Tray;
class Clock;
class RandomSource;
class Busy;

// The desktop around the program, one seam each. The program builds the Qt implementations; tests build
// scripted fakes. Nobody owns them through this struct.
struct Platform
{
    MessageBox* messageBox = nullptr;
    FileDialog* fileDialog = nullptr;
    FolderChooser* folderChooser = nullptr;
    ShellActions* shell = nullptr;
    Ping* ping = nullptr;
    Clipboard* clipboard = nullptr;
    Tray* tray = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    Busy* busy = nullptr;
};

} // namespace quillnest
