/*
 * Checks the main window's menus and toolbar against expectations written out by hand. Every test
 * and data row gets a fresh window and menus from init, and cleanup drops them, so a state changed
 * in one run does not reach the next. The entryRows table drives both the checks of single entries
 * and the check of their order, while itemCommands names the actions that setItemCommandsEnabled
 * must switch as one group. Clicks and shortcuts are tested with simulated mouse and key events,
 * so disabled and hidden actions have to refuse them on their own.
 */
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <memory>

using namespace quillnest;

namespace {

// Separate bits, so that a row could combine them with | and entry() can test each one with &.
enum Flag
{
    Plain = 0,
    Hidden = 1,
    Disabled = 2,
    Checkable = 4,
};

struct EntryRow
{
    // The control name of the menu holding the entry; empty for the menus of the menu bar.
    const char* parent;
    // Also used as the data tag of the row; entry() reads the name back from there, not from a
    // column.
    const char* name;
    // "-" for a separator.
    const char* caption;
    const char* shortcut;
    // Digits kept as text, because the property must hold a QString. Empty where the property must
    // be absent.
    const char* tag;
    int flags;
};

// The whole menu tree in menu order, written out independently of the program's own table.
const EntryRow entryRows[] = {
    {"", "meu_file", "&File ", "", "16", Plain},
    {"meu_file", "meu_NewDatabase", "&New Database", "Ctrl+N", "26", Hidden},
    {"meu_file", "meu_LoadDatabase", "&Load Database", "Ctrl+L", "22", Plain},
    {"meu_file", "meu_SaveDatabase", "&Save Database", "Ctrl+S", "34", Plain},
    {"meu_file", "meu_saveas", "Save &As ...", "", "33", Hidden},
    {"meu_file", "A5", "-", "", "", Plain},
    {"meu_file", "meu_Export", "Export...", "", "70", Plain},
    {"meu_file", "meu_Import", "Import...", "", "71", Plain},
    {"meu_file", "A20", "-", "", "", Plain},
    {"meu_file", "meu_ImportPreviousFiles", "Import Previous Files", "", "19", Hidden},
    {"meu_file", "A3", "-", "", "", Hidden},
    {"meu_file", "meu_exit", "E&xit                    ", "", "15", Plain},
    {"", "meu_Category", "&Category ", "", "8", Plain},
    {"meu_Category", "meu_AddFirstSibling", "Add &First Sibling", "", "4", Plain},
    {"meu_Category", "meu_AddPreviousSibling", "Add &Previous Sibling       ", "", "7", Plain},
    {"meu_Category", "meu_AddNextSibling", "Add &Next Sibling", "", "6", Plain},
    {"meu_Category", "meu_AddLastSibling", "Add &Last Sibling", "", "5", Plain},
    {"meu_Category", "A2", "-", "", "", Plain},
    {"meu_Category", "meu_AddDirectory", "Add &Directory", "", "36", Plain},
    {"meu_Category", "meu_AddChild", "Add &Child", "Ctrl+H", "3", Plain},
    {"meu_Category", "meu_Remove", "&Delete...", "", "29", Plain},
    {"meu_Category", "A8", "-", "", "", Plain},
    {"meu_Category", "meu_aa", "&Enabled drag and drop", "", "1", Checkable},
    {"", "meu_List", "&List ", "", "21", Plain},
    {"meu_List", "meu_Importfiles", "Import Files From", "", "18", Plain},
    {"meu_Importfiles", "meu_Input_Dialog", "Dialog box", "Ctrl+D", "37", Plain},
    {"meu_Importfiles", "meu_Imput_Clipboard", "Clipboard", "Ctrl+B", "38", Plain},
    {"meu_List", "meu_renames", "Rename", "", "31", Plain},
    {"meu_renames", "meu_rename", "Alias", "F2", "30", Disabled},
    {"meu_renames", "meu_Definenameasfilename", "Alias as File name", "", "12", Disabled},
    {"meu_List", "meu_Delete", "Delete", "", "13", Disabled},
    {"meu_List", "A4", "-", "", "", Plain},
    {"meu_List", "meu_ShowItemInfo", "Show item info", "", "39", Checkable},
    {"meu_List", "meu_Changecategory", "Change category", "", "9", Disabled},
    {"meu_List", "A12", "-", "", "", Plain},
    {"meu_List", "meu_Copyto", "Send to ...", "", "11", Disabled},
    {"meu_List", "meu_Moveto", "Move to folder...", "", "25", Disabled},
    {"meu_List", "A6", "-", "", "", Plain},
    {"meu_List", "meu_comment", "Comment...", "F4", "10", Plain},
    {"meu_List", "A7", "-", "", "", Plain},
    {"meu_List", "meu_openfile", "Open File", "", "27", Disabled},
    {"meu_List", "meu_destinationdirectory", "Open in Explore", "F6", "14", Disabled},
    {"meu_List", "A13", "-", "", "", Plain},
    {"meu_List", "meu_Properties", "Properties...  ", "Ctrl+R", "28", Disabled},
    {"", "meu_misc", "&Misc ", "", "23", Plain},
    {"meu_misc", "meu_language", "&Language", "", "20", Plain},
    {"meu_language", "meu_English", "English", "", "63", Plain},
    {"meu_language", "meu_Chinese_Traditional", "Chinese_Traditional", "", "64", Plain},
    {"meu_language", "meu_Chinese_Simplified", "Chinese_Simplified", "", "65", Plain},
    {"", "meu_help", "&Help", "", "17", Plain},
    {"meu_help", "meu_moretips", "&More tips", "", "24", Plain},
    {"meu_help", "A11", "-", "", "", Plain},
    {"meu_help", "meu_sendemailtoauthor", "&Send E-mail to Author...", "", "35", Plain},
    {"meu_help", "meu_reportingbugs", "Reporting Bugs...", "", "32", Plain},
    {"meu_help", "A9", "-", "", "", Plain},
    {"meu_help", "meu_about", "about...", "", "2", Plain},
};

// The nine menu entries flagged Disabled in the table, then toolbar buttons 6 to 9. An entry that
// joins or leaves the group needs its flags changed too: the flags give the starting state, this
// list the toggling.
const char* const itemCommands[] = {"meu_rename",     "meu_Definenameasfilename",
                                    "meu_Delete",     "meu_Changecategory",
                                    "meu_Copyto",     "meu_Moveto",
                                    "meu_openfile",   "meu_destinationdirectory",
                                    "meu_Properties", "Toolbar1_6",
                                    "Toolbar1_7",     "Toolbar1_8",
                                    "Toolbar1_9"};

// The object names of the menu bar's tree as a person walks it: each menu, then what it holds.
void walk(const QList<QAction*>& actions, QStringList& names)
{
    // Depth first: after meu_Importfiles come meu_Input_Dialog and meu_Imput_Clipboard, and only
    // then its sibling meu_renames. Hidden actions are listed too, since visibility is not asked
    // for here.
    for (QAction* action : actions) {
        names.append(action->objectName());
        if (QMenu* sub = action->menu())
            walk(sub->actions(), names);
    }
}

// What a person would read in the opened menu, from top to bottom. Hidden entries are left out,
// separators come back as a dash, and submenus are not entered.
QStringList visibleTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

} // namespace

class TestMainMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entry_data();
    void entry();
    void treeOrder();
    void menuBarAndFileMenu();
    void lookupsAndIcons();

    void toolbarButtons_data();
    void toolbarButtons();
    void toolbarClicks_data();
    void toolbarClicks();
    void itemCommandsToggleTogether();
    void shortcutsReachEnabledEntriesOnly();

private:
    std::unique_ptr<QMainWindow> m_window;
    // No test deletes this pointer; use it only while m_window is alive.
    MainMenus* m_menus = nullptr;
};

// Qt Test calls this before each data row as well, so a toolbarClicks row that enables the item
// commands leaves the next row unaffected.
void TestMainMenus::init()
{
    m_window = std::make_unique<QMainWindow>();
    m_window->setObjectName(QStringLiteral("MainForm"));
    m_menus = new MainMenus(m_window.get());
    // A toolbar too narrow for its buttons moves the last ones into an extension popup, where
    // toolbarClicks could not hit them.
    m_window->resize(900, 600);
}

// Runs after a failed test as well. The pointer is cleared along with the window, so it does not
// dangle until the next init.
void TestMainMenus::cleanup()
{
    m_window.reset();
    m_menus = nullptr;
}

void TestMainMenus::entry_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("flags");
    for (const EntryRow& row : entryRows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.parent) << QString::fromLatin1(row.caption)
                                << QString::fromLatin1(row.shortcut) << QString::fromLatin1(row.tag)
                                << row.flags;
    }
}

