// Draws the list header's two sort arrows, ico/sortascending.ico and ico/sortdescending.ico, each with a
// 16 x 16 and a 32 x 32 image. Not part of the CMake build: the .ico files are committed and the build copies
// them beside the binaries. After changing a drawing, rebuild them with
//
//   QT_FLAGS=$(pkg-config --cflags --libs Qt6Gui)
//   g++ -std=c++20 -fPIC -O1 resources/icons/draw_sort_arrows.cpp -o /tmp/draw_sort_arrows $QT_FLAGS
//   QT_QPA_PLATFORM=offscreen /tmp/draw_sort_arrows resources/ico
//
// Qt's ico writer puts one image in a file; both sizes go into one file by joining the writer's single-image
// files: one header, one directory entry per image, then the images' data.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;
// A grey that reads on light and on dark header backgrounds.
const QColor kArrowFill(0x5b, 0x6b, 0x7d);
const QColor kArrowEdge(0x3c, 0x48, 0x55);

// A triangle on a 16-unit grid, pointing up for ascending, down for descending; its corners lie on half
// units so the flat edge is crisp at 1x and at 2x.
QImage drawArrow(int size, bool ascending)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    QPainterPath triangle;
    if (ascending) {
        triangle.moveTo(8, 4.5);
        triangle.lineTo(12.5, 10.5);
        triangle.lineTo(3.5, 10.5);
    } else {
        triangle.moveTo(3.5, 5.5);
        triangle.lineTo(12.5, 5.5);
        triangle.lineTo(8, 11.5);
    }
    triangle.closeSubpath();
    QPen edge(kArrowEdge, 1.0);
    edge.setJoinStyle(Qt::RoundJoin);
    p.setPen(edge);
    p.setBrush(kArrowFill);
    p.drawPath(triangle);
    p.end();
    return image;
}

QByteArray singleIco(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image)) {
        std::fprintf(stderr, "ico writer: %s\n", qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

QByteArray joinIcos(const std::vector<QByteArray>& files)
{
    QByteArray header(kHeaderSize, '\0');
    qToLittleEndian<quint16>(1, header.data() + 2);
    qToLittleEndian<quint16>(quint16(files.size()), header.data() + 4);
    QByteArray entries;
    QByteArray data;
    qint64 offset = kHeaderSize + kEntrySize * qint64(files.size());
    for (const QByteArray& file : files) {
        QByteArray entry = file.mid(kHeaderSize, kEntrySize);
        const quint32 size = qFromLittleEndian<quint32>(entry.constData() + 8);
        const quint32 start = qFromLittleEndian<quint32>(entry.constData() + 12);
        qToLittleEndian<quint32>(quint32(offset + data.size()), entry.data() + 12);
        entries += entry;
        data += file.mid(start, size);
    }
    return header + entries + data;
}

bool writeArrow(const QString& folder, const char* name, bool ascending)
{
    std::vector<QByteArray> files;
    for (int size : {16, 32}) {
        files.push_back(singleIco(drawArrow(size, ascending)));
        if (files.back().isEmpty())
            return false;
    }
    QFile out(QDir(folder).filePath(QLatin1String(name)));
    const QByteArray bytes = joinIcos(files);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    std::printf("%s\n", qPrintable(out.fileName()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const bool ok =
        writeArrow(folder, "sortascending.ico", true) && writeArrow(folder, "sortdescending.ico", false);
    return ok ? 0 : 1;
}
