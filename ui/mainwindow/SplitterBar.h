#pragma once

#include <QWidget>

namespace quillnest {

// The bar between tree and list. It only reports the mouse; the main window does the arithmetic.
class SplitterBar : public QWidget
{
    Q_OBJECT
public:
    explicit SplitterBar(QWidget* parent = nullptr);

signals:
    void pressed();
    // x is the mouse position within the bar, in pixels.
    void dragged(int x);
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace quillnest