void TestMainMenus::entry()
{
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, tag);
    QFETCH(int, flags);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    QAction* entry = m_menus->action(name);
    // A failed QVERIFY returns from the function, so the lines below may use the pointer.
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->objectName(), name);

    const bool separator = caption == QLatin1String("-");
    QCOMPARE(entry->isSeparator(), separator);
    // The dash is only the table's mark for a separator, so it is not compared with the action's
    // text.
    if (!separator)
        QCOMPARE(entry->text(), caption);
    // PortableText is spelled the same on all platforms, unlike the native form. An empty sequence
    // gives an empty string, which matches the rows without a shortcut.
    QCOMPARE(entry->shortcut().toString(QKeySequence::PortableText), shortcut);
    // Entries without a key take no part in translation, so they must not carry even an empty tag.
    QCOMPARE(entry->property("tag").isValid(), !tag.isEmpty());
    if (!tag.isEmpty()) {
        // toString alone would accept the number 16 as well as the text "16", so the stored type
        // is checked first.
        QCOMPARE(entry->property("tag").metaType(), QMetaType::fromType<QString>());
        QCOMPARE(entry->property("tag").toString(), tag);
    }
    // With flags 1, meu_saveas must be invisible here and disabled below; with flags 2, meu_Delete
    // must be visible but disabled.
    QCOMPARE(entry->isVisible(), !(flags & Hidden));
    // A hidden action is disabled as well, which keeps its shortcut from running a command.
    QCOMPARE(entry->isEnabled(), !(flags & (Disabled | Hidden)));
    QCOMPARE(entry->isCheckable(), bool(flags & Checkable));
    QVERIFY(!entry->isChecked());

    // The entry sits where the tree puts it: in its parent menu, or on the menu bar.
    const QList<QAction*> siblings =
        parent.isEmpty() ? m_window->menuBar()->actions() : m_menus->menu(parent)->actions();
    QVERIFY(siblings.contains(entry));

    QMenu* sub = entry->menu();
    // This holds for plain entries too: both sides are then null, so menu() must not answer for an
    // entry that opens nothing.
    QCOMPARE(m_menus->menu(name), sub);
    if (sub != nullptr) {
        QCOMPARE(sub->objectName(), name);
        QCOMPARE(sub->title(), caption);
    }
}

// Compares two sources with the table: the live menus walked from the menu bar, and the list from
// allEntries. An entry in the right menu but at the wrong place passes entry(), which only asks
// whether the parent contains it, and fails here.
void TestMainMenus::treeOrder()
{
    QStringList expected;
    for (const EntryRow& row : entryRows)
        expected.append(QString::fromLatin1(row.name));

    QStringList walked;
    walk(m_window->menuBar()->actions(), walked);
    QCOMPARE(walked, expected);

    QStringList listed;
    for (const QAction* entry : m_menus->allEntries())
        listed.append(entry->objectName());
    QCOMPARE(listed, expected);
}

void TestMainMenus::menuBarAndFileMenu()
{
    QStringList titles;
    for (const QAction* top : m_window->menuBar()->actions())
        titles.append(top->text());
    // The trailing spaces belong to the captions and are compared as well.
    QCOMPARE(titles,
             (QStringList{QStringLiteral("&File "), QStringLiteral("&Category "), QStringLiteral("&List "),
                          QStringLiteral("&Misc "), QStringLiteral("&Help")}));

    // Four of the menu's eleven entries are hidden: meu_NewDatabase, meu_saveas,
    // meu_ImportPreviousFiles and the separator A3. Seven remain, and with A3 gone no two
    // separators stand side by side.
    QCOMPARE(visibleTexts(m_menus->menu(QStringLiteral("meu_file"))),
             (QStringList{QStringLiteral("&Load Database"), QStringLiteral("&Save Database"),
                          QStringLiteral("-"), QStringLiteral("Export..."), QStringLiteral("Import..."),
                          QStringLiteral("-"), QStringLiteral("E&xit                    ")}));
}

