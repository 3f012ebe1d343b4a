// Draws the program's built-in icons (the PNG files beside this source). It is not part of the CMake build:
// the PNGs are committed and compiled in through ui/icons.qrc. After changing a drawing, rebuild them with
//
//   QT_FLAGS=$(pkg-config --cflags --libs Qt6Gui)
//   g++ -std=c++20 -fPIC -O1 resources/icons/draw_icons.cpp -o /tmp/draw_icons $QT_FLAGS
//   QT_QPA_PLATFORM=offscreen /tmp/draw_icons resources/icons [contact-sheet.png]
//
// The optional second argument also writes a contact sheet: every icon at 1x on a light and a dark
// background, and magnified 4x, to check the small sizes pixel by pixel.
//
// The numbered images in library/ are the icon library's; the build packs them into DLL/icons_all.rcc
// (resources/CMakeLists.txt), so a changed drawing reaches the toolbar without touching the program.
//
// Small icons are laid out on their own pixel grid (16 or 24 units), with one-unit strokes on half units, so
// the edges land on whole pixels at 1x and at 2x; only curves are left to antialiasing.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <cstdio>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace colour {
const QColor ink(0x2b, 0x3a, 0x4a);
const QColor paper(0xff, 0xff, 0xff);
const QColor paperEdge(0x6b, 0x7a, 0x8c);
const QColor paperFold(0xd5, 0xdd, 0xe6);
const QColor textLine(0x9d, 0xb0, 0xc4);
const QColor folderBack(0xe5, 0x9a, 0x1c);
const QColor folderFront(0xff, 0xc8, 0x4d);
const QColor folderEdge(0xa8, 0x69, 0x0c);
const QColor blue(0x2f, 0x7f, 0xe0);
const QColor blueDark(0x1b, 0x5c, 0xb0);
const QColor blueLight(0xd3, 0xe6, 0xfb);
const QColor green(0x2e, 0xad, 0x5b);
const QColor red(0xe5, 0x48, 0x4d);
const QColor redDark(0xb9, 0x2c, 0x32);
const QColor redLight(0xf5, 0xa3, 0xa6);
const QColor pencil(0xf6, 0xc3, 0x43);
const QColor pencilDark(0xd9, 0x9a, 0x1a);
const QColor wood(0xf3, 0xd9, 0xae);
const QColor metal(0xa7, 0xb4, 0xc2);
const QColor eraser(0xee, 0x7d, 0x86);
// The program icon: a blue quill resting in a woven nest on a cream disc.
const QColor disc(0xfd, 0xf3, 0xe1);
const QColor discEdge(0xe2, 0xc9, 0x9b);
const QColor nest(0xa8, 0x6c, 0x3b);
const QColor nestLight(0xcf, 0x94, 0x57);
const QColor nestDark(0x6e, 0x43, 0x22);
const QColor nestHollow(0x4e, 0x2f, 0x18);
const QColor featherLight(0x6c, 0xaa, 0xf2);
const QColor feather(0x2f, 0x7f, 0xe0);
const QColor featherMid(0x4d, 0x95, 0xea);
const QColor quillShaft(0xf4, 0xf8, 0xfd);
} // namespace colour

using Drawing = std::function<void(QPainter&)>;

