#pragma once

#include "commands/CommandRegistry.h"
#include "ui/common/MainWindowServices.h"
#include "ui/mainwindow/IconLibrary.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QTreeView;

namespace quillnest {

struct AppContext;
class CatalogSession;
class CategoryDelegate;
class CategoryTreeInteraction;
class ColumnSorting;
class CTooltip;
class EmptyTreeHint;
class ItemListInteraction;
class SearchBox;
class MainMenus;
class SplitterBar;
class cMagneticWnd;

// The program's main window: the category tree, the item list, the splitter between them, the menus, the
// toolbar and the status bar. Commands live elsewhere; the window wires them to its menus and panes, which
// see it only through MainWindowServices.
class MainForm : public QMainWindow, public MainWindowServices
{
    Q_OBJECT
public:
    MainForm(AppContext& context, CatalogSession& session, QWidget* parent = nullptr);
    ~MainForm() override;

    AppContext& context() const { return m_context; }
    CatalogSession& session() const { return m_session; }
    MainMenus& menus() const { return *m_menus; }
    QTreeView* tree() const { return m_tree; }
    CategoryTreeInteraction& categoryInteraction() const { return *m_categoryInteraction; }
    CategoryDelegate& categoryDelegate() const { return *m_categoryDelegate; }
    ItemListInteraction& itemInteraction() const { return *m_itemInteraction; }
    // The search over the whole catalog: its field in the toolbar and its results window.
    SearchBox& searchBox() const { return *m_searchBox; }
    // Writes the list's column widths and the two check marks into the settings file, as the close and
    // every save do first.
    void writeListState();
    // The box that holds the keyboard focus when neither pane should have it.
    QWidget* focusHolder() const;
    QTreeView* list() const { return m_list; }
    // The header clicks that sort the list, with the header's sort arrows (SortIcons).
    ColumnSorting& columnSorting() const { return *m_columnSorting; }

    // What the panes and tool windows use of this window.
    QWidget* mainWidget() override { return this; }
    bool showItemInfoOn() const override { return m_showItemInfoOn; }
    bool dragAndDropEnabled() const override;
    // The magnetic windows: this window without parent, its tool windows glued to it while they touch it.
    cMagneticWnd& magneticWindows() const override { return *m_magneticWindows; }
    CTooltip& itemTip() const override { return *m_itemTip; }
    void registerToolWindow(int entry, QWidget* window) override;
    bool isEntryEnabled(const QString& name) const override;
    void setItemCommandsEnabled(bool enabled) override;
    void popupMenu(const QString& name, const QPoint& globalPosition) override;

    // Translates the window into the context's current language: its controls, and what it shows outside
    // them (the name of the box focused at start, the status bar's words).
    void readLanguage();

    // The snapshot save dialog, opened when the user answers Yes to the save question on closing; it tells
    // whether a save happened. A dialog closed without a save keeps the window open, so the changes are
    // not lost by a dismissed dialog. Until one is set, Yes goes on with the close.
    void setSaveDialog(std::function<bool()> openSaveDialog) { m_openSaveDialog = std::move(openSaveDialog); }

    // The command behind a menu entry or a named command without an entry (MainMenuTable's commandNames).
    // Toolbar buttons and keys run the same commands. An unknown name is refused: false, nothing set or run.
    bool setCommand(const QString& name, std::function<void()> command);
    bool runCommand(const QString& name) override;
    // What a toolbar button does while the list or the tree had the focus last.
    void runToolbarButton(int index);

    // The splitter's left edge, in twips of the central widget's frame.
    double splitterLeft() const { return m_splitterLeft; }
    // Lays the panes out for the current size, as after a resize.
    void layoutPanes();
    // The end of a splitter drag with the splitter's left edge at the given twips.
    void dropSplitterAt(double left);

    double twipsToPixels() const;

    // The toolbar's images from the icon library file (IconLibrary); ImageList4 is what it collected.
    void GetIconsFromLibrary(const QString& libraryPath);
    const QList<IconLibrary::Image>& ImageList4() const { return m_iconLibrary.images(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanes();
    void buildStatusBar();
    void connectMenus();
    void load();
    void onFocusChanged(QWidget* now);
    void onCommandsHeld(bool held);
    void holdControls();
    void releaseControls();
    void closeWhenAnswered();
    void minimiseToTray();
    void restoreFromTray();
    void showToolWindows(bool visible);
    void placePanes(double treeWidth, double listLeft, double listWidth, double height);

    AppContext& m_context;
    CatalogSession& m_session;
    CommandRegistry m_commands;
    std::unique_ptr<MainMenus> m_menus;
    QTreeView* m_tree = nullptr;
    CategoryDelegate* m_categoryDelegate = nullptr;
    CategoryTreeInteraction* m_categoryInteraction = nullptr;
    ItemListInteraction* m_itemInteraction = nullptr;
    SearchBox* m_searchBox = nullptr;
    QTreeView* m_list = nullptr;
    ColumnSorting* m_columnSorting = nullptr;
    SplitterBar* m_splitter = nullptr;
    QLineEdit* m_focusHolder = nullptr;
    EmptyTreeHint* m_emptyTreeHint = nullptr;
    QLabel* m_panels[3] = {};
    cMagneticWnd* m_magneticWindows = nullptr;

    double m_splitterLeft;
    bool m_splitterDragging = false;
    bool m_showItemInfoOn = false;
    bool m_itemDragToList = false;
    bool m_itemDragToTree = false;
    bool m_unloading = false;
    bool m_closeWhenReleased = false;
    // The box a held close waits behind: the last answer of the command that held it.
    QPointer<QWidget> m_closeBehind;
    // What a hold switched off, each with whether it was on, so the end of the hold puts back what was.
    QList<std::pair<QPointer<QAction>, bool>> m_heldActions;
    QList<std::pair<QPointer<QWidget>, bool>> m_heldWidgets;
    QPointer<QWidget> m_focusBeforeHold;
    std::function<bool()> m_openSaveDialog;
    QPointer<QWidget> m_toolWindows[13];
    std::unique_ptr<CTooltip> m_itemTip;
    IconLibrary m_iconLibrary;
};

} // namespace quillnest
