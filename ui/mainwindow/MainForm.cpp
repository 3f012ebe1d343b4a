#include "ui/mainwindow/MainForm.h"

#include "items/ItemListModel.h"
#include "localisation/LanguageFiles.h"
#include "localisation/Messages.h"
#include "platform/MessageBox.h"
#include "platform/Tray.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "ui/app/UnloadAllWindows.h"
#include "ui/common/CTooltip.h"
#include "ui/common/Icons.h"
#include "ui/common/ToolWindowAccessible.h"
#include "ui/common/Twips.h"
#include "ui/common/WindowHelpers.h"
#include "ui/common/cMagneticWnd.h"
#include "ui/items/ItemIconDelegate.h"
#include "ui/items/ItemListInteraction.h"
#include "ui/language/ReadLanguage.h"
#include "ui/mainwindow/CategoryMenuCommands.h"
#include "ui/mainwindow/ColumnSettings.h"
#include "ui/mainwindow/ColumnSorting.h"
#include "ui/mainwindow/FileMenuCommands.h"
#include "ui/mainwindow/HelpMenuCommands.h"
#include "ui/mainwindow/LanguageMenuCommands.h"
#include "ui/mainwindow/ListMenuCommands.h"
#include "ui/mainwindow/MainLayout.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"
#include "ui/mainwindow/SplitterBar.h"
#include "ui/search/SearchBox.h"
#include "ui/tree/CategoryDelegate.h"
#include "ui/tree/CategoryTreeInteraction.h"
#include "ui/tree/EmptyTreeHint.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace quillnest {

namespace {

const QString kFocusHolderName = QStringLiteral("Press Tab for the categories and items");
constexpr int kMessageNotSorted = 67;

} // namespace