QPen pen(const QColor& c, qreal width = 1.0)
{
    QPen p(c, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

void fillAndStroke(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& edge,
                   qreal width = 1.0)
{
    p.setBrush(fill);
    p.setPen(edge.isValid() ? pen(edge, width) : QPen(Qt::NoPen));
    p.drawPath(path);
}

// Clears a gap around a badge so it reads as lying on top of the shape below on any background.
void cutOut(QPainter& p, const QPainterPath& path, qreal gap)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    p.setPen(pen(Qt::black, 2 * gap));
    p.drawPath(path);
    p.restore();
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A page with its top right corner folded over; the rectangle's edges should lie on half units.
void page(QPainter& p, const QRectF& r, qreal fold, int lines)
{
    QPainterPath body;
    body.moveTo(r.left(), r.top());
    body.lineTo(r.right() - fold, r.top());
    body.lineTo(r.right(), r.top() + fold);
    body.lineTo(r.right(), r.bottom());
    body.lineTo(r.left(), r.bottom());
    body.closeSubpath();
    fillAndStroke(p, body, colour::paper, colour::paperEdge);

    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    fillAndStroke(p, corner, colour::paperFold, colour::paperEdge);

    p.setPen(pen(colour::textLine));
    const qreal left = r.left() + 2;
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + fold + 2 + 2 * i;
        if (y > r.bottom() - 2) {
            break;
        }
        const qreal right = r.right() - 2 - (i % 3 == 2 ? 2 : 0);
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

// A folder seen from the front: the back panel with its tab, the front panel below the tab.
void closedFolder(QPainter& p, const QRectF& r, qreal tabWidth, qreal tabHeight)
{
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 0.5);
    back.quadTo(r.left(), r.top(), r.left() + 0.5, r.top());
    back.lineTo(r.left() + tabWidth, r.top());
    back.lineTo(r.left() + tabWidth + tabHeight, r.top() + tabHeight);
    back.lineTo(r.right() - 0.5, r.top() + tabHeight);
    back.quadTo(r.right(), r.top() + tabHeight, r.right(), r.top() + tabHeight + 0.5);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    fillAndStroke(p, back, colour::folderBack, colour::folderEdge);

    QPainterPath front;
    front.addRect(QRectF(r.left(), r.top() + tabHeight + 2, r.width(), r.height() - tabHeight - 2));
    fillAndStroke(p, front, colour::folderFront, colour::folderEdge);
}

void openFolder(QPainter& p, const QRectF& r, qreal tabWidth, qreal tabHeight, qreal slant)
{
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 0.5);
    back.quadTo(r.left(), r.top(), r.left() + 0.5, r.top());
    back.lineTo(r.left() + tabWidth, r.top());
    back.lineTo(r.left() + tabWidth + tabHeight, r.top() + tabHeight);
    back.lineTo(r.right() - slant - 0.5, r.top() + tabHeight);
    back.quadTo(r.right() - slant, r.top() + tabHeight, r.right() - slant, r.top() + tabHeight + 0.5);
    back.lineTo(r.right() - slant, r.bottom());
    back.closeSubpath();
    fillAndStroke(p, back, colour::folderBack, colour::folderEdge);

    // A sheet of paper inside shows the folder is open.
    QPainterPath sheet;
    sheet.addRect(QRectF(r.left() + 2, r.top() + tabHeight - 1, r.width() - slant - 4, r.height() / 2));
    fillAndStroke(p, sheet, colour::paper, colour::paperEdge);

    const qreal frontTop = r.top() + tabHeight + 3;
    QPainterPath front;
    front.moveTo(r.left() + slant, frontTop);
    front.lineTo(r.right(), frontTop);
    front.lineTo(r.right() - slant, r.bottom());
    front.lineTo(r.left(), r.bottom());
    front.closeSubpath();
    fillAndStroke(p, front, colour::folderFront, colour::folderEdge);
}

// ---- The program icon -------------------------------------------------------------------------------------

// The feather is laid out along its own axis, tip at (0, 0) and nib at (0, length), with the shaft bending
// gently to the right. Each half of the vane is sampled along the shaft; a notch is a sharp drop in width
// that recovers towards the nib, as where the barbs have split apart.
QPointF shaftPoint(qreal t, qreal length)
{
    return QPointF(0.06 * length * std::sin(M_PI * t), t * length);
}

QPointF shaftNormal(qreal t, qreal length)
{
    const QPointF tangent(0.06 * length * M_PI * std::cos(M_PI * t), length);
    const qreal n = std::hypot(tangent.x(), tangent.y());
    return QPointF(tangent.y() / n, -tangent.x() / n);
}

QPainterPath featherVane(qreal length, bool rightHalf, bool notched)
{
    const qreal vaneEnd = 0.80;
    const qreal maxWidth = (rightHalf ? 0.19 : 0.15) * length;
    struct Notch
    {
        qreal at;
        qreal depth;
    };
    const std::vector<Notch> notches = !notched    ? std::vector<Notch>{}
                                       : rightHalf ? std::vector<Notch>{{0.50, 0.35}}
                                                   : std::vector<Notch>{{0.34, 0.3}};
    const qreal notchLength = 0.07;
    QPainterPath half;
    half.moveTo(shaftPoint(0, length));
    const int steps = 120;
    for (int i = 1; i <= steps; ++i) {
        const qreal t = vaneEnd * i / steps;
        const qreal u = t / vaneEnd;
        // Wide a third of the way down, pointed at the tip, narrowing into the downy end.
        qreal width = maxWidth * std::pow(std::sin(M_PI * std::pow(u, 0.75)), 0.8);
        for (const Notch& n : notches) {
            if (t >= n.at && t < n.at + notchLength) {
                width *= 1 - n.depth * (1 - (t - n.at) / notchLength);
            }
        }
        const QPointF normal = shaftNormal(t, length) * (rightHalf ? 1.0 : -1.0);
        half.lineTo(shaftPoint(t, length) + normal * width);
    }
    for (int i = steps; i >= 0; --i) {
        half.lineTo(shaftPoint(vaneEnd * i / steps, length));
    }
    half.closeSubpath();
    return half;
}

void quill(QPainter& p, QPointF nib, qreal angleDegrees, qreal length, bool detailed)
{
    p.save();
    p.translate(nib);
    p.rotate(angleDegrees);
    p.translate(0, -length);
    const QPainterPath left = featherVane(length, false, detailed);
    const QPainterPath right = featherVane(length, true, detailed);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::featherLight);
    p.drawPath(left);
    p.setBrush(colour::feather);
    p.drawPath(right);
    if (detailed) {
        // A few barbs, slanting towards the tip.
        for (const auto& [vane, side, colourOfBarb] :
             {std::tuple{left, -1.0, colour::featherMid}, std::tuple{right, 1.0, colour::featherMid}}) {
            p.save();
            p.setClipPath(vane);
            p.setPen(pen(colourOfBarb, 0.012 * length));
            for (qreal t = 0.16; t < 0.74; t += 0.085) {
                const QPointF from = shaftPoint(t, length);
                const QPointF normal = shaftNormal(t, length) * side;
                p.drawLine(from, from + normal * (0.2 * length) + QPointF(0, -0.09 * length));
            }
            p.restore();
        }
    }
    // The shaft runs up the middle of the vane and on below it to the nib.
    QPainterPath shaft;
    shaft.moveTo(shaftPoint(0.06, length));
    for (int i = 1; i <= 40; ++i) {
        shaft.lineTo(shaftPoint(0.06 + 0.94 * i / 40, length));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(colour::quillShaft, std::max(1.0, 0.028 * length)));
    p.drawPath(shaft);
    p.restore();
}

