// Load Database replaces the working catalog: over unsaved categories it asks first, as the exit does.
#include "MainWindowFixture.h"
#include "platform/MessageBox.h"
#include "startup/DataFiles.h"
#include "tree/CategoryTreeModel.h"
#include "ui/slots/SlotDialog.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace quillnest;

namespace {

const QString kQuestion =
    QStringLiteral("The Database will be replaced by the one you load, Save Changes ? ");

// Answers the slot dialogs the command opens, one step per dialog, and records which kinds were shown. A
// step's slot is the button it clicks; -1 closes the dialog without a choice.
class SlotDialogScript : public QObject
{
public:
    struct Step
    {
        SlotDialog::Kind kind;
        int slot;
    };

    explicit SlotDialogScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        // Polled, so the next dialog is answered whenever its own event loop runs.
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start(0);
    }

    QString shown() const { return m_shown.join(u' '); }
    bool unexpected() const { return m_unexpected; }

private:
    void answer()
    {
        auto* dialog = qobject_cast<SlotDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_last)
            return;
        m_last = dialog;
        m_shown << (dialog->kind() == SlotDialog::Kind::Save ? QStringLiteral("save")
                                                             : QStringLiteral("load"));
        if (m_steps.isEmpty() || m_steps.first().kind != dialog->kind()) {
            m_unexpected = true;
            dialog->reject();
            return;
        }
        const Step step = m_steps.takeFirst();
        if (step.slot < 0)
            dialog->reject();
        else
            dialog->button(step.slot)->click();
    }

    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<SlotDialog> m_last;
    QStringList m_shown;
    bool m_unexpected = false;
};

} // namespace

class TestLoadQuestion : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

private slots:
    void init() { QVERIFY(m_app.start()); }
    void cleanup() { m_app.finish(); }

    void theLoadAsksOnlyOverUnsavedCategories_data()
    {
        QTest::addColumn<bool>("withCategory");
        QTest::addColumn<bool>("saved");
        // 0: no question; otherwise the answer.
        QTest::addColumn<int>("answer");
        // Which slot the Save dialog gets: -1 closes it unsaved.
        QTest::addColumn<int>("saveSlot");
        QTest::addColumn<QString>("dialogs");
        // The category is still shown after the command: nothing was loaded, or its own save came back.
        QTest::addColumn<bool>("categoryShown");
        QTest::addColumn<bool>("savedAfter");

        QTest::newRow("saved: straight to the load") << true << true << 0 << 0 << "load" << false << true;
        QTest::newRow("nothing to lose: straight to the load")
            << false << false << 0 << 0 << "load" << false << false;
        QTest::newRow("no: loads without saving")
            << true << false << int(MessageBox::No) << 0 << "load" << false << false;
        QTest::newRow("cancel: nothing opens")
            << true << false << int(MessageBox::Cancel) << 0 << "" << true << false;
        QTest::newRow("yes: saves, then loads")
            << true << false << int(MessageBox::Yes) << 1 << "save load" << true << true;
        QTest::newRow("yes, save dialog closed: no load")
            << true << false << int(MessageBox::Yes) << -1 << "save" << true << false;
    }

    void theLoadAsksOnlyOverUnsavedCategories()
    {
        QFETCH(bool, withCategory);
        QFETCH(bool, saved);
        QFETCH(int, answer);
        QFETCH(int, saveSlot);
        QFETCH(QString, dialogs);
        QFETCH(bool, categoryShown);
        QFETCH(bool, savedAfter);
        CategoryTreeModel& tree = m_app.session->tree();
        if (withCategory)
            QVERIFY(tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("K1_"),
                                    QStringLiteral("Music"))
                        .isValid());
        m_app.session->setDataSaved(saved);
        QVERIFY(m_app.showWindow());

        test::FakeMessageBox& boxes = m_app.fakes->messageBox;
        if (answer != 0)
            boxes.expect(answer);
        QList<SlotDialogScript::Step> steps;
        if (answer == MessageBox::Yes) {
            steps.append({SlotDialog::Kind::Save, saveSlot});
            // The save's own "All records ... will be Replaced" confirmation.
            if (saveSlot >= 0)
                boxes.expect(MessageBox::Ok);
        }
        // The slot the load takes is the one just saved, or one never saved (an empty catalog).
        steps.append({SlotDialog::Kind::Load, saveSlot >= 0 ? saveSlot : 3});
        SlotDialogScript script(steps);
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_LoadDatabase")));

        QCOMPARE(script.shown(), dialogs);
        QVERIFY(!script.unexpected());
        QCOMPARE(boxes.shown().isEmpty() ? QString() : boxes.shown().first().text,
                 answer != 0 ? kQuestion : QString());
        if (answer != 0)
            QCOMPARE(boxes.shown().first().style, MessageBox::YesNoCancel | MessageBox::Question);
        QCOMPARE(tree.containsKey(QStringLiteral("K1_")), categoryShown);
        QCOMPARE(m_app.session->DataSaved(), savedAfter);
    }
};

QTEST_MAIN(TestLoadQuestion)
#include "tst_LoadQuestion.moc"
