#pragma once

class QPoint;
class QString;
class QWidget;

namespace quillnest {

class CTooltip;
class cMagneticWnd;

// What the main window does for its panes and tool windows: they run its commands by name, switch its item
// commands, open its menus and join its tool windows, and they read the two check marks that change how
// they answer. They get this, the context, the session and their own view, never the window itself, so none
// of them can reach into the window's state.
class MainWindowServices
{
public:
    virtual ~MainWindowServices() = default;

    // The main window as a widget: the parent of tool windows and dialogs, and where they are placed.
    virtual QWidget* mainWidget() = 0;

    // Runs the command behind a menu entry or a named command without an entry; false for an unknown name.
    virtual bool runCommand(const QString& name) = 0;
    // Whether the menu entry of that name is offered now.
    virtual bool isEntryEnabled(const QString& name) const = 0;
    // The item commands of the List menu and the toolbar go on and off with the list's selection.
    virtual void setItemCommandsEnabled(bool enabled) = 0;
    // Opens a menu of the menu bar, by its control name, at a point on the screen.
    virtual void popupMenu(const QString& name, const QPoint& globalPosition) = 0;

    // A tool window that hides and shows with the main window while its open flag is set; nullptr forgets it.
    virtual void registerToolWindow(int entry, QWidget* window) = 0;
    // The magnetic windows the tool windows glue to the main window with.
    virtual cMagneticWnd& magneticWindows() const = 0;

    // "Enabled drag and drop": categories may be dragged onto each other.
    virtual bool dragAndDropEnabled() const = 0;
    // "Show item info": the hovered row's balloon tells its file's facts.
    virtual bool showItemInfoOn() const = 0;
    // The balloon of the hovered item's information over the list.
    virtual CTooltip& itemTip() const = 0;
};

} // namespace quillnest