// The nest is a shallow woven bowl: its hollow and far rim are drawn first, its front over the quill's end.
struct NestShape
{
    QPointF centre; // middle of the rim
    qreal halfWidth;
    qreal rimHeight;
    qreal depth;
};

QRectF rimRect(const NestShape& n, qreal grow = 0)
{
    return QRectF(n.centre.x() - n.halfWidth - grow, n.centre.y() - n.rimHeight - grow * 0.3,
                  2 * (n.halfWidth + grow), 2 * (n.rimHeight + grow * 0.3));
}

// A band of twigs along part of the rim ellipse: several strands of slightly different sizes, so it reads
// as woven rather than as a hoop.
void rimBand(QPainter& p, const NestShape& n, int fromDegrees, int spanDegrees, qreal band, bool detailed)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(colour::nest, band));
    p.drawArc(rimRect(n), fromDegrees * 16, spanDegrees * 16);
    if (!detailed) {
        p.setPen(pen(colour::nestLight, band * 0.45));
        p.drawArc(rimRect(n), fromDegrees * 16, spanDegrees * 16);
        return;
    }
    struct Strand
    {
        qreal grow;
        int start;
        int span;
        const QColor* c;
    };
    const Strand strands[] = {
        {-0.25, 0, 55, &colour::nestLight}, {0.2, 40, 70, &colour::nestLight},
        {-0.1, 95, 60, &colour::nestDark},  {0.3, 130, 50, &colour::nestLight},
        {0.0, 5, 40, &colour::nestDark},    {-0.3, 110, 70, &colour::nestLight},
        {0.1, 60, 45, &colour::nestDark},
    };
    for (const Strand& s : strands) {
        const int start = fromDegrees + spanDegrees * s.start / 180;
        const int span = spanDegrees * s.span / 180;
        p.setPen(pen(*s.c, band * 0.22));
        p.drawArc(rimRect(n, s.grow * band), start * 16, span * 16);
    }
}

void nestBack(QPainter& p, const NestShape& n, bool detailed)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour::nestHollow);
    p.drawEllipse(rimRect(n));
    rimBand(p, n, 0, 180, n.depth * (detailed ? 0.2 : 0.26), detailed);
}

