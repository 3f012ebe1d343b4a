#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QRect>

namespace quillnest {

// Paints one header section's sort arrow beside its caption, for the header sort icons. A style of the header
// alone, over the application's style: the header's own sort indicator is off, and every other part of the
// header is painted as the style paints it.
class SortArrowStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // The arrow's size in device-independent pixels; the .ico files carry it at 1x and 2x.
    static constexpr int kArrowSize = 16;

    SortArrowStyle();

    // The arrow shown on one section (a logical index); a null icon or a section of -1 shows none.
    void setArrow(int section, const QIcon& arrow);
    int arrowSection() const { return m_section; }
    const QIcon& arrow() const { return m_arrow; }

    struct Placement
    {
        QRect arrow;
        QRect text;
    };
    // Where the arrow and the caption go in a section's label area. The arrow sits right of a caption that is
    // aligned left or centred and left of a right-aligned one, `gap` pixels from it; the caption gives up
    // width before the arrow leaves the section.
    static Placement placeArrow(const QRect& label, Qt::Alignment alignment, int textWidth, QSize arrow,
                                int gap);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    int m_section = -1;
    QIcon m_arrow;
};

} // namespace quillnest
