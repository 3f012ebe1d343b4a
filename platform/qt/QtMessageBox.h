#pragma once

#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPointer>

class QWidget;

namespace quillnest {

// QMessageBox by the program's style numbers. The mapping is public so it can be checked without a modal box.
class QtMessageBox : public MessageBox
{
public:
    explicit QtMessageBox(QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent);
    int show(const QString& text, int style, const QString& title) override;

    static QMessageBox::StandardButtons buttonsFor(int style);
    static QMessageBox::Icon iconFor(int style);
    // The button that Escape and the window's close button press.
    static QMessageBox::StandardButton escapeButtonFor(int style);
    // The button that Enter presses: the first one, OK or Yes.
    static QMessageBox::StandardButton defaultButtonFor(int style);
    // The answer for the pressed button; NoButton (the box went away without one) counts as Escape.
    static int answerFor(QMessageBox::StandardButton button, int style);

private:
    QPointer<QWidget> m_parent;
};

} // namespace quillnest
