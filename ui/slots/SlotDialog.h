#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPushButton;

namespace quillnest {

class Busy;

// The Save and the Load dialog: the four snapshot slots as four large buttons, labelled as the settings file
// labels them. A click runs the slot's command with the wait cursor on and the dialog disabled. A save that
// happened gives the slot's new label, which its button takes, and closes the dialog; a save the user
// cancelled keeps the dialog open. A load always closes it.
class SlotDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Kind
    {
        Save,
        Load,
    };
    static constexpr int kSlotCount = 4;
    // The slot's command: for a save, the new label when the save happened and nothing otherwise; a load's
    // answer is not looked at.
    using SlotCommand = std::function<std::optional<QString>(int slot)>;

    SlotDialog(Kind kind, const QStringList& labels, SlotCommand command, Busy* busy,
               QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QPushButton* button(int slot) const { return m_buttons.value(slot); }
    // Whether the dialog was closed by a slot's command (a save done, a load run), not by the user.
    bool slotChosen() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSlot(int slot);
    void emphasise(QPushButton* focused);

    Kind m_kind;
    SlotCommand m_command;
    Busy* m_busy;
    QList<QPushButton*> m_buttons;
    bool m_chosen = false;
};

} // namespace quillnest
