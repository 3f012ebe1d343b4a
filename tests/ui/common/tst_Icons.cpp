/*
 * Tests the icon resources and the QIcon objects that Icons builds from them. The resources are
 * registered in initTestCase, before the first case runs, because the cases open the ":/icons/"
 * paths themselves. Table cases draw their rows from the slot with the _data suffix: the PNGs are
 * first checked as plain files, then icons are rendered at a given side and compared with those
 * PNGs. Several cases also compare against a wrong drawing and expect a difference, so that a
 * match means something.
 */
#include "ImageCompare.h"
#include "ui/common/Icons.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <algorithm>

using quillnest::Icons;
using quillnest::test::differenceOf;

namespace {

// Brings a PNG of whatever stored format to one 32-bit layout with straight alpha, so the counting
// loop in imageIsDrawn deals with a single format.
QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage shown(const QIcon& icon, int side)
{
    return icon.pixmap(QSize(side, side)).toImage();
}

// Sorted so that the result can be compared with an ascending list, whatever order the icon
// reports its sizes in. The width can stand for the size because the images are square, which
// imageIsDrawn checks.
QList<int> sidesOf(const QIcon& icon)
{
    QList<int> sides;
    for (const QSize& size : icon.availableSizes()) {
        sides.append(size.width());
    }
    std::sort(sides.begin(), sides.end());
    return sides;
}

} // namespace

class tst_Icons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void imageIsDrawn_data();
    void imageIsDrawn();
    void toolbarButtonShowsItsImages_data();
    void toolbarButtonShowsItsImages();
    void noToolbarImageForOtherNumbers_data();
    void noToolbarImageForOtherNumbers();
    void windowIconHasEverySize();
    void listAndTreeIconsAreTheirFiles();
};

void tst_Icons::initTestCase()
{
    // The cases below read the resource paths directly, as the tray seam does; registering twice is harmless.
    Icons::initResources();
    Icons::initResources();
}

void tst_Icons::imageIsDrawn_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("side");
    QTest::newRow("window 256") << QStringLiteral(":/icons/quillnest.png") << 256;
    for (int side : {16, 32, 48}) {
        const QString path = QStringLiteral(":/icons/quillnest-%1.png").arg(side);
        QTest::newRow(qPrintable(path)) << path << side;
    }
    QTest::newRow("tree node") << QStringLiteral(":/icons/tree-node.png") << 16;
    QTest::newRow("tree node selected") << QStringLiteral(":/icons/tree-node-selected.png") << 16;
    QTest::newRow("item") << QStringLiteral(":/icons/item.png") << 16;
    // The path is asked of Icons instead of being spelled out, so the row tests the file that is
    // really named for the tray.
    QTest::newRow("tray") << Icons::trayIconPath() << 32;
    for (const char* name :
         {"add", "rename", "delete", "find", "open", "destination", "properties", "copy"}) {
        for (int side : {24, 48}) {
            const QString path =
                QStringLiteral(":/icons/toolbar-%1-%2.png").arg(QLatin1String(name)).arg(side);
            QTest::newRow(qPrintable(path)) << path << side;
        }
    }
}

void tst_Icons::imageIsDrawn()
{
    QFETCH(QString, path);
    QFETCH(int, side);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QImage image(path);
    QVERIFY(!image.isNull());
    // Must hold before the loop below, which reads side times side pixels and would step outside a
    // smaller image. A failed QCOMPARE leaves the slot at once.
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY(image.hasAlphaChannel());
    // A shape on a clear ground: neither an empty canvas nor a filled square.
    const QImage pixels = argb(image);
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int alpha = qAlpha(pixels.pixel(x, y));
            clear += alpha == 0 ? 1 : 0;
            solid += alpha == 255 ? 1 : 0;
        }
    }
    QVERIFY2(clear > 0, "no transparent pixel");
    // At least a fifth of the canvas has to be fully opaque, by integer division: 51 of 256 pixels
    // at side 16, 460 of 2304 at side 48. Half-transparent pixels count neither as clear nor as
    // solid.
    QVERIFY2(solid >= side * side / 5, "mostly transparent");
}

