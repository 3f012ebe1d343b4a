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

    static void read(const AppContext& context, QTreeView* list, QAction* showItemInfo, QAction* dragAndDrop);
    static void write(const AppContext& context, const QTreeView* list, const QAction* showItemInfo,
                      const QAction* dragAndDrop);
};

} // namespace quillnest
