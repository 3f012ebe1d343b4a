/*
 * Offers the slots as a column of buttons and hands the number of the clicked one, 0 to 3, to the
 * command given at construction. The command's answer decides in runSlot whether the dialog
 * closes, while the event filter on the buttons only keeps the focused one enlarged.
 */
#include "ui/slots/SlotDialog.h"

#include "platform/WaitCursor.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillnest {

namespace {

// The focused slot stands out by its size, so the keyboard's place is plain also without a focus frame.
constexpr int kFocusedPointSize = 12;
constexpr int kOtherPointSize = 10;

QFont slotFont(int pointSize)
{
    // Tahoma where the system has it; Qt's font matching falls back to a sans-serif face elsewhere.
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

} // namespace

SlotDialog::SlotDialog(Kind kind, const QStringList& labels, SlotCommand command, Busy* busy, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_command(std::move(command))
    , m_busy(busy)
{
    const bool save = kind == Kind::Save;
    setObjectName(save ? QStringLiteral("Save") : QStringLiteral("Load"));
    setWindowTitle(save ? QStringLiteral("Save") : QStringLiteral("Load"));
    setModal(true);
    setFont(slotFont(kOtherPointSize));

    auto* layout = new QVBoxLayout(this);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // A slot missing from the labels gets an empty caption, since value() accepts an index
        // past the end.
        auto* button = new QPushButton(labels.value(slot), this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(slot));
        button->setFont(slotFont(kOtherPointSize));
        button->setMinimumSize(280, 44);
        // Push buttons in a dialog are auto-default; turned off, no slot becomes the default
        // button for Enter.
        button->setAutoDefault(false);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, slot] { runSlot(slot); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
}

bool SlotDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* button = qobject_cast<QPushButton*>(watched))
            emphasise(button);
    }
    return QDialog::eventFilter(watched, event);
}

void SlotDialog::emphasise(QPushButton* focused)
{
    // Sets all the fonts each time, so the button that had the focus before shrinks back.
    for (QPushButton* button : std::as_const(m_buttons))
        button->setFont(slotFont(button == focused ? kFocusedPointSize : kOtherPointSize));
}

void SlotDialog::runSlot(int slot)
{
    std::optional<QString> label;
    {
        WaitCursor wait(m_busy);
        // A click handled while the command runs cannot start another slot.
        setEnabled(false);
        label = m_command(slot);
        setEnabled(true);
    }
    if (m_kind == Kind::Save && !label)
        return;
    if (m_kind == Kind::Save)
        m_buttons.at(slot)->setText(*label);
    // Set before accept(), so whoever reacts to the closing already finds it true.
    m_chosen = true;
    accept();
}

} // namespace quillnest