void nestFront(QPainter& p, const NestShape& n, bool detailed)
{
    const qreal cx = n.centre.x();
    const qreal cy = n.centre.y();
    const qreal w = n.halfWidth;
    QPainterPath bowl;
    bowl.moveTo(cx - w, cy);
    bowl.cubicTo(cx - w, cy + n.depth * 0.9, cx - w * 0.45, cy + n.depth, cx, cy + n.depth);
    bowl.cubicTo(cx + w * 0.45, cy + n.depth, cx + w, cy + n.depth * 0.9, cx + w, cy);
    // The near half of the rim closes the bowl, so the hollow shows only behind it.
    bowl.arcTo(rimRect(n), 0, -180);
    bowl.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::nest);
    p.drawPath(bowl);

    p.save();
    p.setClipPath(bowl);
    if (detailed) {
        // Twigs woven round the bowl: each spans part of it, at its own height and slope.
        struct Twig
        {
            qreal from, to, y, sag;
            const QColor* c;
        };
        const Twig twigs[] = {
            {-1.1, 0.4, 0.30, 0.20, &colour::nestLight}, {-0.2, 1.1, 0.36, 0.16, &colour::nestDark},
            {-1.1, 1.1, 0.52, 0.22, &colour::nestLight}, {-0.9, 0.2, 0.64, 0.12, &colour::nestDark},
            {0.1, 1.1, 0.60, 0.18, &colour::nestDark},   {-1.1, 0.7, 0.78, 0.14, &colour::nestLight},
            {-0.5, 1.1, 0.86, 0.10, &colour::nestDark},  {-0.6, 0.6, 0.97, 0.05, &colour::nestLight},
        };
        for (const Twig& t : twigs) {
            const qreal y = cy + t.y * n.depth;
            QPainterPath twig;
            twig.moveTo(cx + t.from * w, y - (t.from < 0 ? 0.1 : 0.0) * n.depth);
            twig.quadTo(cx + (t.from + t.to) / 2 * w, y + t.sag * n.depth, cx + t.to * w,
                        y - (t.to > 0 ? 0.1 : 0.0) * n.depth);
            p.setPen(pen(*t.c, n.depth * 0.07));
            p.drawPath(twig);
        }
    } else {
        QPainterPath twig;
        twig.moveTo(cx - w * 1.05, cy + n.depth * 0.45);
        twig.quadTo(cx, cy + n.depth * 0.85, cx + w * 1.05, cy + n.depth * 0.45);
        p.setPen(pen(colour::nestLight, std::max(1.0, n.depth * 0.16)));
        p.drawPath(twig);
    }
    p.restore();

    rimBand(p, n, 180, 180, n.depth * (detailed ? 0.2 : 0.26), detailed);
    if (detailed) {
        // Loose twig ends poking out at the sides.
        p.setPen(pen(colour::nestDark, n.depth * 0.06));
        p.drawLine(QPointF(cx - w * 0.98, cy + n.depth * 0.05), QPointF(cx - w * 1.12, cy - n.depth * 0.12));
        p.drawLine(QPointF(cx + w * 0.9, cy + n.depth * 0.25), QPointF(cx + w * 1.1, cy + n.depth * 0.12));
        p.setPen(pen(colour::nestLight, n.depth * 0.06));
        p.drawLine(QPointF(cx - w * 0.85, cy + n.depth * 0.3), QPointF(cx - w * 1.08, cy + n.depth * 0.3));
        p.drawLine(QPointF(cx + w * 0.95, cy - n.depth * 0.02), QPointF(cx + w * 1.1, cy - n.depth * 0.2));
    }
}

// Drawn on a 256 unit canvas; small sizes leave out the woven detail that would only blur.
void programIcon(QPainter& p, bool detailed)
{
    const QPointF centre(128, 128);
    p.setPen(detailed ? pen(colour::discEdge, 5) : pen(colour::discEdge, 14));
    p.setBrush(colour::disc);
    p.drawEllipse(centre, detailed ? 121.0 : 118.0, detailed ? 121.0 : 118.0);

    const NestShape n{QPointF(124, 168), detailed ? 84.0 : 92.0, detailed ? 24.0 : 26.0,
                      detailed ? 60.0 : 64.0};
    nestBack(p, n, detailed);
    quill(p, QPointF(104, 186), 34, detailed ? 178 : 184, detailed);
    nestFront(p, n, detailed);
}

// ---- The 16 x 16 list and tree images ---------------------------------------------------------------------

void treeNode(QPainter& p)
{
    closedFolder(p, QRectF(1.5, 2.5, 13, 11), 5, 2);
}

void treeNodeSelected(QPainter& p)
{
    openFolder(p, QRectF(0.5, 2.5, 14, 11), 5, 2, 2);
}

void item(QPainter& p)
{
    page(p, QRectF(2.5, 0.5, 10, 14), 4, 4);
}

// ---- The toolbar, drawn on a 24 unit grid for 24 and 48 pixels --------------------------------------------

