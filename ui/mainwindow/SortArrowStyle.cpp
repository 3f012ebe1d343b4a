/*
 * Draws a header label with an arrow beside it for one chosen section and passes everything else
 * to the base style. setArrow() stores section and icon, and drawControl() reads them at the next
 * paint; setArrow() requests no repaint, so the caller does. placeArrow() holds the geometry apart
 * from any painting.
 */
#include "ui/mainwindow/SortArrowStyle.h"

#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

namespace quillnest {

SortArrowStyle::SortArrowStyle()
    : QProxyStyle()
{}

void SortArrowStyle::setArrow(int section, const QIcon& arrow)
{
    // Without an icon the section is reset too, so arrowSection() does not report an arrow that is
    // not drawn.
    m_section = arrow.isNull() ? -1 : section;
    m_arrow = arrow;
}

SortArrowStyle::Placement SortArrowStyle::placeArrow(const QRect& label, Qt::Alignment alignment,
                                                     int textWidth, QSize arrow, int gap)
{
    // An empty caption needs no gap beside it.
    const int spacing = textWidth > 0 ? gap : 0;
    // The inner max keeps the upper bound from going below 0, which std::clamp does not allow. In
    // a label 100 wide with a 16 pixel arrow and a gap of 4, a caption of 90 is cut to 80 and the
    // arrow takes 84 to 99.
    const int width = std::clamp(textWidth, 0, std::max(0, label.width() - arrow.width() - spacing));
    const int arrowTop = label.top() + (label.height() - arrow.height()) / 2;
    Placement placement;
    if (alignment & Qt::AlignRight) {
        // QRect::right() is the last pixel inside, hence the + 1. In a label from 0, 100 wide, a
        // caption of 40 starts at 60 and the arrow at 40.
        placement.text = QRect(label.right() + 1 - width, label.top(), width, label.height());
        placement.arrow = QRect(QPoint(placement.text.left() - spacing - arrow.width(), arrowTop), arrow);
        return placement;
    }
    int left = label.left();
    if (alignment & Qt::AlignHCenter)
        left += std::max(0, (label.width() - (width + spacing + arrow.width())) / 2);
    placement.text = QRect(left, label.top(), width, label.height());
    placement.arrow = QRect(QPoint(left + width + spacing, arrowTop), arrow);
    return placement;
}

void SortArrowStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != CE_HeaderLabel || !header || header->section != m_section || m_arrow.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QSize size(kArrowSize, kArrowSize);
    // Swaps left and right for right-to-left layouts, so placeArrow() only deals with what is seen
    // on screen.
    const Qt::Alignment alignment = QStyle::visualAlignment(header->direction, header->textAlignment);
    const Placement placement =
        placeArrow(header->rect, alignment, header->fontMetrics.horizontalAdvance(header->text), size,
                   pixelMetric(PM_HeaderMargin, option, widget));
    painter->drawPixmap(placement.arrow, m_arrow.pixmap(size, painter->device()->devicePixelRatioF()));
    // The caption is drawn by the style into the room the arrow leaves, keeping what the header told it
    // (the eliding mode travels in the newer option).
    if (const auto* full = qstyleoption_cast<const QStyleOptionHeaderV2*>(option)) {
        // The option is const and belongs to the caller, so the narrower rectangle goes into a
        // copy.
        QStyleOptionHeaderV2 label(*full);
        label.rect = placement.text;
        QProxyStyle::drawControl(element, &label, painter, widget);
        return;
    }
    QStyleOptionHeader label(*header);
    label.rect = placement.text;
    QProxyStyle::drawControl(element, &label, painter, widget);
}

} // namespace quillnest
