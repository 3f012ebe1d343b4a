/*
 * Holds the main menu and the toolbar as constant tables and answers lookups on them. MainMenus
 * walks both tables from top to bottom to create the actions, so row order is menu and button
 * order. The toolbar rows refer to menu rows by control name, which ties the two tables together.
 * commandNames() derives its list from the menu rows and adds the commands that have no row there.
 */
#include "ui/mainwindow/MainMenuTable.h"

#include <array>

namespace quillnest {

namespace {

using enum MenuEntryStart;

// Nesting follows from depth and order alone, so moving a row can put it under another menu or
// turn its neighbour into one. Names must stay unique, because MainMenus stores the actions in a
// hash by name and a second insert would replace the first. Texts are read as Latin-1. A row
// marked Disabled also joins the group that setItemCommandsEnabled() switches.
constexpr std::array kMenuRows = std::to_array<MainMenuRow>({
    {0, "meu_file", "&File ", "", "16", Shown},
    {1, "meu_NewDatabase", "&New Database", "Ctrl+N", "26", Hidden},
    {1, "meu_LoadDatabase", "&Load Database", "Ctrl+L", "22", Shown},
    {1, "meu_SaveDatabase", "&Save Database", "Ctrl+S", "34", Shown},
    {1, "meu_saveas", "Save &As ...", "", "33", Hidden},
    {1, "A5", "-", "", "", Shown},
    {1, "meu_Export", "Export...", "", "70", Shown},
    {1, "meu_Import", "Import...", "", "71", Shown},
    {1, "A20", "-", "", "", Shown},
    {1, "meu_ImportPreviousFiles", "Import Previous Files", "", "19", Hidden},
    {1, "A3", "-", "", "", Hidden},
    {1, "meu_exit", "E&xit                    ", "", "15", Shown},

    {0, "meu_Category", "&Category ", "", "8", Shown},
    {1, "meu_AddFirstSibling", "Add &First Sibling", "", "4", Shown},
    {1, "meu_AddPreviousSibling", "Add &Previous Sibling       ", "", "7", Shown},
    {1, "meu_AddNextSibling", "Add &Next Sibling", "", "6", Shown},
    {1, "meu_AddLastSibling", "Add &Last Sibling", "", "5", Shown},
    {1, "A2", "-", "", "", Shown},
    {1, "meu_AddDirectory", "Add &Directory", "", "36", Shown},
    {1, "meu_AddChild", "Add &Child", "Ctrl+H", "3", Shown},
    {1, "meu_Remove", "&Delete...", "", "29", Shown},
    {1, "A8", "-", "", "", Shown},
    {1, kDragAndDropEntry, "&Enabled drag and drop", "", "1", Checkable},

    {0, "meu_List", "&List ", "", "21", Shown},
    {1, "meu_Importfiles", "Import Files From", "", "18", Shown},
    {2, "meu_Input_Dialog", "Dialog box", "Ctrl+D", "37", Shown},
    {2, "meu_Imput_Clipboard", "Clipboard", "Ctrl+B", "38", Shown},
    {1, "meu_renames", "Rename", "", "31", Shown},
    {2, "meu_rename", "Alias", "F2", "30", Disabled},
    {2, "meu_Definenameasfilename", "Alias as File name", "", "12", Disabled},
    {1, "meu_Delete", "Delete", "", "13", Disabled},
    {1, "A4", "-", "", "", Shown},
    {1, "meu_ShowItemInfo", "Show item info", "", "39", Checkable},
    {1, "meu_Changecategory", "Change category", "", "9", Disabled},
    {1, "A12", "-", "", "", Shown},
    {1, "meu_Copyto", "Send to ...", "", "11", Disabled},
    {1, "meu_Moveto", "Move to folder...", "", "25", Disabled},
    {1, "A6", "-", "", "", Shown},
    {1, "meu_comment", "Comment...", "F4", "10", Shown},
    {1, "A7", "-", "", "", Shown},
    {1, "meu_openfile", "Open File", "", "27", Disabled},
    {1, "meu_destinationdirectory", "Open in Explore", "F6", "14", Disabled},
    {1, "A13", "-", "", "", Shown},
    {1, "meu_Properties", "Properties...  ", "Ctrl+R", "28", Disabled},

    {0, "meu_misc", "&Misc ", "", "23", Shown},
    {1, "meu_language", "&Language", "", "20", Shown},
    {2, "meu_English", "English", "", "63", Shown},
    {2, "meu_Chinese_Traditional", "Chinese_Traditional", "", "64", Shown},
    {2, "meu_Chinese_Simplified", "Chinese_Simplified", "", "65", Shown},

    {0, "meu_help", "&Help", "", "17", Shown},
    {1, "meu_moretips", "&More tips", "", "24", Shown},
    {1, "A11", "-", "", "", Shown},
    {1, "meu_sendemailtoauthor", "&Send E-mail to Author...", "", "35", Shown},
    {1, "meu_reportingbugs", "Reporting Bugs...", "", "32", Shown},
    {1, "A9", "-", "", "", Shown},
    {1, "meu_about", "about...", "", "2", Shown},
});

// The rows must stay in the order of their numbers, 1 to 9 without a gap, separator included:
// MainMenus::toolbarButton() finds button n at position n - 1. A button that acts on the selected
// item names the same command twice, while Add, Rename, Delete and Find name a different one for
// the list and for the tree.
constexpr std::array kToolbarRows = std::to_array<ToolbarButtonRow>({
    {kAddButton, "Add ", "add", "meu_Input_Dialog", "meu_AddChild", false, "51"},
    {kRenameButton, "Rename", "rename", "meu_rename", kStartCategoryRenameCommand, false, "52"},
    {kDeleteButton, "Delete", "delete", "meu_Delete", "meu_Remove", false, "53"},
    {kFindButton, "Find", "find", kFindInItemsCommand, kFindInCategoriesCommand, false, "54"},
    {kToolbarSeparator, nullptr, nullptr, nullptr, nullptr, false, nullptr},
    {kOpenFileButton, "Open File", "open", "meu_openfile", "meu_openfile", true, "56"},
    {kDestinationButton, "Destination Directory", "destination", "meu_destinationdirectory",
     "meu_destinationdirectory", true, "57"},
    {kPropertiesButton, "Properties", "properties", "meu_Properties", "meu_Properties", true, "58"},
    {kCopyToButton, "Copy to", "copy", "meu_Copyto", "meu_Copyto", true, "59"},
});

} // namespace

// The span views a constant with static storage, so it and the strings in its rows stay valid for
// the whole run.
std::span<const MainMenuRow> mainMenuRows()
{
    return kMenuRows;
}

std::span<const ToolbarButtonRow> toolbarButtonRows()
{
    return kToolbarRows;
}

const ToolbarButtonRow* toolbarButtonRow(int index)
{
    for (const ToolbarButtonRow& row : kToolbarRows) {
        // The number decides here, not the position in the table. Number 5 does match a row, but
        // its null text turns the answer into nullptr, so a caller that gets a row can use its
        // strings.
        if (row.index == index)
            return row.text ? &row : nullptr;
    }
    return nullptr;
}

QStringList commandNames()
{
    QStringList names;
    for (std::size_t i = 0; i < kMenuRows.size(); ++i) {
        const MainMenuRow& row = kMenuRows[i];
        // A row is a menu when the next one is deeper: "meu_Importfiles" at depth 1 is followed by
        // "meu_Input_Dialog" at depth 2 and is left out, while the latter is kept. The bounds test
        // comes first because the last row has no successor.
        const bool opensMenu = i + 1 < kMenuRows.size() && kMenuRows[i + 1].depth > row.depth;
        // Separators have names too, so they are told by their caption; qstrcmp compares the
        // characters, where == would compare pointers. Hidden rows pass this test and stay in the
        // result.
        if (opensMenu || qstrcmp(row.caption, "-") == 0)
            continue;
        names << QString::fromLatin1(row.name);
    }
    // These have no menu row; the toolbar's Find button and its Rename button on the tree side run
    // them.
    for (const char* name : {kFindInItemsCommand, kFindInCategoriesCommand, kStartCategoryRenameCommand})
        names << QString::fromLatin1(name);
    return names;
}

} // namespace quillnest