void toolbarAdd(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour::green);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setBrush(colour::paper);
    p.drawRoundedRect(QRectF(10.5, 5.5, 3, 13), 1, 1);
    p.drawRoundedRect(QRectF(5.5, 10.5, 13, 3), 1, 1);
}

void toolbarRename(QPainter& p)
{
    // A name field with its text and cursor; a pencil writing over it.
    QPainterPath field;
    field.addRoundedRect(QRectF(1.5, 3.5, 19, 10), 1.5, 1.5);
    fillAndStroke(p, field, colour::paper, colour::paperEdge);
    p.setPen(pen(colour::textLine, 2));
    p.drawLine(QPointF(5, 8.5), QPointF(8, 8.5));
    p.setPen(pen(colour::blue));
    p.drawLine(QPointF(10.5, 5.5), QPointF(10.5, 11.5));

    p.save();
    p.translate(4.5, 21.5);
    p.rotate(-45);
    // Along the pencil's own axis: the point at the origin, the eraser towards +x.
    const qreal half = 2.75;
    const qreal tipLength = 5;
    const qreal bodyEnd = 15;
    const qreal bandEnd = 17;
    const qreal end = 19.5;
    QPainterPath whole;
    whole.moveTo(0, 0);
    whole.lineTo(tipLength, -half);
    whole.lineTo(end - 1, -half);
    whole.quadTo(end, -half, end, 0);
    whole.quadTo(end, half, end - 1, half);
    whole.lineTo(tipLength, half);
    whole.closeSubpath();
    cutOut(p, whole, 1.0);
    p.setPen(Qt::NoPen);
    QPainterPath tip;
    tip.moveTo(0, 0);
    tip.lineTo(tipLength, -half);
    tip.lineTo(tipLength, half);
    tip.closeSubpath();
    p.setBrush(colour::wood);
    p.drawPath(tip);
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(tipLength * 0.4, -half * 0.4);
    lead.lineTo(tipLength * 0.4, half * 0.4);
    lead.closeSubpath();
    p.setBrush(colour::ink);
    p.drawPath(lead);
    p.setBrush(colour::pencil);
    p.drawRect(QRectF(tipLength, -half, bodyEnd - tipLength, 2 * half));
    p.setBrush(colour::pencilDark);
    p.drawRect(QRectF(tipLength, half / 3, bodyEnd - tipLength, half * 2 / 3));
    p.setBrush(colour::metal);
    p.drawRect(QRectF(bodyEnd, -half, bandEnd - bodyEnd, 2 * half));
    QPainterPath rubber;
    rubber.moveTo(bandEnd, -half);
    rubber.lineTo(end - 1, -half);
    rubber.quadTo(end, -half, end, 0);
    rubber.quadTo(end, half, end - 1, half);
    rubber.lineTo(bandEnd, half);
    rubber.closeSubpath();
    p.setBrush(colour::eraser);
    p.drawPath(rubber);
    p.restore();
}

void toolbarDelete(QPainter& p)
{
    // A waste bin with its lid lifted a little.
    QPainterPath handle;
    handle.addRoundedRect(QRectF(9, 2, 6, 3), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::redDark);
    p.drawPath(handle);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawRect(QRectF(10.5, 3.5, 3, 2));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(colour::redDark);
    p.drawRoundedRect(QRectF(3, 4.5, 18, 3), 1, 1);

    QPainterPath bin;
    bin.moveTo(4.5, 9);
    bin.lineTo(19.5, 9);
    bin.lineTo(18.2, 21);
    bin.quadTo(18, 22, 17, 22);
    bin.lineTo(7, 22);
    bin.quadTo(6, 22, 5.8, 21);
    bin.closeSubpath();
    p.setBrush(colour::red);
    p.drawPath(bin);
    p.setPen(pen(colour::redLight, 1.5));
    p.drawLine(QPointF(9, 12), QPointF(9.4, 19));
    p.drawLine(QPointF(12, 12), QPointF(12, 19));
    p.drawLine(QPointF(15, 12), QPointF(14.6, 19));
}

void toolbarFind(QPainter& p)
{
    p.setPen(pen(colour::blueDark, 4));
    p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
    p.setPen(pen(colour::blueDark, 2.5));
    p.setBrush(colour::blueLight);
    p.drawEllipse(QPointF(10, 10), 6.75, 6.75);
    // A glint on the glass.
    p.setPen(pen(colour::paper, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 6, 8, 8), 100 * 16, 70 * 16);
}

