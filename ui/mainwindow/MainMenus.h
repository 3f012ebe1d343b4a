#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QIcon;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

namespace quillnest {

// The main window's menu bar and its nine-button toolbar, built from the menu table. Every entry carries its
// control name as objectName and its language key as the dynamic property "tag", so the window's
// translation and its commands find the entries by name. The commands themselves are wired by the window.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    // Fills window->menuBar() and adds the toolbar to the window's top area; the window owns the result.
    explicit MainMenus(QMainWindow* window);

    // Any menu entry, menu, separator or toolbar button by objectName; nullptr when unknown. A menu is
    // found as its menuAction().
    QAction* action(const QString& objectName) const;
    // A menu or sub-menu by its control name; nullptr for anything else.
    QMenu* menu(const QString& objectName) const;
    QToolBar* toolbar() const { return m_toolbar; }
    // Toolbar button 1 to 9 (5 is the separator); nullptr outside that range.
    QAction* toolbarButton(int index) const;
    // Every menu entry, menu and separator in table order; the toolbar's buttons are not among them.
    QList<QAction*> allEntries() const { return m_entries; }

    void setToolbarIcon(int index, const QIcon& icon);
    // The item commands of the List menu and toolbar buttons 6 to 9 go on and off together with the
    // list's selection.
    void setItemCommandsEnabled(bool enabled);

signals:
    // A toolbar button other than the separator was pressed; the window routes it by ListIsActive.
    void toolbarButtonClicked(int index);

private:
    void buildMenus(QMenuBar* bar);
    void buildToolbar(QMainWindow* window);

    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QList<QAction*> m_entries;
    QList<QAction*> m_itemCommands;
    QList<QAction*> m_toolbarButtons;
    QToolBar* m_toolbar = nullptr;
};

} // namespace quillnest
