#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;

namespace quillnest {

// The window a CTooltip shows: a frameless tooltip window with an optional bold title line behind a message
// icon and a multi-line text. A balloon is a rounded box whose stem points at a spot on the screen; otherwise
// the tip is a plain rectangle. Every text is shown as plain text: file names may look like markup.
class TooltipWindow : public QWidget
{
    Q_OBJECT
public:
    // Where a tip of a given size goes so that it points at a target on a screen: its frame in screen
    // coordinates, the stem's x inside the frame (balloons only) and whether the stem leaves the top edge
    // (the tip below the target) or the bottom edge (above it, when there is no room below).
    struct Placement
    {
        QRect frame;
        int stemX = 0;
        bool stemOnTop = true;
    };

    static constexpr int kStemHeight = 14;
    static constexpr int kStemWidth = 14;
    static constexpr int kCornerRadius = 8;
    // How far a tip that points at the cursor starts left of it, so the stem leaves near the box's corner.
    static constexpr int kStemInset = 20;
    // The gap a rectangular tip leaves below the cursor's hot spot, roughly a cursor's height.
    static constexpr int kCursorGap = 20;

    TooltipWindow(QWidget* parent, bool balloon);

    bool isBalloon() const { return m_balloon; }

    // An empty title and icon 0 hide the title line. Icons: 1 information, 2 warning, 3 error.
    void setTitle(const QString& title, int icon);
    void setText(const QString& text);
    // 0 takes the palette's tooltip colours; other values are opaque RGB.
    void setColours(QRgb background, QRgb foreground);

    QString title() const;
    int icon() const { return m_icon; }
    QString text() const;
    QColor background() const;
    QColor foreground() const;

    // Shows the tip pointing at a spot of the screen; a centred tip is centred on it, else its stem leaves
    // near its left corner. A tip already shown moves there.
    void showPointingAt(const QPoint& target, bool centred);
    // The spot the stem points at, in the window's coordinates; balloons only.
    QPoint stemTip() const;
    // The outline the window paints and, for a balloon, its mask.
    QPainterPath outline() const;

    static Placement place(const QSize& size, const QPoint& target, const QRect& screen, bool balloon,
                           bool centred);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();
    void refit();
    void applyPalette();

    bool m_balloon;
    bool m_centred = false;
    int m_icon = 0;
    QRgb m_background = 0;
    QRgb m_foreground = 0;
    QPoint m_target;
    Placement m_placement;
    QLabel* m_iconLabel;
    QLabel* m_titleLabel;
    QLabel* m_textLabel;
};

} // namespace quillnest