MainForm::MainForm(AppContext& context, CatalogSession& session, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_session(session)
    , m_commands(commandNames())
    , m_splitterLeft(MainLayout::kInitialSplitterLeft)
{
    // Before any tool window: a widget keeps the reading it was first given.
    ToolWindowAccessible::install();
    setObjectName(QStringLiteral("MainForm"));
    setFont(QFont(QStringLiteral("Tahoma")));
    m_menus = std::make_unique<MainMenus>(this);
    buildPanes();
    buildStatusBar();
    m_categoryInteraction = new CategoryTreeInteraction(m_context, m_session, *this, m_tree);
    m_itemInteraction = new ItemListInteraction(m_context, m_session, *this, m_list);
    m_searchBox =
        new SearchBox(m_context, m_session, *this, *m_categoryInteraction, *m_itemInteraction, menuBar());
    connectMenus();

    const double factor = twipsToPixels();
    resize(int(MainLayout::kInitialClientWidth * factor),
           int(MainLayout::kInitialClientHeight * factor) + menuBar()->sizeHint().height());
    load();
}

MainForm::~MainForm()
{
    // A category name still being typed is taken now, while the window can still show what it changes;
    // left to the tree's own teardown, it would reach a window that is half gone.
    if (QWidget* editor = m_tree->indexWidget(m_tree->currentIndex())) {
        emit m_categoryDelegate->commitData(editor);
        emit m_categoryDelegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // Destroying the panes moves the focus; by then this window can no longer take the news.
    disconnect(qApp, nullptr, this, nullptr);
    // The tree's event filter goes before the tree, which sends events while it is torn down.
    delete m_categoryInteraction;
    m_categoryInteraction = nullptr;
    delete m_itemInteraction;
    m_itemInteraction = nullptr;
}

void MainForm::writeListState()
{
    ColumnSettings::write(m_context, m_list, m_menus->action(QStringLiteral("meu_ShowItemInfo")),
                          m_menus->action(QLatin1String(kDragAndDropEntry)));
}

QWidget* MainForm::focusHolder() const
{
    return m_focusHolder;
}

double MainForm::twipsToPixels() const
{
    return logicalDpiX() / 1440.0;
}

void MainForm::buildPanes()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    client->installEventFilter(this);

    // Text1 holds the keyboard focus when neither pane should have it; it hides behind the tree.
    m_focusHolder = new QLineEdit(client);
    m_focusHolder->setObjectName(QStringLiteral("Text1"));
    m_focusHolder->setGeometry(0, 0, Twips::toPixels(105, logicalDpiX()),
                               Twips::toPixels(180, logicalDpiX()));
    m_focusHolder->setFrame(false);
    // The first thing a screen reader speaks; it says where the work is.
    m_focusHolder->setAccessibleName(kFocusHolderName);

    m_tree = new QTreeView(client);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setProperty(kLanguageTag, QStringLiteral("40"));
    m_tree->setHeaderHidden(true);
    m_tree->setAccessibleName(QStringLiteral("Categories"));
    m_tree->setModel(&m_session.tree());
    m_categoryDelegate = new CategoryDelegate(m_tree);
    m_tree->setItemDelegate(m_categoryDelegate);
    m_emptyTreeHint = new EmptyTreeHint(m_tree);

    m_splitter = new SplitterBar(client);
    m_splitter->setObjectName(QStringLiteral("Picture1"));

    m_list = new QTreeView(client);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setProperty(kLanguageTag, QStringLiteral("41"));
    m_list->setModel(&m_session.items());
    m_list->setItemDelegateForColumn(ItemListModel::IconColumn, new ItemIconDelegate(m_list));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->setAccessibleName(QStringLiteral("Items"));
    m_focusHolder->lower();

    connect(m_splitter, &SplitterBar::pressed, this, [this] { m_splitterDragging = true; });
    connect(m_splitter, &SplitterBar::dragged, this, [this](int x) {
        if (!m_splitterDragging)
            return;
        const double factor = twipsToPixels();
        m_splitterLeft = MainLayout::draggedLeft(m_splitterLeft, x / factor);
        m_splitter->move(int(m_splitterLeft * factor), m_splitter->y());
    });
    connect(m_splitter, &SplitterBar::released, this, [this] {
        m_splitterDragging = false;
        dropSplitterAt(m_splitterLeft);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

void MainForm::buildStatusBar()
{
    const char* names[] = {"StatusBar1_Panel1", "StatusBar1_Panel2", "StatusBar1_Panel3"};
    // A screen reader reads a label's shown text as its name; what each panel is for goes in the
    // description, so it never hides the text.
    const char* roles[] = {"Category", "Category key", "Objects"};
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanels& panels = m_session.panels();
    for (int i = 0; i < StatusPanels::PanelCount; ++i) {
        auto* panel = new QLabel(panels.text(StatusPanels::Panel(i)), this);
        panel->setObjectName(QLatin1String(names[i]));
        panel->setTextFormat(Qt::PlainText);
        panel->setAccessibleDescription(QLatin1String(roles[i]));
        panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_panels[i] = panel;
    }
    // The first panel takes all the width the other two leave.
    m_panels[StatusPanels::CategoryKey]->setMinimumWidth(Twips::toPixels(2400, logicalDpiX()));
    m_panels[StatusPanels::ObjectCount]->setMinimumWidth(Twips::toPixels(1440, logicalDpiX()));
    statusBar()->addWidget(m_panels[StatusPanels::CategoryPath], 1);
    statusBar()->addWidget(m_panels[StatusPanels::CategoryKey]);
    statusBar()->addWidget(m_panels[StatusPanels::ObjectCount]);
    connect(&panels, &StatusPanels::textChanged, this,
            [this](int panel, const QString& text) { m_panels[panel]->setText(text); });
}

void MainForm::connectMenus()
{
    const QList<QAction*> entries = m_menus->allEntries();
    for (QAction* entry : entries) {
        if (entry->isSeparator() || entry->menu() || entry->isCheckable())
            continue;
        const QString name = entry->objectName();
        connect(entry, &QAction::triggered, this, [this, name] { runCommand(name); });
    }
    connect(m_menus.get(), &MainMenus::toolbarButtonClicked, this, &MainForm::runToolbarButton);
    if (QAction* showInfo = m_menus->action(QStringLiteral("meu_ShowItemInfo")))
        connect(showInfo, &QAction::toggled, this, [this](bool on) { m_showItemInfoOn = on; });

    FileMenuCommands::wire(*this);
    CategoryMenuCommands::wire(*this);
    LanguageMenuCommands::wire(*this);
    ListMenuCommands::wire(*this);
    HelpMenuCommands::wire(*this);

    if (m_context.platform.tray)
        connect(m_context.platform.tray, &Tray::activated, this, &MainForm::restoreFromTray);
    connect(&m_session, &CatalogSession::commandsHeldChanged, this, &MainForm::onCommandsHeld);
}

void MainForm::onCommandsHeld(bool held)
{
    if (held)
        holdControls();
    else
        releaseControls();
    for (const QPointer<QWidget>& window : m_toolWindows) {
        if (window)
            window->setEnabled(!held);
    }
    // A close asked for during the run happens once the run is over, with its usual question.
    if (!held && m_closeWhenReleased) {
        m_closeWhenReleased = false;
        QTimer::singleShot(0, this, &MainForm::closeWhenAnswered);
    }
}

void MainForm::holdControls()
{
    m_heldActions.clear();
    m_heldWidgets.clear();
    // A pane that loses the focus by being switched off would hand it to the next pane, which would count as
    // the user moving there; the focus waits in the focus box instead and goes back at the end.
    m_focusBeforeHold = nullptr;
    QWidget* focus = focusWidget();
    for (QWidget* pane : {static_cast<QWidget*>(m_tree), static_cast<QWidget*>(m_list)}) {
        if (focus != nullptr && (focus == pane || pane->isAncestorOf(focus))) {
            m_focusBeforeHold = focus;
            m_focusHolder->setFocus();
        }
    }
    for (const char* name : {"meu_file", "meu_Category", "meu_List", "meu_misc", "meu_help"}) {
        if (QAction* menu = m_menus->action(QLatin1String(name))) {
            m_heldActions.append({menu, menu->isEnabled()});
            menu->setEnabled(false);
        }
    }
    for (QWidget* control : {static_cast<QWidget*>(m_menus->toolbar()), static_cast<QWidget*>(m_tree),
                             static_cast<QWidget*>(m_list)}) {
        m_heldWidgets.append({control, !control->testAttribute(Qt::WA_ForceDisabled)});
        control->setEnabled(false);
    }
}

void MainForm::releaseControls()
{
    for (const auto& [action, wasEnabled] : std::as_const(m_heldActions)) {
        if (action)
            action->setEnabled(wasEnabled);
    }
    for (const auto& [widget, wasEnabled] : std::as_const(m_heldWidgets)) {
        if (widget)
            widget->setEnabled(wasEnabled);
    }
    m_heldActions.clear();
    m_heldWidgets.clear();
    if (m_focusBeforeHold && m_focusBeforeHold->isEnabled() && focusWidget() == m_focusHolder)
        m_focusBeforeHold->setFocus();
    m_focusBeforeHold = nullptr;
}

void MainForm::closeWhenAnswered()
{
    // The command that held the close may still show its last answer in a box of its own; the close and its
    // question come once that box is gone, never above it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this)
        modal = nullptr;
    if (m_closeBehind && m_closeBehind != modal) {
        m_closeBehind->removeEventFilter(this);
        disconnect(m_closeBehind, &QObject::destroyed, this, nullptr);
        m_closeBehind = nullptr;
    }
    if (modal == nullptr) {
        close();
        return;
    }
    if (m_closeBehind == modal)
        return;
    m_closeBehind = modal;
    modal->installEventFilter(this);
    connect(modal, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &MainForm::closeWhenAnswered); });
}

bool MainForm::setCommand(const QString& name, std::function<void()> command)
{
    if (m_commands.set(name, std::move(command)))
        return true;
    qWarning("No command is named %s", qUtf8Printable(name));
    return false;
}

bool MainForm::runCommand(const QString& name)
{
    // A long command lets window events through between its files; nothing else runs meanwhile.
    if (m_session.commandsHeld())
        return m_commands.isKnown(name);
    if (m_commands.run(name))
        return true;
    qWarning("No command is named %s", qUtf8Printable(name));
    return false;
}

void MainForm::runToolbarButton(int index)
{
    const ToolbarButtonRow* row = toolbarButtonRow(index);
    if (!row)
        return;
    (void)runCommand(QLatin1String(m_session.ListIsActive() ? row->listCommand : row->treeCommand));
}

void MainForm::load()
{
    m_magneticWindows = new cMagneticWnd(this);
    (void)m_magneticWindows->AddWindow(this);
    WindowHelpers::CenterWindow(this);
    readLanguage();
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->clearSelection();
    m_splitterDragging = false;
    layoutPanes();
    setWindowIcon(Icons::windowIcon());
    m_columnSorting = new ColumnSorting(m_list, m_session, m_context.ProgramFolder, this);
    m_columnSorting->setBusy(m_context.platform.busy, m_context.ProductName);
    connect(m_columnSorting, &ColumnSorting::sortFailed, this, [this](const Error& error) {
        const QString catalog = m_session.ConnString();
        (void)Messages::showWith(
            m_context, kMessageNotSorted,
            QStringLiteral("The list could not be sorted: %1 could not be read: %2 (%3)."),
            MessageBox::OkOnly | MessageBox::Exclamation, QDir::toNativeSeparators(catalog),
            error.descriptionBeside(catalog), QString::number(error.number()));
    });
    m_itemDragToList = false;
    m_itemDragToTree = false;
    // The window opens with no item selected.
    m_menus->setItemCommandsEnabled(false);
    for (const ToolbarButtonRow& row : toolbarButtonRows())
        m_menus->setToolbarIcon(row.index, Icons::toolbar(row.index));
    // The design-time images stay when the library is missing.
    GetIconsFromLibrary(DataFiles::iconLibrary(m_context.ProgramFolder));
    m_itemTip = std::make_unique<CTooltip>();
    m_itemTip->setStyle(CTooltip::kBalloonStyle);
    m_itemTip->setIcon(CTooltip::kInformationIcon);
    ColumnSettings::read(m_context, m_list, m_menus->action(QStringLiteral("meu_ShowItemInfo")),
                         m_menus->action(QLatin1String(kDragAndDropEntry)));
    if (QAction* showInfo = m_menus->action(QStringLiteral("meu_ShowItemInfo")))
        m_showItemInfoOn = showInfo->isChecked();
    setWindowTitle(m_context.ProductName + QLatin1Char(' ') + m_context.ProductEdition);
    WindowHelpers::SetTreeNoToolTips(m_tree);
    m_focusHolder->setFocus();
}

void MainForm::readLanguage()
{
    ReadLanguage(this, m_context);
    const auto text = [this](const char* key) {
        return LanguageFiles::lookup(m_context.ProgramFolder, m_context.CurrentLanguage, objectName(),
                                     QLatin1String(key));
    };
    // Neither is a control's caption, which the translation would find: the box shows no text, and the
    // panels' words are the session's.
    const QString focusName = text(kFocusHolderKey);
    m_focusHolder->setAccessibleName(focusName.isEmpty() ? kFocusHolderName : focusName);
    m_session.panels().setWords(text(kStatusCategoryKey), text(kStatusObjectsKey));
    m_emptyTreeHint->translated();
    m_searchBox->translate();
}

void MainForm::GetIconsFromLibrary(const QString& libraryPath)
{
    m_iconLibrary.GetIconsFromLibrary(libraryPath, *m_menus);
}

void MainForm::layoutPanes()
{
    QWidget* client = centralWidget();
    const double factor = twipsToPixels();
    const MainLayout::Panes panes =
        MainLayout::resized(client->width() / factor, client->height() / factor, m_splitterLeft);
    m_splitter->setGeometry(int(panes.splitter.x() * factor), 0,
                            int(std::lround(panes.splitter.width() * factor)), client->height());
    placePanes(panes.tree.width(), panes.list.x(), panes.list.width(), panes.tree.height());
}

void MainForm::dropSplitterAt(double left)
{
    QWidget* client = centralWidget();
    const double factor = twipsToPixels();
    const MainLayout::Panes panes =
        MainLayout::released(client->width() / factor, client->height() / factor, left);
    m_splitterLeft = panes.splitter.x();
    m_splitter->move(int(std::lround(m_splitterLeft * factor)), 0);
    placePanes(panes.tree.width(), panes.list.x(), panes.list.width(), panes.tree.height());
}

void MainForm::placePanes(double treeWidth, double listLeft, double listWidth, double height)
{
    const double factor = twipsToPixels();
    const int h = int(std::lround(height * factor));
    // A pane that cannot take a negative size keeps the size it has.
    if (treeWidth >= 0 && h >= 0)
        m_tree->setGeometry(m_tree->x(), 0, int(std::lround(treeWidth * factor)), h);
    if (listWidth >= 0 && h >= 0)
        m_list->setGeometry(int(std::lround(listLeft * factor)), 0, int(std::lround(listWidth * factor)), h);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutPanes();
    if (m_closeBehind && watched == m_closeBehind && event->type() == QEvent::Hide)
        QTimer::singleShot(0, this, &MainForm::closeWhenAnswered);
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::onFocusChanged(QWidget* now)
{
    for (QWidget* widget = now; widget; widget = widget->parentWidget()) {
        if (widget == m_list) {
            m_session.setListIsActive(true);
            return;
        }
        if (widget == m_tree) {
            m_session.setListIsActive(false);
            return;
        }
    }
}

bool MainForm::dragAndDropEnabled() const
{
    const QAction* entry = m_menus->action(QLatin1String(kDragAndDropEntry));
    return entry && entry->isChecked();
}

bool MainForm::isEntryEnabled(const QString& name) const
{
    const QAction* entry = m_menus->action(name);
    return entry && entry->isEnabled();
}

void MainForm::setItemCommandsEnabled(bool enabled)
{
    m_menus->setItemCommandsEnabled(enabled);
}

void MainForm::popupMenu(const QString& name, const QPoint& globalPosition)
{
    if (QMenu* menu = m_menus->menu(name))
        menu->popup(globalPosition);
}

void MainForm::registerToolWindow(int entry, QWidget* window)
{
    if (entry > 0 && entry < int(std::size(m_toolWindows))) {
        m_toolWindows[entry] = window;
        if (window)
            window->setEnabled(!m_session.commandsHeld());
    }
}

void MainForm::showToolWindows(bool visible)
{
    for (int entry :
         {AppContext::CommentWindow, AppContext::FindInItemsWindow, AppContext::FindInCategoriesWindow}) {
        if (m_context.ToolWindowOpen[entry] && m_toolWindows[entry])
            m_toolWindows[entry]->setVisible(visible);
    }
}

void MainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        // Without a notification area a hidden window could not come back: it then minimises as usual,
        // and its tool windows go out of sight with it all the same.
        if (m_context.platform.tray && m_context.platform.tray->isAvailable())
            QTimer::singleShot(0, this, &MainForm::minimiseToTray);
        else
            showToolWindows(false);
    } else {
        // A state change can arrive late from the window system, after the window went into the tray; the
        // tool windows come back only with the window itself.
        if (isVisible())
            showToolWindows(true);
        layoutPanes();
    }
}

void MainForm::minimiseToTray()
{
    if (!isMinimized())
        return;
    m_context.platform.tray->show(Icons::trayIconPath(), windowTitle());
    hide();
    showToolWindows(false);
}

void MainForm::restoreFromTray()
{
    // Back in the normal state, as the window comes out of the tray; not maximised even if it was.
    setWindowState(Qt::WindowNoState);
    showNormal();
    m_context.platform.tray->hide();
    showToolWindows(true);
    layoutPanes();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    if (m_session.commandsHeld()) {
        m_closeWhenReleased = true;
        event->ignore();
        return;
    }
    // The settings are written on every attempt, also when the user then cancels.
    writeListState();
    if (!m_session.DataSaved()) {
        const int answer =
            Messages::show(m_context, 10, QStringLiteral("Program will be exit, Save Changes ? "),
                           MessageBox::YesNoCancel | MessageBox::Question);
        if (answer == MessageBox::Yes) {
            if (m_openSaveDialog && !m_openSaveDialog()) {
                event->ignore();
                return;
            }
        } else if (answer != MessageBox::No) {
            event->ignore();
            return;
        }
    }
    m_unloading = true;
    event->accept();
    QTimer::singleShot(0, this, [] { UnloadAllWindows(false); });
}

} // namespace quillnest
