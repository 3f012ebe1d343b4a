// The Language menu on the real main window with the installed language files: the texts the window builds
// itself (toolbar, status bar, the language entries, the clipboard dialog's header) follow the language too.
#include "MainWindowFixture.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/StatusPanels.h"
#include "ui/items/InputDialog.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace quillnest;
using namespace Qt::StringLiterals;

// The one test runs once per language. It first switches to another language, fills the status
// panels there, then triggers the entry under test and compares the texts with the row's columns.
// That order matters: it makes each row a real change of language and shows that words already on
// screen are translated again, not just those written later. The fixture owns the window, which
// init() shows anew for each row.
class TestLanguageMenuCommands : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    // A missing entry gives a marker text instead of a null dereference, so the comparison fails
    // with the entry's name in its message.
    QString entryText(const char* name) const
    {
        QAction* entry = m_app.window->menus().action(QLatin1String(name));
        return entry ? entry->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    // Collects all labels below the status bar, whatever their order; the test only asks whether a
    // text is among them.
    QStringList statusBarTexts() const
    {
        QStringList texts;
        for (QLabel* panel : m_app.window->statusBar()->findChildren<QLabel*>())
            texts << panel->text();
        return texts;
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
    }

    void cleanup() { m_app.finish(); }

    void theWindowsOwnTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("entry");
        // The English text ends in a space, which the button keeps while its tooltip and
        // accessible name drop it.
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("copyTo");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("objects");
        // The order is English, Traditional, Simplified, the same in which the test reads the
        // entries.
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("nameHeader");

        // Chosen after a Chinese variant, so English has to put its own texts back.
        QTest::newRow("English") << "meu_English"
                                 << "Add "
                                 << "Copy to"
                                 << "Category : A"
                                 << "3 Objects"
                                 << QStringList{u"English"_s, u"Chinese_Traditional"_s,
                                                u"Chinese_Simplified"_s}
                                 << "Name";
        QTest::newRow("Chinese_Simplified")
            << "meu_Chinese_Simplified" << u"添加"_s << u"复制到"_s << u"类别：A"_s << u"3 个条目"_s
            << QStringList{u"英语"_s, u"繁体中文"_s, u"简体中文"_s} << u"名称"_s;
        QTest::newRow("Chinese_Traditional")
            << "meu_Chinese_Traditional" << u"新增"_s << u"複製到"_s << u"類別：A"_s << u"3 個項目"_s
            << QStringList{u"英語"_s, u"繁體中文"_s, u"簡體中文"_s} << u"名稱"_s;
    }

    void theWindowsOwnTextsFollowTheLanguage()
    {
        QFETCH(QString, entry);
        // Simplified starts from Traditional; English and Traditional start from Simplified. The
        // starting language thus always differs from the one under test.
        const QString other = entry == QLatin1String("meu_Chinese_Simplified")
                                  ? QStringLiteral("meu_Chinese_Traditional")
                                  : QStringLiteral("meu_Chinese_Simplified");
        StatusPanels& panels = m_app.session->panels();
        m_app.window->menus().action(other)->trigger();
        // Shown before the switch: the words already on the panels change with it.
        panels.setText(StatusPanels::CategoryPath, panels.categoryText(QStringLiteral("A")));
        // Both panels now hold text in the other language. In the English row the category reads
        // "类别：A" here and has to become "Category : A" after the next trigger.
        panels.setText(StatusPanels::ObjectCount, panels.objectCountText(3));
        m_app.window->menus().action(entry)->trigger();

        QFETCH(QString, add);
        QAction* addButton = m_app.window->menus().toolbarButton(1);
        QCOMPARE(addButton->text(), add);
        QCOMPARE(addButton->toolTip(), add.trimmed());
        // The accessible name belongs to the tool button the toolbar made for the action, not to
        // the action, so it is read from that widget.
        QCOMPARE(m_app.window->menus().toolbar()->widgetForAction(addButton)->accessibleName(),
                 add.trimmed());
        QTEST(m_app.window->menus().toolbarButton(9)->text(), "copyTo");

        QTEST(panels.text(StatusPanels::CategoryPath), "category");
        QTEST(panels.text(StatusPanels::ObjectCount), "objects");
        QFETCH(QString, category);
        QFETCH(QString, objects);
        // The panel object's text was compared above; this checks that the labels on the real
        // status bar show the same.
        QVERIFY(statusBarTexts().contains(category));
        QVERIFY(statusBarTexts().contains(objects));
        // What the commands write later is in the language too.
        QTEST(panels.categoryText(QStringLiteral("A")), "category");
        QTEST(panels.objectCountText(3), "objects");

        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QTEST((QStringList{entryText("meu_English"), entryText("meu_Chinese_Traditional"),
                           entryText("meu_Chinese_Simplified")}),
              "languages");

        // Built only after the switch, so its header shows the language in force when the dialog
        // is made. It is a local with the window as parent and is destroyed first, at the end of
        // the test.
        InputDialog dialog(*m_app.context, *m_app.session, m_app.window.get());
        QTEST(dialog.list()->headerItem()->text(0), "nameHeader");
    }
};

QTEST_MAIN(TestLanguageMenuCommands)
#include "tst_LanguageMenuCommands.moc"
