/*
 * Tests the sort arrows that take the place of Qt's own indicator in a list header. The first
 * tests load the two arrow files through create and check the error when one is missing or is no
 * image. The next ones use a real tree view: SetHeaderIcons puts a SortArrowStyle on the header,
 * later calls move the arrow, and destroying the object gives the header back. The last test calls
 * placeArrow with plain rectangles, so the layout is checked without painting.
 */
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/ItemListModel.h"
#include "ui/mainwindow/SortArrowStyle.h"
#include "ui/mainwindow/cLVHeaderSortIcons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace quillnest;

class TestcLVHeaderSortIcons : public QObject
{
    Q_OBJECT

private:
    static QString programFolder() { return test::programFolder() + QDir::separator(); }

    static QIcon square()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::black);
        return QIcon(pixmap);
    }

private slots:
    void theArrowFilesHoldBothSizes()
    {
        Result<std::unique_ptr<cLVHeaderSortIcons>> icons = cLVHeaderSortIcons::create(programFolder());
        QVERIFY2(icons.ok(), qPrintable(icons.error().description()));
        for (const QString& file : {cLVHeaderSortIcons::ascendingFile(programFolder()),
                                    cLVHeaderSortIcons::descendingFile(programFolder())}) {
            // A successful create does not show which sizes a file holds, so each file is read
            // again as an icon.
            const QIcon icon(file);
            QVERIFY2(icon.availableSizes().contains(QSize(16, 16)), qPrintable(file));
            QVERIFY2(icon.availableSizes().contains(QSize(32, 32)), qPrintable(file));
        }
    }

    void aMissingOrBrokenArrowFailsTheCreation_data()
    {
        QTest::addColumn<QByteArray>("ascending");  // empty: the file is missing
        QTest::addColumn<QByteArray>("descending"); // empty: the file is missing
        QTest::addColumn<qint64>("number");
        QFile good(cLVHeaderSortIcons::ascendingFile(programFolder()));
        QVERIFY(good.open(QIODevice::ReadOnly));
        // The real ascending file serves as valid image bytes for either arrow.
        const QByteArray arrow = good.readAll();
        QTest::newRow("no ascending") << QByteArray() << arrow << qint64(Error::FileNotFound);
        QTest::newRow("no descending") << arrow << QByteArray() << qint64(Error::FileNotFound);
        QTest::newRow("a descending that is no image")
            << arrow << QByteArray("not an icon") << qint64(Error::FileAccess);
    }

    void aMissingOrBrokenArrowFailsTheCreation()
    {
        QFETCH(QByteArray, ascending);
        QFETCH(QByteArray, descending);
        QFETCH(qint64, number);
        QTemporaryDir folder;
        const QString root = folder.path() + QDir::separator();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ico")));
        // An empty array means the file is not written at all. That keeps FileNotFound apart from
        // FileAccess, which is expected for a file that exists but holds no image.
        if (!ascending.isEmpty())
            test::writeBytes(cLVHeaderSortIcons::ascendingFile(root), ascending);
        if (!descending.isEmpty())
            test::writeBytes(cLVHeaderSortIcons::descendingFile(root), descending);
        Result<std::unique_ptr<cLVHeaderSortIcons>> icons = cLVHeaderSortIcons::create(root);
        QVERIFY(!icons.ok());
        QCOMPARE(icons.error().number(), number);
    }

    // Each refusal row lacks exactly one thing, so it cannot pass because of another cause.
    void setHeaderIconsNeedsAListAndBothImages_data()
    {
        QTest::addColumn<bool>("withList");
        QTest::addColumn<bool>("withAscending");
        QTest::addColumn<bool>("withDescending");
        QTest::newRow("no list") << false << true << true;
        QTest::newRow("no ascending image") << true << false << true;
        QTest::newRow("no descending image") << true << true << false;
        QTest::newRow("everything") << true << true << true;
    }

    void setHeaderIconsNeedsAListAndBothImages()
    {
        QFETCH(bool, withList);
        QFETCH(bool, withAscending);
        QFETCH(bool, withDescending);
        ItemListModel model;
        QTreeView view;
        view.setModel(&model);
        QStyle* before = view.header()->style();
        // Declared after the view and so destroyed before it, while the header it may have
        // restyled still exists.
        cLVHeaderSortIcons icons(withAscending ? square() : QIcon(), withDescending ? square() : QIcon());
        if (withList)
            icons.setListView(&view);
        const bool expected = withList && withAscending && withDescending;
        QCOMPARE(icons.SetHeaderIcons(2, 0), expected);
        // After a refusal the column must read -1, not the 2 just asked for.
        QCOMPARE(icons.arrowColumn(), expected ? 2 : -1);
        // A refusal leaves the header as it was.
        QCOMPARE(view.header()->style() != before, expected);
    }

    void theArrowMovesAndShowsTheOrdersImage()
    {
        ItemListModel model;
        QTreeView view;
        view.setModel(&model);
        // Switched on first, so that finding it off later shows that SetHeaderIcons did it.
        view.header()->setSortIndicatorShown(true);
        QPixmap up(16, 16);
        up.fill(Qt::red);
        QPixmap down(16, 16);
        down.fill(Qt::blue);
        const QIcon ascending(up);
        const QIcon descending(down);
        {
            // The inner scope ends this object's life before the view's, so the header can be
            // checked afterwards.
            cLVHeaderSortIcons icons(ascending, descending);
            icons.setListView(&view);
            // Of the orders tried here, 0 shows the ascending image, while 3 and -1 show the
            // descending one. arrowOrder must return the number as it was given.
            QVERIFY(icons.SetHeaderIcons(0, 3));
            QVERIFY(!view.header()->isSortIndicatorShown());
            auto* style = qobject_cast<SortArrowStyle*>(view.header()->style());
            QVERIFY(style);
            QCOMPARE(style->arrowSection(), 0);
            // Copies of a QIcon share a cache key, so this tells the two icons apart without
            // comparing pixels.
            QCOMPARE(style->arrow().cacheKey(), descending.cacheKey());
            QCOMPARE(icons.arrowOrder(), 3);
            QVERIFY(icons.SetHeaderIcons(4, 0));
            // The header is taken once: the same style, the arrow moved.
            QCOMPARE(view.header()->style(), style);
            QCOMPARE(style->arrowSection(), 4);
            QCOMPARE(style->arrow().cacheKey(), ascending.cacheKey());
            QCOMPARE(icons.arrowColumn(), 4);
            QCOMPARE(icons.arrowOrder(), 0);
            QVERIFY(icons.SetHeaderIcons(1, -1));
            QCOMPARE(style->arrowSection(), 1);
            QCOMPARE(style->arrow().cacheKey(), descending.cacheKey());
            QCOMPARE(icons.arrowOrder(), -1);
        }
        // Gone with its arrows, the header paints in the application's style again.
        QCOMPARE(view.header()->style(), QApplication::style());
    }

    void theArrowSitsBesideTheCaptionOnItsAlignedSide_data()
    {
        QTest::addColumn<QRect>("label");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<QRect>("arrow");
        QTest::addColumn<QRect>("text");
        // The label spans x from 10 up to 110. A 16-pixel arrow in its height of 20 starts at 2 +
        // (20 - 16) / 2 = 4. In the first row the caption takes 10 + 30 = 40, and the gap puts the
        // arrow at 44.
        const QRect label(10, 2, 100, 20);
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
        // 16-pixel arrows, a 4-pixel gap; the arrow is centred vertically in the label.
        QTest::newRow("left: arrow right of the caption")
            << label << left << 30 << QRect(44, 4, 16, 16) << QRect(10, 2, 30, 20);
        // The caption ends at the right edge, 110 - 30 = 80, and the arrow stands before it at 80
        // - 4 - 16 = 60.
        QTest::newRow("right: arrow left of the caption")
            << label << right << 30 << QRect(60, 4, 16, 16) << QRect(80, 2, 30, 20);
        // Caption, gap and arrow take 30 + 4 + 16 = 50 of 100 pixels, so the pair starts at 10 +
        // 25 = 35 and the arrow at 35 + 30 + 4 = 69.
        QTest::newRow("centred counts as left, the pair centred")
            << label << centre << 30 << QRect(69, 4, 16, 16) << QRect(35, 2, 30, 20);
        // Arrow and gap keep their 20 pixels, which leaves the caption 80 of the 200 it wants; the
        // arrow lands at 10 + 80 + 4 = 94.
        QTest::newRow("left, too narrow: the caption gives way")
            << label << left << 200 << QRect(94, 4, 16, 16) << QRect(10, 2, 80, 20);
        // The mirror case: the caption starts at 110 - 80 = 30 and the arrow at 30 - 20 = 10, the
        // label's left edge.
        QTest::newRow("right, too narrow: the caption gives way")
            << label << right << 200 << QRect(10, 4, 16, 16) << QRect(30, 2, 80, 20);
        // With no caption the gap goes too: the arrow starts at 10, not 14.
        QTest::newRow("no caption, left")
            << label << left << 0 << QRect(10, 4, 16, 16) << QRect(10, 2, 0, 20);
        // The arrow touches the right edge, 110 - 16 = 94, and the empty text rectangle sits at
        // 110.
        QTest::newRow("no caption, right")
            << label << right << 0 << QRect(94, 4, 16, 16) << QRect(110, 2, 0, 20);
    }

    void theArrowSitsBesideTheCaptionOnItsAlignedSide()
    {
        QFETCH(QRect, label);
        QFETCH(int, alignment);
        QFETCH(int, textWidth);
        QFETCH(QRect, arrow);
        QFETCH(QRect, text);
        const SortArrowStyle::Placement placement =
            SortArrowStyle::placeArrow(label, Qt::Alignment(alignment), textWidth, QSize(16, 16), 4);
        QCOMPARE(placement.arrow, arrow);
        QCOMPARE(placement.text, text);
    }
};

QTEST_MAIN(TestcLVHeaderSortIcons)
#include "tst_cLVHeaderSortIcons.moc"
