/*
 * Clicks the buttons of a slot dialog and checks what each click leaves behind. Every test hands
 * the dialog a callback that takes a zero-based slot and returns an optional label. In a Save
 * dialog an empty optional keeps the dialog open with its labels, while a text relabels the button
 * and closes the dialog; a Load dialog closes even on an empty optional. A FakeBusy counts the
 * waits in the two save tests, and the others pass a null pointer.
 */
#include "FakeBusy.h"
#include "ui/slots/SlotDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace quillnest;

namespace {

// Indexed by slot, so the list needs an entry for every slot up to SlotDialog::kSlotCount. The
// empty third one is the slot the relabelling test saves to.
const QStringList kLabels{QStringLiteral("1. Null"), QStringLiteral(" 2. 2026-03-04 05:06:07"), QString(),
                          QStringLiteral("4. 旧的")};

} // namespace

class TestSlotDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheFourLabels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("save") << int(SlotDialog::Kind::Save);
        QTest::newRow("load") << int(SlotDialog::Kind::Load);
    }

    void showsTheFourLabels()
    {
        QFETCH(int, kind);
        SlotDialog dialog(
            SlotDialog::Kind(kind), kLabels, [](int) { return std::optional<QString>(); }, nullptr);
        QCOMPARE(dialog.windowTitle(),
                 kind == int(SlotDialog::Kind::Save) ? QStringLiteral("Save") : QStringLiteral("Load"));
        QVERIFY(dialog.isModal());
        for (int slot = 0; slot < SlotDialog::kSlotCount; ++slot)
            QCOMPARE(dialog.button(slot)->text(), kLabels.at(slot));
    }

    void aSaveThatHappenedRelabelsItsButtonAndCloses()
    {
        test::FakeBusy busy;
        QList<int> asked;
        bool enabledDuringTheSave = true;
        int waitDepthDuringTheSave = 0;
        // The callback is an argument of the dialog's own constructor, so it reaches the dialog
        // through this pointer, which must be set before the click.
        SlotDialog* dialogPointer = nullptr;
        SlotDialog dialog(
            SlotDialog::Kind::Save, kLabels,
            [&](int slot) {
                asked << slot;
                // Both states last only while the save runs, so they are recorded in here: the
                // wait depth is 1 now and 0 again once click() has returned.
                enabledDuringTheSave = dialogPointer->isEnabled();
                waitDepthDuringTheSave = busy.waitDepth();
                return std::optional<QString>(QStringLiteral(" 3. 2026-12-18 10:11:12"));
            },
            &busy);
        dialogPointer = &dialog;
        dialog.show();
        dialog.button(2)->click();
        QCOMPARE(asked, QList<int>{2});
        QVERIFY(!enabledDuringTheSave);
        QCOMPARE(waitDepthDuringTheSave, 1);
        QCOMPARE(busy.waitDepth(), 0);
        QCOMPARE(dialog.button(2)->text(), QStringLiteral(" 3. 2026-12-18 10:11:12"));
        QCOMPARE(dialog.button(1)->text(), kLabels.at(1));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.slotChosen());
        QVERIFY(!dialog.isVisible());
    }

    void aCancelledSaveKeepsTheDialogAndItsLabels()
    {
        test::FakeBusy busy;
        SlotDialog dialog(
            SlotDialog::Kind::Save, kLabels, [](int) { return std::optional<QString>(); }, &busy);
        dialog.show();
        dialog.button(0)->click();
        QVERIFY(dialog.isVisible());
        // Nothing was saved, so the dialog must be usable for another try.
        QVERIFY(dialog.isEnabled());
        QVERIFY(!dialog.slotChosen());
        for (int slot = 0; slot < SlotDialog::kSlotCount; ++slot)
            QCOMPARE(dialog.button(slot)->text(), kLabels.at(slot));
        QCOMPARE(busy.waitDepth(), 0);
    }

    void aLoadAlwaysCloses()
    {
        QList<int> loaded;
        SlotDialog dialog(
            SlotDialog::Kind::Load, kLabels,
            [&](int slot) {
                loaded << slot;
                return std::optional<QString>();
            },
            nullptr);
        dialog.show();
        dialog.button(3)->click();
        QCOMPARE(loaded, QList<int>{3});
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.slotChosen());
        // Loading keeps the slot's label.
        QCOMPARE(dialog.button(3)->text(), kLabels.at(3));
    }

    void theFocusedSlotIsLarger()
    {
        SlotDialog dialog(
            SlotDialog::Kind::Load, kLabels, [](int) { return std::optional<QString>(); }, nullptr);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Moving from slot 1 to slot 3 also proves that the size goes back: in the second round
        // slot 1 must be 10 again while slot 3 is 12.
        for (int focused : {1, 3}) {
            dialog.button(focused)->setFocus();
            QTRY_VERIFY(dialog.button(focused)->hasFocus());
            for (int slot = 0; slot < SlotDialog::kSlotCount; ++slot)
                QCOMPARE(dialog.button(slot)->font().pointSize(), slot == focused ? 12 : 10);
        }
    }
};

QTEST_MAIN(TestSlotDialog)
#include "tst_SlotDialog.moc"
