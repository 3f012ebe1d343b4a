#include "ui/mainwindow/cLVHeaderSortIcons.h"

#include "ui/mainwindow/SortArrowStyle.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QPixmap>
#include <QTreeView>

namespace quillnest {

namespace {

Result<QIcon> loadIcon(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return Error::fileNotFound();
    QImageReader reader(file);
    QIcon icon;
    // An .ico carries one image per size; each becomes a size of the icon, so high-DPI screens get theirs.
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    if (icon.isNull())
        return Error::fileAccess();
    return icon;
}

} // namespace

cLVHeaderSortIcons::cLVHeaderSortIcons(QIcon ascending, QIcon descending)
    : m_images{std::move(ascending), std::move(descending)}
{}

cLVHeaderSortIcons::~cLVHeaderSortIcons()
{
    // The header may outlive this object: it goes back to the application's style.
    if (m_header && m_style) {
        m_header->setStyle(nullptr);
        delete m_style;
    }
}

QString cLVHeaderSortIcons::ascendingFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("ico/sortascending.ico");
}

QString cLVHeaderSortIcons::descendingFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("ico/sortdescending.ico");
}

Result<std::unique_ptr<cLVHeaderSortIcons>> cLVHeaderSortIcons::create(const QString& programFolder)
{
    Result<QIcon> ascending = loadIcon(ascendingFile(programFolder));
    if (!ascending)
        return ascending.error();
    Result<QIcon> descending = loadIcon(descendingFile(programFolder));
    if (!descending)
        return descending.error();
    return std::make_unique<cLVHeaderSortIcons>(std::move(ascending).value(), std::move(descending).value());
}

bool cLVHeaderSortIcons::SetHeaderIcons(int column, int order)
{
    if (!m_listView || m_images[0].isNull() || m_images[1].isNull())
        return false;
    if (!m_headerTaken) {
        m_headerTaken = true;
        m_header = m_listView->header();
        if (m_header) {
            // The arrows are this object's; the header's own indicator would be a second one.
            m_header->setSortIndicatorShown(false);
            m_style = new SortArrowStyle;
            m_style->setParent(m_header);
            m_header->setStyle(m_style);
        }
    }
    if (!m_header || !m_style)
        return false;
    m_arrowColumn = column;
    m_arrowOrder = order;
    m_style->setArrow(column, m_images[order != 0 ? 1 : 0]);
    m_header->viewport()->update();
    return true;
}

} // namespace quillnest
