#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace quillnest {

class MainMenus;

// The toolbar's images from the icon library, a Qt binary resource file ("DLL/icons_all.rcc") of numbered
// images. The images the library gives are ImageList4: every image named by a number alone ("7.png") that is
// exactly 48 x 48 pixels with 32 bits and an alpha channel, in number order (2 before 10).
class IconLibrary
{
public:
    static constexpr int kIconSide = 48;

    struct Image
    {
        // The number the library names the image by.
        int number;
        // "#" and the number, a space, the image data's byte size, a space, "48x48".
        QString key;
        QImage image;
    };

    // The library's images; nothing when the file does not open as a resource library (missing, or not one).
    static std::optional<QList<Image>> collect(const QString& libraryPath);
    // The image of toolbar button 1 to 9 as a 1-based place in ImageList4; 0 for the separator and for any
    // other number.
    static int imageOfButton(int button);

    // Takes the library's images into ImageList4 and gives them to the toolbar. A library that does not
    // open changes nothing, so the buttons keep their design-time images. Otherwise the buttons lose their
    // images, and get the mapped ones in button order up to the first button whose image the library lacks;
    // from that button on they stay without images.
    void GetIconsFromLibrary(const QString& libraryPath, MainMenus& menus);

    const QList<Image>& images() const { return m_images; }

private:
    QList<Image> m_images;
};

} // namespace quillnest
