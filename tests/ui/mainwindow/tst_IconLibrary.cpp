// The toolbar's images from the icon library: the project's own DLL/icons_all.rcc and libraries packed in
// the test from images made for each case.
#include "FakePlatform.h"
#include "ImageCompare.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "ui/common/Icons.h"
#include "ui/mainwindow/IconLibrary.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QProcess>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

// The buttons and the place of their image in the library, as the toolbar shows them.
const QList<std::pair<int, int>> kMapping = {{1, 1},  {2, 2}, {3, 16}, {4, 14},
                                             {6, 13}, {7, 7}, {8, 5},  {9, 9}};

// Numbers start at 1, as in the library, so the file and the packed image share their number.
QString sourceImage(int number)
{
    return test::sourceFolder() + u"/resources/icons/library/%1.png"_s.arg(number);
}

// Asks for the icon at the library's own side length, so the comparison is not made on a scaled
// image. A button without an icon gives a null image.
QImage shownOn(QAction* button)
{
    return button->icon().pixmap(QSize(IconLibrary::kIconSide, IconLibrary::kIconSide)).toImage();
}

// An image of its own for each number: a disc whose colour and size follow the number, half transparent
// at the edge, so two numbers never look alike.
QImage drawn(int number, QSize size = QSize(48, 48))
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the area around the disc has to be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    // The remainders keep the channels within 0 to 255 and the radius within 4 to 21, which fits a
    // 48 pixel square around its centre at 24. Number 10 gives the colour (18, 202, 54) and radius
    // 14.
    p.setBrush(QColor((number * 53) % 256, (number * 97) % 256, (number * 31) % 256, 200));
    p.drawEllipse(QPoint(size.width() / 2, size.height() / 2), 4 + number % 18, 4 + number % 18);
    // The painter has to let go of the image before it is returned.
    p.end();
    return image;
}

// A 48 x 48 palette image with a transparent colour: 8 bits per pixel, alpha in its palette.
QImage paletteImage()
{
    QImage image(48, 48, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 30, 30, 255)});
    // Index 0 is the transparent entry; the loop then draws an opaque diagonal with index 1.
    image.fill(0);
    for (int i = 10; i < 38; ++i)
        image.setPixel(i, i, 1);
    return image;
}

// Packs the files of `folder` into a binary resource library under the prefix "/icons" with rcc, as the
// build packs the program's own.
QString packLibrary(const QString& folder, const QStringList& files)
{
    // File names in a .qrc are relative to the .qrc itself, which is therefore written into the
    // same folder as the images. 1.png becomes /icons/1.png in the library.
    QString qrc = u"<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/icons\">"_s;
    for (const QString& file : files)
        qrc += u"<file>%1</file>"_s.arg(file);
    qrc += u"</qresource></RCC>"_s;
    const QString qrcPath = folder + u"/library.qrc"_s;
    test::writeBytes(qrcPath, qrc.toUtf8());
    const QString out = folder + u"/icons_all.rcc"_s;
    QProcess rcc;
    rcc.setWorkingDirectory(folder);
    rcc.start(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + u"/rcc"_s,
              {u"--binary"_s, qrcPath, u"-o"_s, out});
    // Waits without a time limit. A run that did not start, crashed or returned an error aborts
    // the whole test program, since the cases after it would have no library to read.
    if (!rcc.waitForFinished(-1) || rcc.exitStatus() != QProcess::NormalExit || rcc.exitCode() != 0)
        qFatal("rcc failed: %s", rcc.readAllStandardError().constData());
    return out;
}

// The key joins the number, the byte size of the PNG file and the fixed dimensions: image 7 from a
// file of 900 bytes has the key "#7 900 48x48".
QString keyOf(int number, const QString& file)
{
    return u"#%1 %2 48x48"_s.arg(number).arg(QFileInfo(file).size());
}

} // namespace

// The cases check two layers: IconLibrary::collect(), which turns a library file into a numbered
// list, and MainForm, which puts that list on the toolbar. An unreadable library gives no list at
// all and leaves the toolbar as it was. A readable one replaces the images, even when its list is
// empty. Cases with libraries of their own point ProgramFolder at the case folder before building
// the window, so that it starts on its design-time images and only the explicit
// GetIconsFromLibrary() call loads anything.
class TestIconLibrary : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    // Rows of a data-driven test share the function name and so this folder.
    QString caseFolder() const
    {
        return m_app.root.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u"-files"_s);
    }

    // Design-time images are looked up by button number, so the library number in the mapping
    // plays no part here. Button 5 is not in the mapping and is not checked.
    void expectDesignTimeImages(MainForm& window)
    {
        for (const auto& [button, image] : kMapping) {
            (void)image;
            COMPARE_IMAGES(shownOn(window.menus().toolbarButton(button)),
                           Icons::toolbar(button).pixmap(QSize(48, 48)).toImage());
        }
    }

