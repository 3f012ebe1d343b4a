#include "platform/qt/QtMessageBox.h"

#include <QPushButton>
#include <QTimer>

namespace quillnest {

namespace {
constexpr int kButtonBits = 0x0F;
constexpr int kIconBits = 0x70;
} // namespace

QtMessageBox::QtMessageBox(QWidget* parent)
    : m_parent(parent)
{}

void QtMessageBox::setParentWidget(QWidget* parent)
{
    m_parent = parent;
}

QMessageBox::StandardButtons QtMessageBox::buttonsFor(int style)
{
    switch (style & kButtonBits) {
    case OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon QtMessageBox::iconFor(int style)
{
    switch (style & kIconBits) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton QtMessageBox::escapeButtonFor(int style)
{
    const QMessageBox::StandardButtons buttons = buttonsFor(style);
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return QMessageBox::Ok;
}

QMessageBox::StandardButton QtMessageBox::defaultButtonFor(int style)
{
    const QMessageBox::StandardButtons buttons = buttonsFor(style);
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

int QtMessageBox::answerFor(QMessageBox::StandardButton button, int style)
{
    if (button == QMessageBox::NoButton)
        button = escapeButtonFor(style);
    switch (button) {
    case QMessageBox::Cancel:
        return Cancel;
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Ok;
    }
}

int QtMessageBox::show(const QString& text, int style, const QString& title)
{
    QMessageBox box(iconFor(style), title, text, buttonsFor(style), m_parent);
    // Texts carry file names, paths and the user's own words: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(escapeButtonFor(style));
    box.setDefaultButton(defaultButtonFor(style));
    // The box often ends a long command, shown while the window that ran it still holds the activation (or a
    // progress dialog just went): it is brought in front with the keyboard on its default button once its
    // loop runs, so Enter answers it.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
        if (QPushButton* button = box.defaultButton())
            button->setFocus(Qt::ActiveWindowFocusReason);
    });
    box.exec();
    return answerFor(box.standardButton(box.clickedButton()), style);
}

} // namespace quillnest
