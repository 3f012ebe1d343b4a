/*
 * Checks layout arithmetic, twips conversion and centring on plain numbers, without a window or an
 * application object. The expected values repeat constants of the layout, such as the bar's width
 * of 70, so a change of those constants has to be followed here.
 */
#include "ui/common/Twips.h"
#include "ui/common/WindowHelpers.h"
#include "ui/mainwindow/MainLayout.h"

#include <QTest>

using namespace quillnest;

class TestMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void resizedPanesMeetAtTheSplitter()
    {
        // The tree and the list go by the rounded 2400, while the bar keeps 2400.4; the list
        // starts at 2400 + 70 = 2470.
        const MainLayout::Panes panes = MainLayout::resized(11400, 6000, 2400.4);
        QCOMPARE(panes.tree, QRectF(0, 0, 2400, 6000));
        QCOMPARE(panes.splitter, QRectF(2400.4, 0, 70, 6000));
        // The list's right edge lies at client width + splitter width - 80.
        QCOMPARE(panes.list, QRectF(2470, 0, 11400 - 2400 - 80, 6000));
    }

    void releasedSplitterStaysInside_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("treeWidth");
        QTest::addColumn<double>("splitterLeft");
        QTest::addColumn<double>("listLeft");
        QTest::addColumn<double>("listWidth");
        // The tree width is kept between 10 and 11400 - 100 = 11300. The bar then starts 25 after
        // it and the list 95 after it: 10, 35 and 105 here.
        QTest::newRow("far left") << -500.0 << 10.0 << 35.0 << 105.0 << 11400.0 - 10 - 90;
        QTest::newRow("beyond the right edge")
            << 20000.0 << 11300.0 << 11325.0 << 11395.0 << 11400.0 - 11300 - 90;
        QTest::newRow("inside") << 3000.0 << 3000.0 << 3025.0 << 3095.0 << 11400.0 - 3000 - 90;
        QTest::newRow("half to even") << 2500.5 << 2500.0 << 2525.0 << 2595.0 << 11400.0 - 2500 - 90;
    }

    void releasedSplitterStaysInside()
    {
        QFETCH(double, left);
        QFETCH(double, treeWidth);
        QFETCH(double, splitterLeft);
        QFETCH(double, listLeft);
        QFETCH(double, listWidth);
        const MainLayout::Panes panes = MainLayout::released(11400, 6000, left);
        QCOMPARE(panes.tree.width(), treeWidth);
        QCOMPARE(panes.splitter.x(), splitterLeft);
        QCOMPARE(panes.list.x(), listLeft);
        QCOMPARE(panes.list.width(), listWidth);
    }

    void dragKeepsTheBarUnderTheMouse()
    {
        // The new position is left + mouse - 35, so 2400 and 135 give 2500.
        QCOMPARE(MainLayout::draggedLeft(2400, 35), 2400.0);
        QCOMPARE(MainLayout::draggedLeft(2400, 135), 2500.0);
        QCOMPARE(MainLayout::draggedLeft(2400, -65), 2300.0);
    }

    void twipsAndPixels()
    {
        // 1440 twips make an inch, so 1875 twips are 1875 * 96 / 1440 = 125 pixels at 96 dpi.
        QCOMPARE(Twips::toPixels(1440, 96), 96);
        QCOMPARE(Twips::toPixels(1875, 96), 125);
        QCOMPARE(Twips::toTwips(125, 96), 1875.0);
    }

    void centringRoundsHalvesToEven()
    {
        QCOMPARE(WindowHelpers::centredOffset(1280, 760), 260);
        QCOMPARE(WindowHelpers::centredOffset(1280, 761), 260); // 259.5
        QCOMPARE(WindowHelpers::centredOffset(1280, 763), 258); // 258.5
        // A window wider than the area gets a negative offset: (800 - 900) / 2 = -50.
        QCOMPARE(WindowHelpers::centredOffset(800, 900), -50);
    }
};

QTEST_APPLESS_MAIN(TestMainLayout)
#include "tst_MainLayout.moc"
