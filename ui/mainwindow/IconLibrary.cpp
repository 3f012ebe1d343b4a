#include "ui/mainwindow/IconLibrary.h"

#include "ui/mainwindow/MainMenuTable.h"
#include "ui/mainwindow/MainMenus.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <array>
#include <utility>

namespace quillnest {

namespace {

// A root of its own, so the library's names never mix with the images compiled into the program.
const QString kMapRoot = QStringLiteral("/quillnest-icon-library");
constexpr int kIconDepth = 32;

// Button and the place of its image in ImageList4, in button order.
constexpr std::array<std::pair<int, int>, 8> kButtonImages = {{{kAddButton, 1},
                                                               {kRenameButton, 2},
                                                               {kDeleteButton, 16},
                                                               {kFindButton, 14},
                                                               {kOpenFileButton, 13},
                                                               {kDestinationButton, 7},
                                                               {kPropertiesButton, 5},
                                                               {kCopyToButton, 9}}};

// The number an image is named by: its name before the suffix, decimal digits only.
std::optional<int> numberOf(const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    if (name.isEmpty() || name.size() > 9)
        return std::nullopt;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return name.toInt();
}

// Registers the library for as long as it lives; a resource file stays in use while registered.
class RegisteredLibrary
{
public:
    explicit RegisteredLibrary(const QString& path)
        : m_path(path)
        , m_registered(QResource::registerResource(path, kMapRoot))
    {}
    ~RegisteredLibrary()
    {
        if (m_registered)
            QResource::unregisterResource(m_path, kMapRoot);
    }
    RegisteredLibrary(const RegisteredLibrary&) = delete;
    RegisteredLibrary& operator=(const RegisteredLibrary&) = delete;

    bool isRegistered() const { return m_registered; }

private:
    QString m_path;
    bool m_registered;
};

// Whether a file starts as a binary resource file does: the magic "qres" and the rest of the header. Qt
// keeps a buffer of every file it failed to register, so a file that is plainly no library is turned away
// before Qt sees it.
bool looksLikeLibrary(const QString& path)
{
    constexpr qint64 kHeaderSize = 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(kHeaderSize);
    return header.size() == kHeaderSize && header.startsWith("qres");
}

} // namespace

std::optional<QList<IconLibrary::Image>> IconLibrary::collect(const QString& libraryPath)
{
    if (libraryPath.isEmpty() || !QFileInfo(libraryPath).isFile() || !looksLikeLibrary(libraryPath))
        return std::nullopt;
    const RegisteredLibrary library(libraryPath);
    if (!library.isRegistered())
        return std::nullopt;

    QStringList paths;
    QDirIterator entries(QLatin1Char(':') + kMapRoot, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths.append(entries.next());
    // Among images of one number in different folders, the first path wins, whatever order the resource
    // tree hands them out in.
    std::sort(paths.begin(), paths.end());

    QList<Image> images;
    for (const QString& path : std::as_const(paths)) {
        const std::optional<int> number = numberOf(path);
        if (!number)
            continue;
        const bool taken = std::any_of(images.cbegin(), images.cend(),
                                       [&](const Image& image) { return image.number == *number; });
        if (taken)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        const QImage image = QImage::fromData(data);
        // A palette image can carry alpha too; only true 32-bit images with alpha count, as the toolbar
        // asks for 48 x 48 at 32 bits.
        if (image.width() != kIconSide || image.height() != kIconSide || image.depth() != kIconDepth ||
            !image.hasAlphaChannel())
            continue;
        const QString key = QStringLiteral("#%1 %2 %3x%3").arg(*number).arg(data.size()).arg(kIconSide);
        images.append({*number, key, image});
    }
    std::sort(images.begin(), images.end(),
              [](const Image& a, const Image& b) { return a.number < b.number; });
    return images;
}

int IconLibrary::imageOfButton(int button)
{
    for (const auto& [index, image] : kButtonImages) {
        if (index == button)
            return image;
    }
    return 0;
}

void IconLibrary::GetIconsFromLibrary(const QString& libraryPath, MainMenus& menus)
{
    std::optional<QList<Image>> images = collect(libraryPath);
    if (!images)
        return;
    for (const auto& [button, image] : kButtonImages)
        menus.setToolbarIcon(button, QIcon());
    m_images = std::move(*images);
    for (const auto& [button, image] : kButtonImages) {
        if (image > m_images.size())
            break;
        menus.setToolbarIcon(button, QIcon(QPixmap::fromImage(m_images.at(image - 1).image)));
    }
}

} // namespace quillnest
