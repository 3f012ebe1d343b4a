#include "ui/help/AddressLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quillnest {

AddressLabel::AddressLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // The focus must show, as on a link; a label draws none of its own. The border is always there, only
    // unseen without the focus, so taking the focus never leaves the text short of room.
    setStyleSheet(
        QStringLiteral("quillnest--AddressLabel { color: palette(link); border: 1px solid transparent; }"
                       "quillnest--AddressLabel:focus { border: 1px dotted palette(text); }"));
}

void AddressLabel::setAddress(const QString& address)
{
    setText(address);
    setAccessibleName(address);
}

void AddressLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() & ~Qt::KeypadModifier) {
            QLabel::keyPressEvent(event);
            return;
        }
        event->accept();
        emit activated();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void AddressLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void AddressLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that slides off the label before the release opens nothing, as on a button.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit activated();
}

} // namespace quillnest