void arrowBadge(QPainter& p, QPointF centre, qreal radius)
{
    cutOut(p, circle(centre, radius), 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blue);
    p.drawEllipse(centre, radius, radius);
    // An arrow leaving towards the top right: the file opens in its own program.
    const qreal a = radius * 0.45;
    p.setPen(pen(colour::paper, 1.75));
    p.setBrush(Qt::NoBrush);
    p.drawLine(centre + QPointF(-a, a), centre + QPointF(a, -a));
    QPainterPath head;
    head.moveTo(centre + QPointF(-a * 0.4, -a));
    head.lineTo(centre + QPointF(a, -a));
    head.lineTo(centre + QPointF(a, a * 0.4));
    p.drawPath(head);
}

void toolbarOpen(QPainter& p)
{
    page(p, QRectF(3.5, 1.5, 13, 18), 4, 6);
    arrowBadge(p, QPointF(17, 17), 6);
}

void toolbarDestination(QPainter& p)
{
    closedFolder(p, QRectF(1.5, 6.5, 18, 14), 7, 2);
    // A location pin on the folder: where the file lives.
    const QPointF head(17, 7.5);
    const qreal r = 5;
    const qreal reach = 10.5;
    const qreal a = std::acos(r / reach);
    QPainterPath point;
    point.moveTo(head + QPointF(0, reach));
    point.lineTo(head + QPointF(r * std::sin(a), r * std::cos(a)));
    point.lineTo(head + QPointF(-r * std::sin(a), r * std::cos(a)));
    point.closeSubpath();
    const QPainterPath pin = circle(head, r).united(point);
    cutOut(p, pin, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blue);
    p.drawPath(pin);
    p.setBrush(colour::paper);
    p.drawEllipse(head, 2, 2);
}

void toolbarProperties(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blue);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setBrush(colour::paper);
    p.drawEllipse(QPointF(12, 7), 1.75, 1.75);
    p.drawRoundedRect(QRectF(10.5, 10, 3, 8.5), 1, 1);
    p.drawRect(QRectF(9, 10, 3, 1.75));
    p.drawRect(QRectF(9, 16.75, 6, 1.75));
}

void toolbarCopy(QPainter& p)
{
    page(p, QRectF(1.5, 1.5, 11, 14), 3, 0);
    page(p, QRectF(5.5, 4.5, 11, 14), 3, 4);
    // Into a folder at the bottom right.
    QPainterPath folderArea;
    folderArea.addRect(QRectF(10.5, 12, 13, 10.5));
    cutOut(p, folderArea, 1.0);
    closedFolder(p, QRectF(11.5, 12.5, 11, 9), 4, 1.5);
    p.setPen(pen(colour::green, 2));
    p.drawLine(QPointF(14, 17), QPointF(19.5, 17));
    QPainterPath head;
    head.moveTo(17, 14.5);
    head.lineTo(19.5, 17);
    head.lineTo(17, 19.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);
}

// ---- The icon library's own images, drawn on the 24 unit grid for 48 pixels -------------------------------

void libraryMove(QPainter& p)
{
    page(p, QRectF(1.5, 1.5, 12, 16), 3.5, 5);
    // The file leaves its place: a green arrow to the right.
    p.setPen(pen(colour::green, 2.5));
    p.drawLine(QPointF(10, 17), QPointF(20.5, 17));
    QPainterPath head;
    head.moveTo(17, 13.5);
    head.lineTo(20.5, 17);
    head.lineTo(17, 20.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);
}

void bubble(QPainter& p, const QRectF& r, bool tailLeft, const QColor& fill, const QColor& edge)
{
    QPainterPath shape;
    shape.addRoundedRect(r, 3, 3);
    QPainterPath tail;
    const qreal x = tailLeft ? r.left() + 4 : r.right() - 4;
    const qreal towards = tailLeft ? -1 : 1;
    tail.moveTo(x - 2, r.bottom() - 1);
    tail.lineTo(x + towards * 1.5, r.bottom() + 4);
    tail.lineTo(x + 2.5 * towards + (tailLeft ? 4 : -4), r.bottom() - 1);
    tail.closeSubpath();
    fillAndStroke(p, shape.united(tail), fill, edge);
}

void libraryComment(QPainter& p)
{
    bubble(p, QRectF(2.5, 3.5, 19, 13), true, colour::paper, colour::paperEdge);
    p.setPen(pen(colour::textLine, 1.5));
    p.drawLine(QPointF(6, 8), QPointF(18, 8));
    p.drawLine(QPointF(6, 12), QPointF(14, 12));
}

