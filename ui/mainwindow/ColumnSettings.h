#pragma once

class QAction;
class QTreeView;

namespace quillnest {

struct AppContext;

// The item list's column widths and the two check marks of the menus, as the settings file keeps them:
// read when the main window loads, written when it closes and when a catalog is saved.
class ColumnSettings
{
public:
    ColumnSettings() = delete;

    // Reads the settings file again (the window shows what it holds when the window loads) and sets the
    // widths of columns 2 to 6 and the check marks.
    static void read(AppContext& context, QTreeView* list, QAction* showItemInfo, QAction* dragAndDrop);
    // Writes the widths of columns 2 to 6 and the check marks in one replacement of the file; writes
    // nothing when the settings could not be read in this run.
    static void write(AppContext& context, const QTreeView* list, const QAction* showItemInfo,
                      const QAction* dragAndDrop);
};

} // namespace quillnest
