/*
 * Lays three labels out in a grid and paints the tip's shape around them. Title and text changes
 * go through refit(), which leaves a hidden tip alone; showPointingAt() stores the target and
 * calls fit(), which measures the layout, lets place() choose the frame and stem, and then sets
 * margins, geometry and mask. stemTip(), outline() and the painting read the m_placement that
 * fit() leaves behind, so their results count only after a fit. Colours travel through the
 * window's palette.
 */
#include "ui/common/TooltipWindow.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace quillnest {

namespace {

constexpr int kMargin = 8;
constexpr int kInformationIcon = 1;
constexpr int kWarningIcon = 2;
constexpr int kErrorIcon = 3;

QLabel* plainLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

TooltipWindow::TooltipWindow(QWidget* parent, bool balloon)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
    , m_balloon(balloon)
    , m_iconLabel(new QLabel(this))
    , m_titleLabel(plainLabel(this, QStringLiteral("TipTitle")))
    , m_textLabel(plainLabel(this, QStringLiteral("TipText")))
{
    setObjectName(QStringLiteral("CTooltip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_iconLabel->setObjectName(QStringLiteral("TipIcon"));
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_iconLabel, 0, 0);
    grid->addWidget(m_titleLabel, 0, 1);
    grid->addWidget(m_textLabel, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Starts with the title row hidden; the refit inside has no effect yet, as the window is not
    // visible.
    setTitle(QString(), 0);
    applyPalette();
}

void TooltipWindow::setTitle(const QString& title, int icon)
{
    m_icon = icon;
    m_titleLabel->setText(title);
    // SP_CustomBase serves as the mark for "no icon", so 0 and unknown numbers both end with a
    // cleared, hidden icon label.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    if (icon == kInformationIcon)
        pixmap = QStyle::SP_MessageBoxInformation;
    else if (icon == kWarningIcon)
        pixmap = QStyle::SP_MessageBoxWarning;
    else if (icon == kErrorIcon)
        pixmap = QStyle::SP_MessageBoxCritical;
    if (pixmap != QStyle::SP_CustomBase) {
        const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        m_iconLabel->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(extent, extent));
    } else {
        m_iconLabel->clear();
    }
    m_iconLabel->setVisible(pixmap != QStyle::SP_CustomBase);
    // An icon without a title still keeps the title label visible.
    m_titleLabel->setVisible(!title.isEmpty() || icon != 0);
    refit();
}

void TooltipWindow::setText(const QString& text)
{
    // The info text ends its lines with CR LF; a label breaks lines at LF alone.
    QString shown = text;
    // The pairs go first: replacing single CRs first would turn each CR LF into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_textLabel->setText(shown);
    // The unchanged text is kept beside the shown one, so text() gives back the caller's own line
    // ends.
    m_textLabel->setProperty("tipText", text);
    refit();
}

void TooltipWindow::setColours(QRgb background, QRgb foreground)
{
    m_background = background;
    m_foreground = foreground;
    applyPalette();
    update();
}

QString TooltipWindow::title() const
{
    return m_titleLabel->text();
}

QString TooltipWindow::text() const
{
    return m_textLabel->property("tipText").toString();
}

QColor TooltipWindow::background() const
{
    return palette().color(QPalette::ToolTipBase);
}

QColor TooltipWindow::foreground() const
{
    return palette().color(QPalette::ToolTipText);
}

void TooltipWindow::applyPalette()
{
    QPalette colours = QToolTip::palette();
    // The whole value is compared with 0, alpha included: black as 0xff000000 is a colour of its
    // own, while a plain 0 keeps the tooltip default.
    if (m_background != 0)
        colours.setColor(QPalette::ToolTipBase, QColor::fromRgb(m_background));
    if (m_foreground != 0)
        colours.setColor(QPalette::ToolTipText, QColor::fromRgb(m_foreground));
    // The labels draw with the window roles, so these follow the tooltip roles and the text
    // matches the painted box.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
}

TooltipWindow::Placement TooltipWindow::place(const QSize& size, const QPoint& target, const QRect& screen,
                                              bool balloon, bool centred)
{
    // Example: a balloon 200 wide with its target at x 950 on a screen from 0 to 999 would start
    // at 930, is pushed back to 800, and gets its stem at 150. With the target at 990 the stem
    // would be at 190 and is held at 178, clear of the rounded corner.
    Placement placement;
    int left = centred ? target.x() - size.width() / 2 : target.x() - (balloon ? kStemInset : 0);
    // The left limit is applied last, so a tip wider than the screen keeps its left edge in view.
    left = std::max(screen.left(), std::min(left, screen.right() + 1 - size.width()));
    // A balloon's stem touches the target; a rectangle pointing at the cursor keeps clear of its image.
    const int gap = balloon || centred ? 0 : kCursorGap;
    QRect frame(QPoint(left, target.y() + gap), size);
    // Above its target a tip ends on the target's row, or just over the cursor's hot spot.
    const int bottomAbove = balloon || centred ? target.y() : target.y() - 1;
    const bool roomBelow = frame.bottom() <= screen.bottom();
    // QRect's bottom is the last row inside, hence the 1: a tip 60 high ending on row 500 has its
    // top at 441.
    const bool roomAbove = bottomAbove + 1 - size.height() >= screen.top();
    if (!roomBelow && roomAbove) {
        frame.moveBottom(bottomAbove);
        placement.stemOnTop = false;
    } else if (!roomBelow) {
        // With room on neither side the tip slides up until it ends at the screen's bottom, but
        // not past its top; the stem stays on the top edge.
        frame.moveTop(std::max(screen.top(), screen.bottom() + 1 - size.height()));
    }
    placement.frame = frame;
    if (balloon) {
        // A box narrower than 30 would put the upper limit below the lower one, which std::clamp
        // does not allow.
        const int highest = std::max(kCornerRadius, size.width() - kCornerRadius - kStemWidth);
        placement.stemX = std::clamp(target.x() - frame.left(), kCornerRadius, highest);
    }
    return placement;
}

void TooltipWindow::showPointingAt(const QPoint& target, bool centred)
{
    // Kept so that a later change of title or text can place the visible tip at the same spot
    // again.
    m_target = target;
    m_centred = centred;
    fit();
    show();
}

void TooltipWindow::refit()
{
    // A hidden tip is fitted when it shows.
    if (isVisible())
        fit();
}

void TooltipWindow::fit()
{
    // The stem's height is added at the top for measuring; the total size is the same when it
    // moves to the bottom margin below, so place() need not run twice.
    const int stem = m_balloon ? kStemHeight : 0;
    layout()->setContentsMargins(kMargin, kMargin + stem, kMargin, kMargin);
    // Wide enough for the stem between the two rounded corners.
    const QSize size = layout()->totalSizeHint().expandedTo(QSize(2 * (kCornerRadius + kStemWidth), 0));
    const QScreen* screen = QGuiApplication::screenAt(m_target);
    if (!screen)
        screen = this->screen();
    // Without any screen the area is just the tip's own size at the target.
    const QRect available = screen ? screen->availableGeometry() : QRect(m_target, size);
    m_placement = place(size, m_target, available, m_balloon, m_centred);
    if (!m_placement.stemOnTop)
        layout()->setContentsMargins(kMargin, kMargin, kMargin, kMargin + stem);
    setGeometry(m_placement.frame);
    // The mask cuts the window to the balloon, so what lies behind shows around the corners and
    // beside the stem.
    if (m_balloon)
        setMask(QRegion(outline().toFillPolygon().toPolygon()));
    else
        clearMask();
    update();
}

QPoint TooltipWindow::stemTip() const
{
    return QPoint(m_placement.stemX, m_placement.stemOnTop ? 0 : m_placement.frame.height() - 1);
}

QPainterPath TooltipWindow::outline() const
{
    const QSizeF size = m_placement.frame.size();
    QPainterPath path;
    if (!m_balloon) {
        path.addRect(QRectF(QPointF(0, 0), size));
        return path;
    }
    const double stem = kStemHeight;
    const double bodyTop = m_placement.stemOnTop ? stem : 0.0;
    const QRectF body(0.0, bodyTop, size.width(), size.height() - stem);
    path.addRoundedRect(body, kCornerRadius, kCornerRadius);
    // The stem overlaps the box by a pixel so the two unite into one outline.
    const double x = m_placement.stemX;
    // The stem's upright side runs along x and its slanted side ends kStemWidth further right, so
    // the point lies exactly at stemX.
    const double edge = m_placement.stemOnTop ? body.top() + 1.0 : body.bottom() - 1.0;
    const double point = m_placement.stemOnTop ? 0.0 : size.height();
    QPainterPath stemPath;
    stemPath.moveTo(x, edge);
    stemPath.lineTo(x, point);
    stemPath.lineTo(x + kStemWidth, edge);
    stemPath.closeSubpath();
    return path.united(stemPath);
}

void TooltipWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_balloon);
    const QPainterPath path = outline();
    painter.fillPath(path, background());
    // Twice the border's width on the outline: the window's edge keeps the inner half.
    painter.strokePath(path, QPen(foreground(), 2.0));
}

} // namespace quillnest
