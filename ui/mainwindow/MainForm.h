#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTreeView;

namespace quillnest {

struct AppContext;
class ItemListModel;
class MainMenus;
class SplitterBar;

// The program's main window: the category tree, the item list, the splitter between them, the menus, the
// toolbar and the status bar. Commands live elsewhere; the window wires them to its menus and panes.
class MainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainForm(AppContext& context, QWidget* parent = nullptr);
    ~MainForm() override;

    MainMenus& menus() const { return *m_menus; }
    QTreeView* tree() const { return m_tree; }
    QTreeView* list() const { return m_list; }
    ItemListModel& itemModel() const { return *m_items; }

    // Whether the list (rather than the tree) took the keyboard focus last.
    bool listIsActive() const { return m_listIsActive; }
    bool showItemInfoOn() const { return m_showItemInfoOn; }

    // A tool window that hides and shows with this window while its open flag is set.
    void registerToolWindow(int entry, QWidget* window);

    // The snapshot save dialog, opened when the user answers Yes to the save question on closing. Until
    // one is set, Yes goes on with the close.
    void setSaveDialog(std::function<void()> openSaveDialog) { m_openSaveDialog = std::move(openSaveDialog); }

    // The command behind a menu entry, by the entry's name. Toolbar buttons run the same commands.
    void setCommand(const QString& entry, std::function<void()> command);
    void runCommand(const QString& entry);

    // The splitter's left edge, in twips of the central widget's frame.
    double splitterLeft() const { return m_splitterLeft; }
    // Lays the panes out for the current size, as after a resize.
    void layoutPanes();
    // The end of a splitter drag with the splitter's left edge at the given twips.
    void dropSplitterAt(double left);

    double twipsToPixels() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanes();
    void buildStatusBar();
    void connectMenus();
    void load();
    void chooseLanguage(const QString& language);
    void onToolbarButton(int index);
    void onFocusChanged(QWidget* now);
    void minimiseToTray();
    void restoreFromTray();
    void showToolWindows(bool visible);
    void placePanes(double treeWidth, double listLeft, double listWidth, double height);

    AppContext& m_context;
    std::unique_ptr<MainMenus> m_menus;
    ItemListModel* m_items = nullptr;
    QTreeView* m_tree = nullptr;
    QTreeView* m_list = nullptr;
    SplitterBar* m_splitter = nullptr;
    QLineEdit* m_focusHolder = nullptr;
    QLabel* m_panels[3] = {};

    double m_splitterLeft;
    bool m_splitterDragging = false;
    bool m_listIsActive = false;
    bool m_showItemInfoOn = false;
    bool m_itemDragToList = false;
    bool m_itemDragToTree = false;
    bool m_unloading = false;
    std::function<void()> m_openSaveDialog;
    QHash<QString, std::function<void()>> m_commands;
    QPointer<QWidget> m_toolWindows[13];
};

} // namespace quillnest
