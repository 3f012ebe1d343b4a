#pragma once

#include "ui/common/CommandNames.h"

#include <QStringList>
#include <span>

namespace quillnest {

// How an entry of the main menu starts out when the window is built.
enum class MenuEntryStart
{
    Shown,
    // Kept in the tree so the language keys and the order stay complete, but never offered.
    Hidden,
    // An item command: the list enables it while items are selected.
    Disabled,
    // Carries a check mark that the window reads from and writes to the settings file.
    Checkable,
};

// One row of the main window's menu tree, in menu order. A row opens a (sub-)menu when the row after it is
// nested deeper.
struct MainMenuRow
{
    // 0: a menu of the menu bar; 1: its entries; 2: the entries of a sub-menu.
    int depth;
    // The control name, which becomes the objectName.
    const char* name;
    // The English caption, blanks and access keys as they are; "-" is a separator.
    const char* caption;
    // Portable key sequence text; empty for none.
    const char* shortcut;
    // The caption's key in the language file's "MainForm" section; empty for none.
    const char* key;
    MenuEntryStart start;
};

// One button of the main toolbar; a null text is the separator. A button runs its list command while the
// list has the keyboard focus last, its tree command while the tree has; the item buttons run the same
// command from both.
struct ToolbarButtonRow
{
    int index;
    const char* text;
    // The design-time image, as named among the program's own icons.
    const char* image;
    const char* listCommand;
    const char* treeCommand;
    // Acts on the selected item, so it is enabled together with the item commands of the List menu.
    bool itemCommand;
    // The caption's key in the language file's "MainForm" section; null for the separator.
    const char* key;
};

// Keys in the "MainForm" section for texts the window shows outside its menus: the control that holds the
// keyboard focus at start, Qt's button for the toolbar buttons that do not fit, and the status bar's words.
inline constexpr const char* kFocusHolderKey = "50";
inline constexpr const char* kToolbarMoreKey = "60";
inline constexpr const char* kStatusCategoryKey = "61";
inline constexpr const char* kStatusObjectsKey = "62";

// The Category menu's check mark "Enabled drag and drop": categories may be dragged onto each other.
inline constexpr const char* kDragAndDropEntry = "meu_aa";

// The toolbar's buttons by their numbers, which name them ("Toolbar1_<n>") in the window and its files.
inline constexpr int kAddButton = 1;
inline constexpr int kRenameButton = 2;
inline constexpr int kDeleteButton = 3;
inline constexpr int kFindButton = 4;
inline constexpr int kToolbarSeparator = 5;
inline constexpr int kOpenFileButton = 6;
inline constexpr int kDestinationButton = 7;
inline constexpr int kPropertiesButton = 8;
inline constexpr int kCopyToButton = 9;

std::span<const MainMenuRow> mainMenuRows();
std::span<const ToolbarButtonRow> toolbarButtonRows();
// The row of toolbar button 1 to 9; nullptr for any other number and for the separator (5).
const ToolbarButtonRow* toolbarButtonRow(int index);
// Every name a command can be registered under: the menu entries (separators and menus left out) and the
// commands without an entry.
QStringList commandNames();

} // namespace quillnest
