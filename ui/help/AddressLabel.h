#pragma once

#include <QLabel>

namespace quillnest {

// A label showing an address that opens it when clicked. It takes the keyboard focus by Tab, opens on Enter
// and Space as a link does, and gives its shown text as its accessible name, so a screen reader reads the
// address it opens.
class AddressLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AddressLabel(QWidget* parent = nullptr);

    // Shows the address as plain text and names the label after it.
    void setAddress(const QString& address);

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace quillnest