private slots:
    void init()
    {
        // The folder is made under the fixture's root before start(), so the root has to be usable
        // by then.
        QDir().mkpath(caseFolder());
        QVERIFY(m_app.start());
    }

    void cleanup() { m_app.finish(); }

    void programLibraryHasTwentyImagesInNumberOrder()
    {
        const std::optional<QList<IconLibrary::Image>> images =
            IconLibrary::collect(DataFiles::iconLibrary(m_app.context->ProgramFolder));
        QVERIFY(images);
        QCOMPARE(images->size(), 20);
        for (int i = 0; i < 20; ++i) {
            const IconLibrary::Image& image = images->at(i);
            // The order is numeric: 2 comes before 10, unlike in a sort by file name.
            QCOMPARE(image.number, i + 1);
            QCOMPARE(image.key, keyOf(i + 1, sourceImage(i + 1)));
            COMPARE_IMAGES(image.image, QImage(sourceImage(i + 1)));
        }
    }

    void mainWindowShowsTheMappedImages()
    {
        // The window loads the library the build lays out beside it.
        MainForm window(*m_app.context, *m_app.session);
        QCOMPARE(window.ImageList4().size(), 20);
        for (const auto& [button, image] : kMapping)
            COMPARE_IMAGES(shownOn(window.menus().toolbarButton(button)), QImage(sourceImage(image)));
        // Button 5 has no entry in kMapping and stays without an icon after the load.
        QVERIFY(window.menus().toolbarButton(5)->icon().isNull());
    }

    // Nine files go in and three come out: 1, 9 and 10. The others each break one condition: 2 has
    // 8 bits per pixel, 3 and 6 have the wrong size, 4 has no alpha channel, "named" is not a
    // number and -12 is negative.
    void onlyWholeImagesOfTheSizeAreCollected()
    {
        const QString folder = caseFolder();
        QVERIFY(drawn(1).save(folder + u"/1.png"_s));
        QVERIFY(paletteImage().save(folder + u"/2.png"_s));
        QVERIFY(drawn(3, QSize(32, 32)).save(folder + u"/3.png"_s));
        QVERIFY(drawn(4).convertToFormat(QImage::Format_RGB32).save(folder + u"/4.png"_s));
        QVERIFY(drawn(5).save(folder + u"/named.png"_s));
        QVERIFY(drawn(6, QSize(48, 49)).save(folder + u"/6.png"_s));
        QVERIFY(drawn(10).save(folder + u"/10.png"_s));
        QVERIFY(drawn(9).save(folder + u"/9.png"_s));
        QVERIFY(drawn(12).save(folder + u"/-12.png"_s));
        // The checks really see what they are meant to: the palette image keeps its 8 bits and its alpha.
        const QImage palette(folder + u"/2.png"_s);
        QCOMPARE(palette.depth(), 8);
        QVERIFY(palette.hasAlphaChannel());
        QVERIFY(!QImage(folder + u"/4.png"_s).hasAlphaChannel());

        // 10 is listed ahead of 9 here, while the result is expected in ascending order.
        const QString library =
            packLibrary(folder, {u"1.png"_s, u"2.png"_s, u"3.png"_s, u"4.png"_s, u"named.png"_s, u"6.png"_s,
                                 u"10.png"_s, u"9.png"_s, u"-12.png"_s});
        const std::optional<QList<IconLibrary::Image>> images = IconLibrary::collect(library);
        QVERIFY(images);
        QCOMPARE(images->size(), 3);
        const int numbers[] = {1, 9, 10};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(images->at(i).number, numbers[i]);
            QCOMPARE(images->at(i).key, keyOf(numbers[i], folder + u"/%1.png"_s.arg(numbers[i])));
            COMPARE_IMAGES(images->at(i).image, drawn(numbers[i]));
        }
    }

    void missingLibraryKeepsTheDesignTimeImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // This row's file is never written, so its content goes unused.
        QTest::newRow("missing") << u"none.rcc"_s << QByteArray();
        QTest::newRow("not a library") << u"text.rcc"_s << QByteArray("not a resource file\n");
        QTest::newRow("empty file") << u"empty.rcc"_s << QByteArray("");
        QTest::newRow("a header and nothing else") << u"short.rcc"_s << QByteArray("qres\0\0\0\x03");
    }

    void missingLibraryKeepsTheDesignTimeImages()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = caseFolder() + u"/"_s + name;
        if (name != u"none.rcc"_s)
            test::writeBytes(path, content);
        // No value at all, as opposed to an empty list: this is what tells the window to keep its
        // images.
        QVERIFY(!IconLibrary::collect(path));
        // A program folder without the library: the window keeps its own images.
        m_app.context->ProgramFolder = caseFolder() + QDir::separator();
        MainForm window(*m_app.context, *m_app.session);
        QVERIFY(window.ImageList4().isEmpty());
        expectDesignTimeImages(window);
        // A failed load by explicit call must not disturb the icons either. ImageList4 stays
        // empty, because the design-time images are not kept in it.
        window.GetIconsFromLibrary(path);
        QVERIFY(window.ImageList4().isEmpty());
        expectDesignTimeImages(window);
    }

    // The library can be read, but 1.png is too small and 2.png is a palette image, so the list is
    // empty. That counts as a successful load: the design-time icons are removed and nothing takes
    // their place.
    void libraryWithoutMatchingImagesLeavesNoImages()
    {
        const QString folder = caseFolder();
        QVERIFY(drawn(1, QSize(32, 32)).save(folder + u"/1.png"_s));
        QVERIFY(paletteImage().save(folder + u"/2.png"_s));
        const QString library = packLibrary(folder, {u"1.png"_s, u"2.png"_s});
        m_app.context->ProgramFolder = folder + QDir::separator();
        MainForm window(*m_app.context, *m_app.session);
        expectDesignTimeImages(window);
        window.GetIconsFromLibrary(library);
        QVERIFY(window.ImageList4().isEmpty());
        // Runs over all nine buttons, including 5, which has no library image.
        for (int button = 1; button <= 9; ++button)
            QVERIFY2(window.menus().toolbarButton(button)->icon().isNull(),
                     qPrintable(QString::number(button)));
    }

    void shortLibraryStopsAtTheFirstMissingImage_data()
    {
        QTest::addColumn<int>("count");
        // Buttons in order and the count of them that get an image.
        QTest::addColumn<int>("mappedButtons");
        QTest::newRow("one image") << 1 << 1;
        // Buttons 1 and 2 find images 1 and 2, then button 3 asks for 16 and the assignment ends.
        // Button 4 stays bare although its image 14 is in the library.
        QTest::newRow("fifteen: button 3 needs 16") << 15 << 2;
        // 16 is the highest number in the mapping, so all eight mapped buttons are served.
        QTest::newRow("sixteen: button 4 has 14") << 16 << 8;
    }

    void shortLibraryStopsAtTheFirstMissingImage()
    {
        QFETCH(int, count);
        QFETCH(int, mappedButtons);
        const QString folder = caseFolder();
        QStringList files;
        for (int number = 1; number <= count; ++number) {
            QVERIFY(drawn(number).save(folder + u"/%1.png"_s.arg(number)));
            files.append(u"%1.png"_s.arg(number));
        }
        const QString library = packLibrary(folder, files);
        m_app.context->ProgramFolder = folder + QDir::separator();
        MainForm window(*m_app.context, *m_app.session);
        window.GetIconsFromLibrary(library);
        // The list holds every collected image, even those that no button received.
        QCOMPARE(window.ImageList4().size(), count);
        for (int i = 0; i < kMapping.size(); ++i) {
            const auto& [button, image] = kMapping.at(i);
            QAction* action = window.menus().toolbarButton(button);
            // kMapping's order is the order of assignment, so the first mappedButtons entries have
            // their image and the later ones have lost even the design-time icon.
            if (i < mappedButtons)
                COMPARE_IMAGES(shownOn(action), drawn(image));
            else
                QVERIFY2(action->icon().isNull(), qPrintable(u"button %1"_s.arg(button)));
        }
    }

    // Registered resources are visible to the whole process. The name checked is the root the
    // library is mounted under, then its "/icons" prefix and the file name.
    void libraryIsReleasedAfterReading()
    {
        const QString folder = caseFolder();
        QVERIFY(drawn(1).save(folder + u"/1.png"_s));
        const QString library = packLibrary(folder, {u"1.png"_s});
        QVERIFY(IconLibrary::collect(library));
        // Unregistered again: its names are gone, and the library can be read a second time.
        QVERIFY(!QFile::exists(u":/quillnest-icon-library/icons/1.png"_s));
        QCOMPARE(IconLibrary::collect(library)->size(), 1);
    }
};

QTEST_MAIN(TestIconLibrary)
#include "tst_IconLibrary.moc"
