#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTest>

namespace quillnest::test {

// A pixmap keeps its pixels premultiplied, and how Qt rounds on the way in depends on the CPU's vector unit,
// so both sides are compared premultiplied and a channel may differ by one step. A different drawing differs
// by far more than that.
inline constexpr int kChannelTolerance = 1;

inline QByteArray differenceOf(const QImage& actualImage, const QImage& expectedImage)
{
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (actual.size() != expected.size()) {
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height())
            .toUtf8();
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (qAbs(qAlpha(a) - qAlpha(e)) > kChannelTolerance ||
                qAbs(qRed(a) - qRed(e)) > kChannelTolerance ||
                qAbs(qGreen(a) - qGreen(e)) > kChannelTolerance ||
                qAbs(qBlue(a) - qBlue(e)) > kChannelTolerance) {
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(e, 8, 16, QLatin1Char('0'))
                    .toUtf8();
            }
        }
    }
    return {};
}

} // namespace quillnest::test

// Compares two images as differenceOf does, naming the first pixel that differs.
#define COMPARE_IMAGES(actual, expected)                                                                     \
    do {                                                                                                     \
        const QByteArray difference = quillnest::test::differenceOf((actual), (expected));                   \
        QVERIFY2(difference.isEmpty(), difference.constData());                                              \
    } while (false)