void slotBox(QPainter& p, bool arrowIn)
{
    // A catalog slot: a drawer with a label, and an arrow going in (save) or coming out (load).
    QPainterPath box;
    box.addRoundedRect(QRectF(2.5, 11.5, 19, 10), 1.5, 1.5);
    fillAndStroke(p, box, colour::blueLight, colour::blueDark);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::blueDark);
    p.drawRoundedRect(QRectF(9, 15, 6, 2.5), 1, 1);
    p.setPen(pen(arrowIn ? colour::green : colour::blue, 2.5));
    p.drawLine(QPointF(12, 2), QPointF(12, 9));
    QPainterPath head;
    if (arrowIn) {
        head.moveTo(8.5, 6);
        head.lineTo(12, 9.5);
        head.lineTo(15.5, 6);
    } else {
        head.moveTo(8.5, 5.5);
        head.lineTo(12, 2);
        head.lineTo(15.5, 5.5);
    }
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);
}

void librarySave(QPainter& p)
{
    slotBox(p, true);
}

void libraryLoad(QPainter& p)
{
    slotBox(p, false);
}

void libraryLanguage(QPainter& p)
{
    // Two people talking in different colours.
    bubble(p, QRectF(1.5, 2.5, 14, 10), true, colour::blueLight, colour::blueDark);
    bubble(p, QRectF(8.5, 9.5, 14, 10), false, colour::pencil, colour::pencilDark);
    p.setPen(pen(colour::ink, 1.5));
    p.drawLine(QPointF(12, 14.5), QPointF(19, 14.5));
}

