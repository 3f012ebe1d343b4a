// What a screen reader is told about the tool windows and the main window's unnamed controls, read through
// Qt's accessibility interfaces of the real windows (the ones the desktop's bridge hands on).
#include "MainWindowFixture.h"
#include "items/ItemListModel.h"
#include "startup/CatalogSession.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace quillnest;

class TestToolWindowAccessible : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    // The one shown window other than the main window.
    QWidget* openedToolWindow() const
    {
        QWidget* opened = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != m_app.window.get() && window->isVisible() && window->isWindow())
                opened = window;
        }
        return opened;
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        m_app.session->items().setItems(
            {{QStringLiteral("K1_"), QStringLiteral("1#K1_"), QStringLiteral("notes"),
              QStringLiteral("notes.txt"), QStringLiteral("/data/notes.txt"),
              QStringLiteral("2026-01-01 10:00:00"), QString()}},
            QStringLiteral("K1_"));
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void toolWindowsAreReadAsWindowsByTheirTitles_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("find in items") << QString::fromLatin1(kFindInItemsCommand);
        QTest::newRow("find in categories") << QString::fromLatin1(kFindInCategoriesCommand);
        QTest::newRow("comment") << QStringLiteral("meu_comment");
    }

    void toolWindowsAreReadAsWindowsByTheirTitles()
    {
        QFETCH(QString, command);
        // The comment window's title names the item it shows, so it changes after the window was built.
        m_app.window->list()->selectionModel()->setCurrentIndex(
            m_app.session->items().index(0, ItemListModel::AliasColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(m_app.window->runCommand(command));
        QWidget* window = openedToolWindow();
        QVERIFY(window != nullptr);
        QVERIFY(!window->windowTitle().isEmpty());

        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window);
        QVERIFY(read != nullptr);
        QCOMPARE(read->role(), QAccessible::Window);
        QCOMPARE(read->text(QAccessible::Name), window->windowTitle());
        QVERIFY(read->parent() != nullptr);
        QCOMPARE(read->parent()->role(), QAccessible::Application);
    }

    void theStartFocusAndTheToolbarCheckBoxHaveNames()
    {
        QWidget* focusHolder = m_app.window->focusHolder();
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(focusHolder);
        QVERIFY(field != nullptr);
        QVERIFY(!field->text(QAccessible::Name).trimmed().isEmpty());

        // Qt adds a checkable button of its own, for the buttons that do not fit.
        int checkBoxes = 0;
        for (QToolButton* button : m_app.window->menus().toolbar()->findChildren<QToolButton*>()) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
            QVERIFY(read != nullptr);
            if (read->role() != QAccessible::CheckBox)
                continue;
            ++checkBoxes;
            QVERIFY2(!read->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(button->objectName()));
        }
        QVERIFY(checkBoxes > 0);
    }
};

QTEST_MAIN(TestToolWindowAccessible)
#include "tst_ToolWindowAccessible.moc"
