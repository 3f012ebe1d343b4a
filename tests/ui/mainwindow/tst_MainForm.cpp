/*
 * Builds the main window on a started fixture, works it through menus, buttons, focus, tray and
 * close, and reads the results from widgets, the settings file and the session. Settings are
 * written first and the window built after, since it takes them up as it is built. The session's
 * saved flag decides whether a close asks to save, and the answer to a box is queued before the
 * action that opens it. Commands and the Save dialog can be replaced by callbacks, which lets a
 * test see the routing without running the real work.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/ItemListModel.h"
#include "settings/IniFile.h"
#include "settings/SettingsDefaults.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"
#include "ui/slots/SlotDialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace quillnest;

namespace {

const QString kUserInfo = SettingsDefaults::firstRunSection();

} // namespace

// init and cleanup also run around each row of a data-driven test, so a row gets a newly started
// fixture. The windows are locals of the tests and are gone before cleanup finishes the fixture.
class TestMainForm : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    // Writes straight to the file, so it has to be called before the window that should read the
    // value is built. A failed write is reported but does not stop the calling test, since QVERIFY
    // returns from this helper alone.
    void setSetting(const QString& key, const QString& value)
    {
        QVERIFY(IniFile::writeIniValue(kUserInfo, key, value, m_app.context->SettingsFile).ok());
    }
    // Returns the value without the space that may follow the equals sign: a file line
    // "DefineName_Length= 1440" reads as "1440".
    QString setting(const QString& key) const
    {
        return IniFile::GetIniValue(kUserInfo, key, m_app.context->SettingsFile);
    }
    QAction* entry(MainForm& window, const char* name)
    {
        return window.menus().action(QString::fromLatin1(name));
    }

private slots:
    void init() { QVERIFY(m_app.start()); }

    void cleanup() { m_app.finish(); }

    void opensWithTitlePanelsAndDisabledItemButtons()
    {
        MainForm window(*m_app.context, *m_app.session);
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillnest Pro"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusBar1_Panel1"))->text(),
                 QStringLiteral("Category :"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusBar1_Panel2"))->text(), QString());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusBar1_Panel3"))->text(),
                 QStringLiteral("0 Objects"));
        QCOMPARE(window.list()->model()->columnCount(), 6);
        QCOMPARE(window.list()->model()->headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(window.list()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Alias"));
        // Position 5 has no button to test. Those before kToolbarSeparator work on a pane and
        // start enabled; those after it need an item, and none is selected yet.
        for (int index = 1; index <= 9; ++index) {
            if (index == 5)
                continue;
            QCOMPARE(window.menus().toolbarButton(index)->isEnabled(), index < kToolbarSeparator);
        }
        QVERIFY(!window.windowIcon().isNull());

        // A screen reader hears the panels' shown texts.
        for (const char* name : {"StatusBar1_Panel1", "StatusBar1_Panel3"}) {
            QLabel* panel = window.findChild<QLabel*>(QLatin1String(name));
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(panel);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), panel->text());
            QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
        }

        // The status panels are shared state: the window shows what the commands write.
        m_app.session->panels().setText(StatusPanels::ObjectCount,
                                        m_app.session->panels().objectCountText(3));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("StatusBar1_Panel3"))->text(),
                 QStringLiteral("3 Objects"));
    }

    void columnWidthsAndCheckMarksComeFromTheSettings_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("twips");
        QTest::addColumn<QString>("showItemInfo");
        QTest::addColumn<bool>("checked");
        // 1874.835 rounds to 1875. The check mark takes the exact text True; true, TRUE, yes and
        // an empty value leave it off.
        QTest::newRow("defaults") << QStringLiteral("1874.835") << 1875 << QStringLiteral("False") << false;
        QTest::newRow("leading space")
            << QStringLiteral(" 1874.835") << 1875 << QStringLiteral("True") << true;
        // Text that does not begin with a number counts as 0, and 0 is accepted as a width, unlike
        // the negative and huge values below, which fall back to 1875.
        QTest::newRow("not a number") << QStringLiteral("wide") << 0 << QStringLiteral("true") << false;
        // The leading number is used and the rest ignored, so 2880px gives 2880.
        QTest::newRow("number then text")
            << QStringLiteral("2880px") << 2880 << QStringLiteral("TRUE") << false;
        QTest::newRow("negative keeps the design width")
            << QStringLiteral("-300") << 1875 << QString() << false;
        QTest::newRow("huge keeps the design width")
            << QStringLiteral("99999999") << 1875 << QStringLiteral("yes") << false;
    }

    void columnWidthsAndCheckMarksComeFromTheSettings()
    {
        QFETCH(QString, width);
        QFETCH(int, twips);
        QFETCH(QString, showItemInfo);
        QFETCH(bool, checked);
        setSetting(QStringLiteral("DefineName_Length"), width);
        setSetting(QStringLiteral("ShowItemInfo"), showItemInfo);
        // The same in every row, so this mark has to come from its own key and not from
        // ShowItemInfo.
        setSetting(QStringLiteral("Drag&Drop"), QStringLiteral("True"));
        MainForm window(*m_app.context, *m_app.session);
        // At 96 dpi a pixel is 15 twips, so 1875 twips make a column of 125 pixels.
        QCOMPARE(window.list()->columnWidth(1), int(std::lround(twips * window.twipsToPixels())));
        QCOMPARE(entry(window, "meu_ShowItemInfo")->isChecked(), checked);
        QCOMPARE(window.showItemInfoOn(), checked);
        QVERIFY(entry(window, kDragAndDropEntry)->isChecked());
    }

    void closingWritesTheSettingsAndAsksToSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("cancel keeps the window") << int(MessageBox::Cancel) << true;
        QTest::newRow("no closes") << int(MessageBox::No) << false;
        QTest::newRow("yes closes") << int(MessageBox::Yes) << false;
    }

    void closingWritesTheSettingsAndAsksToSave()
    {
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        // 1440 twips are one inch, a whole number of pixels such as 96 at 96 dpi, so the width
        // comes back as exactly 1440 when it is written.
        window.list()->setColumnWidth(1, int(std::lround(1440 * window.twipsToPixels())));
        entry(window, "meu_ShowItemInfo")->setChecked(true);
        bool saveDialogOpened = false;
        // Returning true means that the save was done, which lets the close go on.
        window.setSaveDialog([&] {
            saveDialogOpened = true;
            return true;
        });

        m_app.fakes->messageBox.expect(answer);
        QCOMPARE(window.close(), !staysOpen);
        QCOMPARE(window.isVisible(), staysOpen);
        QCOMPARE(saveDialogOpened, answer == MessageBox::Yes);
        QCOMPARE(m_app.fakes->messageBox.last().text,
                 QStringLiteral("Program will be exit, Save Changes ? "));
        QCOMPARE(m_app.fakes->messageBox.last().style, 35);
        QCOMPARE(m_app.fakes->messageBox.last().title, QStringLiteral("Quillnest"));

        // Written on every attempt, in the settings file's forms.
        QCOMPARE(setting(QStringLiteral("DefineName_Length")), QStringLiteral("1440"));
        // The raw text is read too because setting hides the difference in form: widths have a
        // space after the equals sign, check marks do not.
        const QString raw = QString::fromUtf8(test::readBytes(m_app.context->SettingsFile));
        QVERIFY2(raw.contains(QStringLiteral("DefineName_Length= 1440")), qPrintable(raw));
        QVERIFY(raw.contains(QStringLiteral("ShowItemInfo=True")));
        QVERIFY(raw.contains(QStringLiteral("Drag&Drop=False")));
        for (const char* key : {"FileName_Length", "LocalFile_Length", "InsertTime_Length", "Comment_Length"})
            QVERIFY2(raw.contains(QString::fromLatin1(key) + QStringLiteral("= ")), key);
    }

    // The Save dialog keeps the list's state with a slot's click, also when the user then cancels the save.
    void aCancelledSaveStillKeepsTheListState()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        window.list()->setColumnWidth(1, int(std::lround(1440 * window.twipsToPixels())));
        entry(window, "meu_ShowItemInfo")->setChecked(true);
        m_app.fakes->messageBox.expect(MessageBox::Cancel);
        // runCommand does not return while the dialog is open. The timer is therefore set first
        // and fires in the dialog's own event loop, where the dialog is the active modal widget.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<SlotDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->button(1)->click();
            // A cancelled save leaves the dialog open.
            dialog->reject();
        });
        QVERIFY(window.runCommand(QStringLiteral("meu_SaveDatabase")));
        QCOMPARE(m_app.fakes->messageBox.last().text,
                 QStringLiteral("All records in your Database will be Replaced, Are you sure?"));
        QCOMPARE(setting(QStringLiteral("DefineName_Length")), QStringLiteral("1440"));
        QCOMPARE(setting(QStringLiteral("ShowItemInfo")), QStringLiteral("True"));
        QVERIFY(!m_app.session->DataSaved());
        m_app.session->setDataSaved(true);
    }

    void aSaveDialogClosedWithoutASaveKeepsTheWindow()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        int opened = 0;
        // false stands for a dialog left without a save. The Yes given to the question is then not
        // enough to close the window.
        window.setSaveDialog([&] {
            ++opened;
            return false;
        });
        m_app.fakes->messageBox.expect(MessageBox::Yes);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(opened, 1);
        m_app.session->setDataSaved(true);
    }

    void closingAfterASaveAsksNothing()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        m_app.session->setDataSaved(true);
        QVERIFY(window.close());
        QVERIFY(m_app.fakes->messageBox.shown().isEmpty());
    }

    void toolbarFollowsTheFocusedPane_data()
    {
        // onTree and onList name the command that the button should run while that pane has the
        // focus. Buttons 1 to 4 change with the pane; 6 to 9 run the same command from both.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("onTree");
        QTest::addColumn<QString>("onList");
        QTest::newRow("1 add") << 1 << QStringLiteral("meu_AddChild") << QStringLiteral("meu_Input_Dialog");
        QTest::newRow("2 rename") << 2 << QStringLiteral("startCategoryRename")
                                  << QStringLiteral("meu_rename");
        QTest::newRow("3 delete") << 3 << QStringLiteral("meu_Remove") << QStringLiteral("meu_Delete");
        QTest::newRow("4 find") << 4 << QStringLiteral("findInCategories") << QStringLiteral("findInItems");
        QTest::newRow("6 open") << 6 << QStringLiteral("meu_openfile") << QStringLiteral("meu_openfile");
        QTest::newRow("7 reveal") << 7 << QStringLiteral("meu_destinationdirectory")
                                  << QStringLiteral("meu_destinationdirectory");
        QTest::newRow("8 properties")
            << 8 << QStringLiteral("meu_Properties") << QStringLiteral("meu_Properties");
        QTest::newRow("9 copy") << 9 << QStringLiteral("meu_Copyto") << QStringLiteral("meu_Copyto");
    }

    void toolbarFollowsTheFocusedPane()
    {
        QFETCH(int, button);
        QFETCH(QString, onTree);
        QFETCH(QString, onList);
        MainForm window(*m_app.context, *m_app.session);
        // Filled in the order of the runs. For button 1 it should end as meu_AddChild, then
        // meu_Input_Dialog; a command run twice or a wrong one makes the compare below fail.
        QStringList ran;
        // Every command a button could run records its name, so a button routed to the wrong one shows.
        for (const QString& name :
             {onTree, onList, QStringLiteral("meu_AddChild"), QStringLiteral("meu_rename"),
              QStringLiteral("meu_Delete"), QStringLiteral("findInItems"), QStringLiteral("meu_openfile"),
              QStringLiteral("meu_Copyto"), QStringLiteral("startCategoryRename")})
            QVERIFY(window.setCommand(name, [&ran, name] { ran << name; }));
        window.menus().setItemCommandsEnabled(true);
        window.show();
        // Focus changes take effect in the active window, so the window has to be active before
        // setFocus is called.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Focus moves take the item buttons out of use while no row is selected; only the routing counts
        // here.
        window.tree()->setFocus();
        QTRY_VERIFY(!m_app.session->ListIsActive());
        // trigger does nothing on a disabled action, so without this buttons 6 to 9 would run no
        // command.
        window.menus().setItemCommandsEnabled(true);
        window.menus().toolbarButton(button)->trigger();
        window.list()->setFocus();
        QTRY_VERIFY(m_app.session->ListIsActive());
        window.menus().setItemCommandsEnabled(true);
        window.menus().toolbarButton(button)->trigger();
        QCOMPARE(ran, (QStringList{onTree, onList}));
        m_app.session->setDataSaved(true);
    }

    void onlyKnownCommandNamesAreTaken()
    {
        // Both rejected names are one letter off a real one: the entry is meu_exit with a small e,
        // and the command is findInItems.
        MainForm window(*m_app.context, *m_app.session);
        int ran = 0;
        // Has to stand before the call that warns; the test also fails if the expected warning
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, "No command is named meu_Exit");
        QVERIFY(!window.setCommand(QStringLiteral("meu_Exit"), [&ran] { ++ran; }));
        QTest::ignoreMessage(QtWarningMsg, "No command is named findInItem");
        QVERIFY(!window.runCommand(QStringLiteral("findInItem")));
        // A known entry without a command (the hidden "Save As", never offered) is taken and does nothing.
        QVERIFY(window.runCommand(QStringLiteral("meu_saveas")));
        QCOMPARE(ran, 0);
        // Every menu entry runs the command set under its own name.
        QStringList ran2;
        const QList<QAction*> entries = window.menus().allEntries();
        for (QAction* entry : entries) {
            if (entry->isSeparator() || entry->menu() || entry->isCheckable())
                continue;
            const QString name = entry->objectName();
            // The language entries act on the window itself, as the translation test shows; the
            // prefix meu_Chinese covers both Simplified and Traditional.
            if (name == QLatin1String("meu_exit") || name.startsWith(QLatin1String("meu_English")) ||
                name.startsWith(QLatin1String("meu_Chinese")))
                continue;
            QVERIFY2(window.setCommand(name, [&ran2, name] { ran2 << name; }), qPrintable(name));
            entry->setEnabled(true);
            entry->trigger();
            // value gives an empty string when nothing has run, so a missing command shows as a
            // failed compare and not as an access out of range.
            QCOMPARE(ran2.value(ran2.size() - 1), name);
        }
        QVERIFY(ran2.size() > 20);
        m_app.session->setDataSaved(true);
    }

    // While a long command runs, other commands, tool windows and the close wait for its end.
    void aLongCommandHoldsTheOthersAndTheClose()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        // With the catalog saved the held close needs no answer and can finish by itself after the
        // hold.
        m_app.session->setDataSaved(true);
        int ran = 0;
        QVERIFY(window.setCommand(QStringLiteral("meu_about"), [&ran] { ++ran; }));
        QWidget toolWindow;
        window.registerToolWindow(AppContext::FindInItemsWindow, &toolWindow);
        {
            LongCommandHold hold(*m_app.session);
            // The name is known, so the call returns true although the command does not run. It is
            // dropped and not kept for later: ran is 1 after the second call, not 2.
            QVERIFY(window.runCommand(QStringLiteral("meu_about")));
            QCOMPARE(ran, 0);
            QVERIFY(!toolWindow.isEnabled());
            // Refused for now but remembered: the window goes away after the hold without a second
            // close.
            QVERIFY(!window.close());
            QVERIFY(window.isVisible());
        }
        QVERIFY(toolWindow.isEnabled());
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(window.runCommand(QStringLiteral("meu_about")));
        QCOMPARE(ran, 1);
        // toolWindow is declared after window and so destroyed before it; the registration must be
        // gone by then.
        window.registerToolWindow(AppContext::FindInItemsWindow, nullptr);
    }

    void theDragAndDropCheckMarkIsAChange()
    {
        MainForm window(*m_app.context, *m_app.session);
        m_app.session->setDataSaved(true);
        entry(window, kDragAndDropEntry)->trigger();
        QVERIFY(entry(window, kDragAndDropEntry)->isChecked());
        QVERIFY(!m_app.session->DataSaved());
        m_app.session->setDataSaved(true);
    }

    void renameButtonOnTheTreeMarksTheCatalogChanged()
    {
        MainForm window(*m_app.context, *m_app.session);
        m_app.session->setDataSaved(true);
        // No name is entered; pressing the button is enough to clear the saved flag.
        window.menus().toolbarButton(kRenameButton)->trigger();
        QVERIFY(!m_app.session->DataSaved());
    }

    void choosingALanguageTranslatesAtOnceAndIsKept_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("language");
        // The entry's name and the language's name differ. The second one picks the file,
        // Lang/Chinese_S.ini in this row, and is what the settings keep.
        QTest::newRow("simplified") << QStringLiteral("meu_Chinese_Simplified")
                                    << QStringLiteral("Chinese_S");
        QTest::newRow("traditional") << QStringLiteral("meu_Chinese_Traditional")
                                     << QStringLiteral("Chinese_T");
    }

    void choosingALanguageTranslatesAtOnceAndIsKept()
    {
        QFETCH(QString, entry);
        QFETCH(QString, language);
        const QString file =
            test::programFolder() + QStringLiteral("/Lang/") + language + QStringLiteral(".ini");
        // The expected texts are read from the language file, so a changed translation needs no
        // change here. Its keys are numbers: header 2 is list column 1, as the columns count from
        // 0.
        const QString fileMenu = IniFile::GetIniValue(QStringLiteral("MainForm"), QStringLiteral("16"), file);
        const QString aliasHeader =
            IniFile::GetIniValue(QStringLiteral("listview_header"), QStringLiteral("2"), file);
        QVERIFY(!fileMenu.isEmpty());
        {
            // This window ends with the block, before the startup is reset for the second one.
            MainForm window(*m_app.context, *m_app.session);
            QCOMPARE(window.menus().menu(QStringLiteral("meu_file"))->title(), QStringLiteral("&File "));
            window.menus().action(entry)->trigger();
            QCOMPARE(window.menus().menu(QStringLiteral("meu_file"))->title(), fileMenu);
            QCOMPARE(window.list()->model()->headerData(1, Qt::Horizontal).toString(), aliasHeader);
            QCOMPARE(window.windowTitle(), QStringLiteral("Quillnest Pro"));
            QCOMPARE(window.menus().action(QStringLiteral("meu_English"))->text(),
                     IniFile::GetIniValue(QStringLiteral("MainForm"), QStringLiteral("63"), file));
            QCOMPARE(setting(QStringLiteral("Language")), language);
            m_app.session->setDataSaved(true);
        }
        // The next start comes up in that language.
        m_app.startup.reset();
        QCOMPARE(m_app.context->CurrentLanguage, language);
        MainForm again(*m_app.context, *m_app.session);
        QCOMPARE(again.menus().menu(QStringLiteral("meu_file"))->title(), fileMenu);
        // Also a window that came up in another language goes back to the English title.
        again.menus().action(QStringLiteral("meu_English"))->trigger();
        QCOMPARE(again.menus().menu(QStringLiteral("meu_file"))->title(), QStringLiteral("&File "));
    }

    void minimisingHidesIntoTheTrayAndItsClickRestores()
    {
        MainForm window(*m_app.context, *m_app.session);
        auto* toolWindow = new QWidget(&window, Qt::Tool);
        window.registerToolWindow(AppContext::CommentWindow, toolWindow);
        m_app.context->ToolWindowOpen[AppContext::CommentWindow] = true;
        window.show();
        toolWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Maximised first, so that the checks after the tray click can tell a normal restore from
        // a return to the earlier state.
        window.showMaximized();
        window.showMinimized();
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(m_app.fakes->tray.isVisible());
        QCOMPARE(m_app.fakes->tray.toolTip(), QStringLiteral("Quillnest Pro"));
        QVERIFY(!toolWindow->isVisible());

        m_app.fakes->tray.click();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        // The normal state, not the maximised one the window had before.
        QVERIFY(!window.isMaximized());
        QVERIFY(!m_app.fakes->tray.isVisible());
        QVERIFY(toolWindow->isVisible());
        m_app.session->setDataSaved(true);
    }

    void withoutATrayTheWindowMinimisesAsUsual()
    {
        // Declared before window so that it outlives it; false makes a tray that is not available.
        test::FakeTray noTray(false);
        m_app.context->platform.tray = &noTray;
        MainForm window(*m_app.context, *m_app.session);
        auto* toolWindow = new QWidget(&window, Qt::Tool);
        window.registerToolWindow(AppContext::FindInItemsWindow, toolWindow);
        m_app.context->ToolWindowOpen[AppContext::FindInItemsWindow] = true;
        window.show();
        toolWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMinimized();
        // The window should stay visible, so there is no change to wait for; the pause gives a
        // wrong hide the time to happen. Qt reports a minimised window as visible.
        QTest::qWait(50);
        QVERIFY(window.isVisible());
        QVERIFY(!noTray.isVisible());
        // The tool windows go out of sight with the main window and come back with it.
        QVERIFY(!toolWindow->isVisible());
        window.showNormal();
        QTRY_VERIFY(toolWindow->isVisible());
        m_app.session->setDataSaved(true);
    }

    void splitterDropStaysInsideTheWindow()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const double factor = window.twipsToPixels();
        // Left of the window: the tree keeps its smallest width, 10 twips, and the bar is placed
        // 25 further right, at 35.
        window.dropSplitterAt(-400);
        QCOMPARE(window.splitterLeft(), 35.0);
        QCOMPARE(window.tree()->width(), int(std::lround(10 * factor)));
        const double clientWidth = window.centralWidget()->width() / factor;
        window.dropSplitterAt(clientWidth + 500);
        // The tree stops 100 twips short of the client width. For a client width of 11400 that is
        // 11300, and the bar lies at 11325; nearbyint rounds halves to even.
        QCOMPARE(window.splitterLeft(), std::nearbyint(clientWidth - 100) + 25);
        m_app.session->setDataSaved(true);
    }

    void everyToolbarButtonIsNamedForScreenReaders()
    {
        MainForm window(*m_app.context, *m_app.session);
        const QList<QToolButton*> buttons = window.menus().toolbar()->findChildren<QToolButton*>();
        int named = 0;
        for (QToolButton* button : buttons) {
            // A QToolBar also holds an extension button of its own, which has no default action.
            if (!button->defaultAction() || button->defaultAction()->isSeparator())
                continue;
            QVERIFY(!button->accessibleName().isEmpty());
            QCOMPARE(button->accessibleName(), button->defaultAction()->text().trimmed());
            ++named;
        }
        // Positions 1 to 9 without 5.
        QCOMPARE(named, 8);
        QVERIFY(!window.tree()->accessibleName().isEmpty());
        QVERIFY(!window.list()->accessibleName().isEmpty());
        m_app.session->setDataSaved(true);
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_MainForm.moc"
