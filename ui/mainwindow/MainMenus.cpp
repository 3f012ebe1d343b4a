/*
 * Turns the menu and toolbar tables into live actions on a window. Both build steps feed the same
 * name lookup and the same group of item commands, so a menu entry and a toolbar button are found
 * and enabled in the same way. The actions carry names and language keys but run nothing
 * themselves; toolbar clicks leave as one signal with the button's number.
 */
#include "ui/mainwindow/MainMenus.h"

#include "ui/language/ReadLanguage.h"
#include "ui/mainwindow/MainMenuTable.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <array>

namespace quillnest {

namespace {

// Depths 0, 1 and 2. A deeper level in the table needs a larger value here, since it sizes the
// array of open menus.
constexpr int kMaxDepth = 3;

QString latin1(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

MainMenus::MainMenus(QMainWindow* window)
    : QObject(window)
{
    setObjectName(QStringLiteral("MainMenus"));
    buildMenus(window->menuBar());
    buildToolbar(window);
}

void MainMenus::buildMenus(QMenuBar* bar)
{
    const std::span<const MainMenuRow> rows = mainMenuRows();
    // The menu being filled at each depth; a row at depth d goes into open[d - 1].
    std::array<QMenu*, kMaxDepth> open{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MainMenuRow& row = rows[i];
        Q_ASSERT(row.depth >= 0 && row.depth < kMaxDepth);
        const QString name = latin1(row.name);
        const QString caption = latin1(row.caption);
        // The menu most recently opened one level up. A row must therefore come after the menu it
        // belongs to; otherwise this is null or an earlier menu, and the entry lands in the wrong
        // place.
        QMenu* parent = row.depth == 0 ? nullptr : open[static_cast<std::size_t>(row.depth - 1)];
        // A depth 0 row becomes a menu even without entries, because only menus are put on the bar
        // here; deeper rows need a deeper successor.
        const bool opensMenu = row.depth == 0 || (i + 1 < rows.size() && rows[i + 1].depth > row.depth);

        QAction* entry = nullptr;
        if (opensMenu) {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            m_menus.insert(name, menu);
            open[static_cast<std::size_t>(row.depth)] = menu;
            // A menu is represented by its action from here on, so name, language key and start
            // state are applied to menus, separators and plain entries by the same code below.
            entry = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            entry = parent->addSeparator();
        } else {
            entry = parent->addAction(caption);
        }
        entry->setObjectName(name);

        if (*row.shortcut != '\0') {
            // The table holds the portable form, such as "Ctrl+N", which reads the same whatever
            // the user's locale.
            entry->setShortcut(QKeySequence::fromString(latin1(row.shortcut), QKeySequence::PortableText));
            // A window-wide shortcut wins over the focused control while the entry is enabled; the list's
            // own F6 only acts while "Open in Explore" is disabled.
            entry->setShortcutContext(Qt::WindowShortcut);
        }
        if (*row.key != '\0')
            entry->setProperty(kLanguageTag, latin1(row.key));

        switch (row.start) {
        case MenuEntryStart::Shown:
            break;
        case MenuEntryStart::Hidden:
            entry->setVisible(false);
            break;
        case MenuEntryStart::Disabled:
            entry->setEnabled(false);
            // Remembered so that setItemCommandsEnabled() can switch it on. Until then its
            // shortcut, such as F2 for "meu_rename", does not fire either.
            m_itemCommands.append(entry);
            break;
        case MenuEntryStart::Checkable:
            entry->setCheckable(true);
            entry->setChecked(false);
            break;
        }

        // The hash serves lookup by name but has no order; m_entries keeps the table order for
        // allEntries().
        m_actions.insert(name, entry);
        m_entries.append(entry);
    }
}

void MainMenus::buildToolbar(QMainWindow* window)
{
    m_toolbar = new QToolBar(window);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setWindowTitle(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    // Qt's own button for the buttons that do not fit is a nameless check box to a screen reader.
    if (auto* more = m_toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setProperty(kLanguageTag, latin1(kToolbarMoreKey));
        more->setAccessibleName(QStringLiteral("More buttons"));
    }

    for (const ToolbarButtonRow& row : toolbarButtonRows()) {
        QAction* button = nullptr;
        // The separator gets no caption, key or click signal, but still takes a name, a number and
        // a place in the list, so the numbers after it stay in step.
        if (row.text == nullptr) {
            button = m_toolbar->addSeparator();
        } else {
            const QString text = latin1(row.text);
            button = m_toolbar->addAction(text);
            button->setToolTip(text.trimmed());
            // The tool button is a widget of its own that the toolbar creates for the action, so
            // the accessible name has to be set there. Trimming turns "Add " into "Add".
            if (QWidget* widget = m_toolbar->widgetForAction(button))
                widget->setAccessibleName(text.trimmed());
            button->setProperty(kLanguageTag, latin1(row.key));
            // The number is copied into the lambda, as the loop variable is gone by the time of a
            // click.
            connect(button, &QAction::triggered, this,
                    [this, index = row.index] { emit toolbarButtonClicked(index); });
        }
        button->setObjectName(QStringLiteral("Toolbar1_%1").arg(row.index));
        button->setProperty("buttonIndex", row.index);
        if (row.itemCommand) {
            button->setEnabled(false);
            m_itemCommands.append(button);
        }
        m_actions.insert(button->objectName(), button);
        // Appending in table order is what lets toolbarButton() use index - 1 as the position.
        m_toolbarButtons.append(button);
    }
}

QAction* MainMenus::action(const QString& objectName) const
{
    return m_actions.value(objectName, nullptr);
}

QMenu* MainMenus::menu(const QString& objectName) const
{
    return m_menus.value(objectName, nullptr);
}

QAction* MainMenus::toolbarButton(int index) const
{
    if (index < 1 || index > m_toolbarButtons.size())
        return nullptr;
    return m_toolbarButtons.at(index - 1);
}

void MainMenus::setToolbarIcon(int index, const QIcon& icon)
{
    QAction* button = toolbarButton(index);
    // Covers a number out of range as well as 5, the separator, so a caller may loop over all
    // numbers.
    if (button == nullptr || button->isSeparator())
        return;
    button->setIcon(icon);
}

// Reaches the menu rows marked Disabled and the toolbar rows with itemCommand set. Rename and
// Delete on the toolbar are not among them, since they also serve the tree.
void MainMenus::setItemCommandsEnabled(bool enabled)
{
    for (QAction* command : std::as_const(m_itemCommands))
        command->setEnabled(enabled);
}

} // namespace quillnest
