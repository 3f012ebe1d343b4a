#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

namespace quillnest {

class TooltipWindow;

// A tip with a title, an icon and a text over one widget: it shows once the mouse has rested over the
// widget for DelayTime, goes after VisibleTime, when the mouse leaves or presses, and on Destroy. A tip
// without a text never shows. The
// properties keep the class's own defaults until a caller sets them. Icon, Title, ForeColor, BackColor and
// TipText reach a tip that exists at once; Style, Centered, VisibleTime and DelayTime wait for the next
// Create.
class CTooltip : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBalloonStyle = 1;
    static constexpr int kNoIcon = 0;
    static constexpr int kInformationIcon = 1;
    static constexpr int kWarningIcon = 2;
    static constexpr int kErrorIcon = 3;
    static constexpr int kDefaultVisibleTime = 5000;
    static constexpr int kDefaultDelayTime = 500;

    explicit CTooltip(QObject* parent = nullptr);
    ~CTooltip() override;

    // 1: a balloon with a stem; any other value: a rectangle.
    int Style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    // The tip centred below the widget instead of pointing at the cursor.
    bool Centered() const { return m_centered; }
    void setCentered(bool centered) { m_centered = centered; }
    // The title's icon: 0 none, 1 information, 2 warning, 3 error.
    int Icon() const { return m_icon; }
    void setIcon(int icon);
    // Colours as RGB; 0 stands for the palette's tooltip colours.
    QRgb ForeColor() const { return m_foreColor; }
    void setForeColor(QRgb colour);
    QString Title() const { return m_title; }
    void setTitle(const QString& title);
    QRgb BackColor() const { return m_backColor; }
    void setBackColor(QRgb colour);
    QString TipText() const { return m_tipText; }
    void setTipText(const QString& text);
    // Milliseconds; a negative value counts as 0.
    int VisibleTime() const { return m_visibleTime; }
    void setVisibleTime(int milliseconds) { m_visibleTime = milliseconds; }
    int DelayTime() const { return m_delayTime; }
    void setDelayTime(int milliseconds) { m_delayTime = milliseconds; }

    // Replaces any tip by a new one over the widget, built from the properties; it shows after DelayTime
    // unless the mouse leaves first. The tip goes with the widget.
    void Create(QWidget* parent);
    // Removes the tip; nothing happens when there is none.
    void Destroy();

    // The tip while it exists, shown or waiting; null before the first Create and after Destroy.
    TooltipWindow* window() const;
    // The widget the tip was created over, while the tip exists.
    QWidget* tool() const;

    // The tip's two clocks, open so that callers and tests can run them out without waiting: the delay's
    // end shows the tip, the visible time's end hides it.
    QTimer& delayTimer() { return m_delay; }
    QTimer& visibleTimer() { return m_visible; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTip();
    void hideTip();
    void applyTitle();
    void applyColours();

    int m_style = 0;
    bool m_centered = false;
    int m_icon = kNoIcon;
    QRgb m_foreColor = 0;
    QString m_title;
    QRgb m_backColor = 0;
    QString m_tipText;
    int m_visibleTime = kDefaultVisibleTime;
    int m_delayTime = kDefaultDelayTime;

    // What the last Create fixed for the tip it built.
    bool m_createdCentered = false;
    QPointer<QWidget> m_tool;
    QPointer<TooltipWindow> m_window;
    QPoint m_cursor;
    QTimer m_delay;
    QTimer m_visible;
};

} // namespace quillnest