void TestMainMenus::lookupsAndIcons()
{
    QCOMPARE(m_menus->action(QStringLiteral("meu_nothing")), nullptr);
    // meu_Delete is an entry but opens no submenu, so the menu lookup must give null for it.
    QCOMPARE(m_menus->menu(QStringLiteral("meu_Delete")), nullptr);
    QCOMPARE(m_menus->action(QStringLiteral("Toolbar1_5")), m_menus->toolbarButton(5));
    // Buttons count from 1 to 9; the numbers just outside must give null, not the nearest button.
    QCOMPARE(m_menus->toolbarButton(0), nullptr);
    QCOMPARE(m_menus->toolbarButton(10), nullptr);
    for (const QAction* entry : m_menus->allEntries())
        QVERIFY2(!entry->objectName().startsWith(QLatin1String("Toolbar1")),
                 "toolbar among the menu entries");

    // Icons arrive after the window has built the menus; a stray index must not land on another button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    m_menus->setToolbarIcon(8, QIcon(pixmap));
    // 5 is the separator and 12 lies past the last button. Both calls must be ignored, so the loop
    // finds an icon on button 8 alone.
    m_menus->setToolbarIcon(5, QIcon(pixmap));
    m_menus->setToolbarIcon(12, QIcon(pixmap));
    for (int index = 1; index <= 9; ++index)
        QCOMPARE(m_menus->toolbarButton(index)->icon().isNull(), index != 8);
}

void TestMainMenus::toolbarButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("1") << 1 << QStringLiteral("Add ") << true;
    QTest::newRow("2") << 2 << QStringLiteral("Rename") << true;
    QTest::newRow("3") << 3 << QStringLiteral("Delete") << true;
    QTest::newRow("4") << 4 << QStringLiteral("Find") << true;
    // The empty text is what tells toolbarButtons to expect a separator.
    QTest::newRow("5 separator") << 5 << QString() << true;
    QTest::newRow("6") << 6 << QStringLiteral("Open File") << false;
    QTest::newRow("7") << 7 << QStringLiteral("Destination Directory") << false;
    QTest::newRow("8") << 8 << QStringLiteral("Properties") << false;
    QTest::newRow("9") << 9 << QStringLiteral("Copy to") << false;
}

void TestMainMenus::toolbarButtons()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    QToolBar* bar = m_menus->toolbar();
    QCOMPARE(bar->objectName(), QStringLiteral("Toolbar1"));
    QVERIFY(!bar->isMovable());
    QCOMPARE(m_window->toolBarArea(bar), Qt::TopToolBarArea);
    // Must come before at() below, which needs an index within the list.
    QCOMPARE(bar->actions().size(), 9);

    // The list counts from 0 and the buttons from 1, so button 9 is at place 8.
    QAction* button = bar->actions().at(index - 1);
    QCOMPARE(m_menus->toolbarButton(index), button);
    QCOMPARE(button->objectName(), QStringLiteral("Toolbar1_%1").arg(index));
    QCOMPARE(button->property("buttonIndex"), QVariant(index));
    QCOMPARE(button->isSeparator(), text.isEmpty());
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->property("tag").isValid(), !text.isEmpty());
    if (text.isEmpty())
        return;
    QCOMPARE(button->property("tag").toString(), QString::number(50 + index));
    QCOMPARE(button->text(), text);
    // Padding stays in the text but not in the tooltip or the accessible name: "Add " becomes
    // "Add".
    QCOMPARE(button->toolTip(), text.trimmed());
    QWidget* widget = bar->widgetForAction(button);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->accessibleName(), text.trimmed());
}