void libraryTip(QPainter& p)
{
    // A lit bulb.
    QPainterPath glass;
    glass.moveTo(9, 16);
    glass.cubicTo(9, 13, 5, 12, 5, 8);
    glass.cubicTo(5, 4, 8.5, 1.5, 12, 1.5);
    glass.cubicTo(15.5, 1.5, 19, 4, 19, 8);
    glass.cubicTo(19, 12, 15, 13, 15, 16);
    glass.closeSubpath();
    fillAndStroke(p, glass, colour::pencil, colour::pencilDark, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::metal);
    p.drawRoundedRect(QRectF(9, 17, 6, 2), 0.75, 0.75);
    p.drawRoundedRect(QRectF(9, 19.75, 6, 2), 0.75, 0.75);
    p.setBrush(colour::ink);
    p.drawRoundedRect(QRectF(10.5, 22, 3, 1.5), 0.75, 0.75);
    p.setPen(pen(colour::paper, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(7.5, 4, 8, 8), 110 * 16, 60 * 16);
}

void libraryMail(QPainter& p)
{
    QPainterPath envelope;
    envelope.addRoundedRect(QRectF(1.5, 5.5, 21, 14), 1.5, 1.5);
    fillAndStroke(p, envelope, colour::paper, colour::paperEdge);
    QPainterPath flap;
    flap.moveTo(2.5, 6.5);
    flap.lineTo(12, 14);
    flap.lineTo(21.5, 6.5);
    p.setPen(pen(colour::paperEdge));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

void libraryWeb(QPainter& p)
{
    p.setPen(pen(colour::blueDark, 1.5));
    p.setBrush(colour::blueLight);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 4.5, 10);
    p.drawLine(QPointF(2, 12), QPointF(22, 12));
    p.drawLine(QPointF(12, 2), QPointF(12, 22));
    p.drawArc(QRectF(3.5, -2, 17, 11), 200 * 16, 140 * 16);
    p.drawArc(QRectF(3.5, 15, 17, 11), 20 * 16, 140 * 16);
}

QImage render(int size, qreal grid, const Drawing& draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / grid, size / grid);
    draw(p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct Output
{
    QString name;
    QImage image;
};

std::vector<Output> drawAll()
{
    std::vector<Output> out;
    const auto big = [](QPainter& p) {
        programIcon(p, true);
    };
    const auto small = [](QPainter& p) {
        programIcon(p, false);
    };
    out.push_back({QStringLiteral("quillnest.png"), render(256, 256, big)});
    out.push_back({QStringLiteral("quillnest-48.png"), render(48, 256, big)});
    out.push_back({QStringLiteral("quillnest-32.png"), render(32, 256, small)});
    out.push_back({QStringLiteral("quillnest-16.png"), render(16, 256, small)});
    out.push_back({QStringLiteral("tray.png"), render(32, 256, small)});
    out.push_back({QStringLiteral("tree-node.png"), render(16, 16, treeNode)});
    out.push_back({QStringLiteral("tree-node-selected.png"), render(16, 16, treeNodeSelected)});
    out.push_back({QStringLiteral("item.png"), render(16, 16, item)});
    const std::vector<std::pair<const char*, Drawing>> toolbar = {
        {"add", toolbarAdd},
        {"rename", toolbarRename},
        {"delete", toolbarDelete},
        {"find", toolbarFind},
        {"open", toolbarOpen},
        {"destination", toolbarDestination},
        {"properties", toolbarProperties},
        {"copy", toolbarCopy},
    };
    for (const auto& [name, draw] : toolbar) {
        for (int size : {24, 48}) {
            out.push_back({QStringLiteral("toolbar-%1-%2.png").arg(QLatin1String(name)).arg(size),
                           render(size, 24, draw)});
        }
    }
    // The icon library (built into DLL/icons_all.rcc): 48 pixel images numbered from 1. The toolbar takes 1,
    // 2, 16, 14, 13, 7, 5 and 9 for its buttons; the rest are the program's other subjects.
    const auto onGrid = [](qreal grid, Drawing draw) {
        return std::make_pair(grid, std::move(draw));
    };
    const std::vector<std::pair<qreal, Drawing>> library = {
        onGrid(24, toolbarAdd),         onGrid(24, toolbarRename),
        onGrid(16, treeNode),           onGrid(16, treeNodeSelected),
        onGrid(24, toolbarProperties),  onGrid(16, item),
        onGrid(24, toolbarDestination), onGrid(24, libraryMove),
        onGrid(24, toolbarCopy),        onGrid(24, libraryComment),
        onGrid(24, librarySave),        onGrid(24, libraryLoad),
        onGrid(24, toolbarOpen),        onGrid(24, toolbarFind),
        onGrid(24, libraryLanguage),    onGrid(24, toolbarDelete),
        onGrid(24, libraryTip),         onGrid(24, libraryMail),
        onGrid(24, libraryWeb),         onGrid(256, big),
    };
    for (size_t i = 0; i < library.size(); ++i) {
        out.push_back(
            {QStringLiteral("library/%1.png").arg(i + 1), render(48, library[i].first, library[i].second)});
    }
    return out;
}

// Every icon at 1x on a light and on a dark strip, then the small ones magnified without smoothing.
QImage contactSheet(const std::vector<Output>& icons)
{
    const int cell = 64;
    const int zoom = 4;
    const int width = int(icons.size()) * cell;
    std::vector<QPoint> zoomed;
    int x = 8;
    int y = 2 * cell + 8;
    int rowHeight = 0;
    for (const Output& o : icons) {
        const int w = o.image.width() * zoom;
        if (o.image.width() > 48) {
            zoomed.emplace_back(-1, -1);
            continue;
        }
        if (x + w > width) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        zoomed.emplace_back(x, y);
        x += w + 8;
        rowHeight = std::max(rowHeight, w);
    }
    QImage sheet(width, y + rowHeight + 8, QImage::Format_ARGB32);
    QPainter p(&sheet);
    p.fillRect(0, 0, width, cell, QColor(0xf4, 0xf5, 0xf7));
    p.fillRect(0, cell, width, cell, QColor(0x2a, 0x2d, 0x33));
    p.fillRect(0, 2 * cell, width, sheet.height() - 2 * cell, QColor(0xc8, 0xcc, 0xd2));
    for (size_t i = 0; i < icons.size(); ++i) {
        const QImage& img = icons[i].image;
        // The 256 pixel icon is shown reduced; its own file shows it at full size.
        const QImage shown = img.width() > cell - 8 ? img.scaled(cell - 8, cell - 8, Qt::KeepAspectRatio,
                                                                 Qt::SmoothTransformation)
                                                    : img;
        const QPoint at(int(i) * cell + (cell - shown.width()) / 2, (cell - shown.height()) / 2);
        p.drawImage(at, shown);
        p.drawImage(at + QPoint(0, cell), shown);
        if (zoomed[i].x() >= 0) {
            p.drawImage(QRect(zoomed[i], img.size() * zoom), img);
        }
    }
    p.end();
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [CONTACT_SHEET.png]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::vector<Output> icons = drawAll();
    if (!folder.mkpath(QStringLiteral("library"))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.filePath(QStringLiteral("library"))));
        return 1;
    }
    for (const Output& o : icons) {
        if (!o.image.save(folder.filePath(o.name), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(o.name)));
            return 1;
        }
    }
    if (argc > 2 && !contactSheet(icons).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