void tst_Icons::toolbarButtonShowsItsImages_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    // The numbers skip 5, which noToolbarImageForOtherNumbers lists as the separator, without an
    // image.
    QTest::newRow("1 add") << 1 << QStringLiteral("add");
    QTest::newRow("2 rename") << 2 << QStringLiteral("rename");
    QTest::newRow("3 delete") << 3 << QStringLiteral("delete");
    QTest::newRow("4 find") << 4 << QStringLiteral("find");
    QTest::newRow("6 open") << 6 << QStringLiteral("open");
    QTest::newRow("7 destination") << 7 << QStringLiteral("destination");
    QTest::newRow("8 properties") << 8 << QStringLiteral("properties");
    QTest::newRow("9 copy") << 9 << QStringLiteral("copy");
}

void tst_Icons::toolbarButtonShowsItsImages()
{
    QFETCH(int, button);
    QFETCH(QString, name);
    const QIcon icon = Icons::toolbar(button);
    QVERIFY(!icon.isNull());
    QCOMPARE(sidesOf(icon), (QList<int>{24, 48}));
    // Each size shows its own drawing, not a rescaled other one, and the button gets its own images.
    for (int side : {24, 48}) {
        const QImage expected(QStringLiteral(":/icons/toolbar-%1-%2.png").arg(name).arg(side));
        COMPARE_IMAGES(shown(icon, side), expected);
        // The comparison tells drawings apart: the other size rescaled, or another button's image, fails.
        const int otherSide = side == 24 ? 48 : 24;
        const QImage rescaled = QImage(QStringLiteral(":/icons/toolbar-%1-%2.png").arg(name).arg(otherSide))
                                    .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(!differenceOf(shown(icon, side), rescaled).isEmpty());
        // Button 1 is held against button 2 and the others against button 1, so a button is never
        // compared with itself.
        const int otherButton = button == 1 ? 2 : 1;
        QVERIFY(!differenceOf(shown(icon, side), shown(Icons::toolbar(otherButton), side)).isEmpty());
    }
}

void tst_Icons::noToolbarImageForOtherNumbers_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("separator") << 5;
    QTest::newRow("zero") << 0;
    // The highest button number with an image is 9, so 10 is the first one beyond the range.
    QTest::newRow("past the last") << 10;
    QTest::newRow("negative") << -1;
}

void tst_Icons::noToolbarImageForOtherNumbers()
{
    QFETCH(int, button);
    QVERIFY(Icons::toolbar(button).isNull());
}

void tst_Icons::windowIconHasEverySize()
{
    const QIcon icon = Icons::windowIcon();
    // The list must match exactly: a size too many fails just as a missing one does.
    QCOMPARE(sidesOf(icon), (QList<int>{16, 32, 48, 256}));
    COMPARE_IMAGES(shown(icon, 16), QImage(QStringLiteral(":/icons/quillnest-16.png")));
}

void tst_Icons::listAndTreeIconsAreTheirFiles()
{
    const QImage closed(QStringLiteral(":/icons/tree-node.png"));
    const QImage open(QStringLiteral(":/icons/tree-node-selected.png"));
    const QImage document(QStringLiteral(":/icons/item.png"));
    COMPARE_IMAGES(shown(Icons::treeNode(), 16), closed);
    COMPARE_IMAGES(shown(Icons::treeNodeSelected(), 16), open);
    COMPARE_IMAGES(shown(Icons::item(), 16), document);
    // If two of these files held the same drawing, the comparisons above could not notice icons
    // that had been swapped.
    QVERIFY(!differenceOf(closed, open).isEmpty());
    QVERIFY(!differenceOf(document, closed).isEmpty());
}

// Rendering icons goes through QPixmap, which needs the GUI application that this macro creates.
// The moc output is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_Icons)
#include "tst_Icons.moc"