void TestMainMenus::toolbarClicks_data()
{
    QTest::addColumn<int>("index");
    for (int index = 1; index <= 9; ++index)
        QTest::addRow("%d", index) << index;
}

void TestMainMenus::toolbarClicks()
{
    QFETCH(int, index);
    m_window->show();
    // show() can return before the window is on screen, and the simulated clicks are meant for a
    // button that is visible and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QSignalSpy clicked(m_menus, &MainMenus::toolbarButtonClicked);
    QAction* button = m_menus->toolbarButton(index);
    QWidget* widget = m_menus->toolbar()->widgetForAction(button);

    // A separator has no button to press, so it is triggered directly and must still report no
    // click.
    if (index == 5) {
        button->trigger();
        QCOMPARE(clicked.size(), 0);
        return;
    }

    // Buttons 6 to 9 start disabled: a click does nothing until the list enables the item commands.
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(clicked.size(), index < 5 ? 1 : 0);
    // Drops the click already counted for buttons 1 to 4, so that exactly one is expected below
    // whatever the button.
    clicked.clear();

    m_menus->setItemCommandsEnabled(true);
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), index);
}

void TestMainMenus::itemCommandsToggleTogether()
{
    QStringList group;
    for (const char* name : itemCommands)
        group.append(QString::fromLatin1(name));

    // Everything outside the group keeps the state it started with, hidden entries included.
    QHash<QString, bool> others;
    // Recorded before the first toggle; taken later, the expected values would come from the very
    // state under test.
    for (const QAction* entry : m_menus->allEntries()) {
        if (!group.contains(entry->objectName()))
            others.insert(entry->objectName(), entry->isEnabled());
    }
    // allEntries leaves out the toolbar, so its first five actions, which start enabled, are added
    // by hand.
    for (int index = 1; index <= 5; ++index)
        others.insert(QStringLiteral("Toolbar1_%1").arg(index), true);

    // The group starts disabled, so the first true is a real change, false has to undo it, and the
    // last true leaves the group enabled for the checks after the loop.
    for (const bool enabled : {true, false, true}) {
        m_menus->setItemCommandsEnabled(enabled);
        for (const QString& name : std::as_const(group))
            QVERIFY2(m_menus->action(name)->isEnabled() == enabled, qPrintable(name));
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            QVERIFY2(m_menus->action(it.key())->isEnabled() == it.value(), qPrintable(it.key()));
    }
    // Enabling the group must not reveal the hidden entries.
    QVERIFY(!m_menus->action(QStringLiteral("meu_NewDatabase"))->isVisible());
    QVERIFY(!m_menus->action(QStringLiteral("A3"))->isVisible());
}

void TestMainMenus::shortcutsReachEnabledEntriesOnly()
{
    m_window->show();
    m_window->activateWindow();
    // Window shortcuts work only in the active window. Without this wait the key presses could get
    // lost, and the checks that expect no trigger would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QSignalSpy load(m_menus->action(QStringLiteral("meu_LoadDatabase")), &QAction::triggered);
    QSignalSpy explore(m_menus->action(QStringLiteral("meu_destinationdirectory")), &QAction::triggered);
    QSignalSpy newDatabase(m_menus->action(QStringLiteral("meu_NewDatabase")), &QAction::triggered);

    QTest::keyClick(m_window.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(load.size(), 1);

    // F6 belongs to the focused list while "Open in Explore" is disabled.
    QTest::keyClick(m_window.get(), Qt::Key_F6);
    QCOMPARE(explore.size(), 0);
    // The same key is pressed before and after this call, so the enabled state is all that
    // differs.
    m_menus->setItemCommandsEnabled(true);
    QTest::keyClick(m_window.get(), Qt::Key_F6);
    QCOMPARE(explore.size(), 1);

    // A hidden entry has no command, so its shortcut is dead too.
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    // By now the item commands are enabled, so this also shows that enabling them did not wake the
    // hidden entry.
    QCOMPARE(newDatabase.size(), 0);
}

// Supplies main with an application object. The moc file is included below because the Q_OBJECT
// class is declared in a .cpp; without it the meta-object code would be missing at link time.
QTEST_MAIN(TestMainMenus)
#include "tst_MainMenus.moc"
