// A catalog made through the main window as a person makes it, saved into a slot, and found again after the
// program was closed and started anew.
#include "CategoryNaming.h"
#include "FakePlatform.h"
#include "TestPaths.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/slots/SlotDialog.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace quillnest;

namespace {

// One run of the program on one data folder: start-up, the live state and the main window.
struct Run
{
    test::FakePlatform fakes;
    AppContext context;
    std::unique_ptr<Startup> startup;
    CatalogSession session;
    std::unique_ptr<MainForm> window;

    bool start()
    {
        context.platform = fakes.platform();
        context.ProgramFolder = test::programFolder() + QDir::separator();
        startup = std::make_unique<Startup>(context);
        if (startup->run() != Startup::Outcome::ShowMainWindow)
            return false;
        session.setConnString(DataFiles::workingCatalog(context.DataPath));
        window = std::make_unique<MainForm>(context, session);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

// Clicks a slot's button of the dialog the command is about to open.
void clickSlotWhenShown(int slot)
{
    QTimer::singleShot(0, [slot] {
        auto* dialog = qobject_cast<SlotDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->button(slot)->click();
    });
}

} // namespace

class TestCatalogRoundTrip : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

    // Runs an add command and types the new category's name into the editor it opens.
    static QModelIndex addAndName(Run& run, const char* command, const QString& name)
    {
        const int before = run.session.tree().nodeCount();
        run.fakes.random.expect({0.1 * before + 0.01, 0.05 * before + 0.02});
        return test::addAndName(*run.window, command, name);
    }

    static void select(Run& run, const QModelIndex& node)
    {
        run.window->tree()->setCurrentIndex(node);
        run.window->categoryInteraction().nodeClicked(node);
    }

private slots:
    void aCatalogSurvivesTheNextStart()
    {
        qputenv("APPDATA", m_root.path().toUtf8());
        QList<TreeRow> saved;
        {
            Run first;
            QVERIFY(first.start());
            first.fakes.clock.set(QDateTime(QDate(2026, 12, 18), QTime(9, 8, 7)));
            CategoryTreeModel& tree = first.session.tree();

            // The first category comes without a selection; the others take their places beside it.
            const QModelIndex music = addAndName(first, "meu_AddLastSibling", QStringLiteral("  Music  "));
            QVERIFY(music.isValid());
            QCOMPARE(tree.textOf(music), QStringLiteral("  Music  "));
            select(first, music);
            QVERIFY(addAndName(first, "meu_AddFirstSibling", QStringLiteral("Books")).isValid());
            select(first, tree.indexOfKey(tree.keyOf(music)));
            QVERIFY(addAndName(first, "meu_AddNextSibling", QStringLiteral("Photos \"2026\"")).isValid());
            select(first, tree.indexOfKey(tree.keyOf(music)));
            QVERIFY(addAndName(first, "meu_AddPreviousSibling", QStringLiteral("Films\\old")).isValid());
            select(first, tree.indexOfKey(tree.keyOf(music)));
            QVERIFY(addAndName(first, "meu_AddChild", QStringLiteral("现场")).isValid());
            QVERIFY(addAndName(first, "meu_AddChild", QStringLiteral("Encores")).isValid());
            select(first, tree.indexOfKey(tree.keyOf(music)));
            QVERIFY(addAndName(first, "meu_AddLastSibling", QStringLiteral("Scratch")).isValid());
            // A name of blanks only is refused: the node keeps the name it had.
            select(first, tree.indexOfKey(tree.keyOf(music)));
            QVERIFY(first.window->runCommand(QStringLiteral("startCategoryRename")));
            QLineEdit* editor = test::openNameEditor(*first.window);
            QVERIFY(editor);
            editor->setText(QStringLiteral("   "));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(tree.textOf(tree.indexOfKey(tree.keyOf(music))), QStringLiteral("  Music  "));

            // Books moves under Photos by dragging; Scratch goes with a delete.
            const QString books = tree.keyOf(tree.index(0, 0));
            QCOMPARE(tree.textOf(tree.index(0, 0)), QStringLiteral("Books"));
            QVERIFY(first.window->categoryInteraction().dropCategory(
                books, tree.indexOfKey(tree.keyOf(tree.index(3, 0)))));
            const QModelIndex scratch = tree.index(tree.rowCount() - 1, 0);
            QCOMPARE(tree.textOf(scratch), QStringLiteral("Scratch"));
            select(first, scratch);
            first.fakes.messageBox.expect(MessageBox::Yes);
            QVERIFY(first.window->runCommand(QStringLiteral("meu_Remove")));
            QCOMPARE(tree.nodeCount(), 6);
            QVERIFY(!first.session.DataSaved());

            saved = tree.rowsDepthFirst();
            first.fakes.messageBox.expect(MessageBox::Ok);
            clickSlotWhenShown(2);
            QVERIFY(first.window->runCommand(QStringLiteral("meu_SaveDatabase")));
            QVERIFY(first.session.DataSaved());
            // Saved: the close asks nothing.
            QVERIFY(first.window->close());
        }
        QCOMPARE(saved.size(), 6);

        Run second;
        QVERIFY(second.start());
        QVERIFY(second.session.tree().isEmpty());
        QString label;
        QTimer::singleShot(0, [&label] {
            auto* dialog = qobject_cast<SlotDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            label = dialog->button(2)->text();
            dialog->button(2)->click();
        });
        QVERIFY(second.window->runCommand(QStringLiteral("meu_LoadDatabase")));
        QCOMPARE(label, QStringLiteral(" 3. 2026-12-18 09:08:07"));

        // The same tree in the same order with the same keys; names come back trimmed.
        const QList<TreeRow> loaded = second.session.tree().rowsDepthFirst();
        QCOMPARE(loaded.size(), saved.size());
        for (qsizetype row = 0; row < saved.size(); ++row) {
            QCOMPARE(loaded.at(row).parent, saved.at(row).parent);
            QCOMPARE(loaded.at(row).key, saved.at(row).key);
            QCOMPARE(loaded.at(row).text, saved.at(row).text.trimmed());
        }
        QCOMPARE(loaded.at(0).text, QStringLiteral("Films\\old"));
        QVERIFY(std::any_of(loaded.cbegin(), loaded.cend(),
                            [](const TreeRow& row) { return row.text == QStringLiteral("现场"); }));
        QCOMPARE(second.session.panels().text(StatusPanels::CategoryKey), QString());
        second.session.setDataSaved(true);
    }
};

QTEST_MAIN(TestCatalogRoundTrip)
#include "tst_CatalogRoundTrip.moc"
