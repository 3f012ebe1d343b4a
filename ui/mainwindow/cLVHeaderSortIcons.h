#pragma once

#include "platform/Result.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <memory>

class QHeaderView;
class QTreeView;

namespace quillnest {

class SortArrowStyle;

// The item list's header sort arrows: image 0 ascending, image 1 descending, loaded from the program folder.
// It shows the arrow of the sorted column; the sorting itself is ColumnSorting's.
class cLVHeaderSortIcons
{
public:
    // The arrows as given; a null icon stands for an image that is missing, with which nothing is shown.
    cLVHeaderSortIcons(QIcon ascending, QIcon descending);
    ~cLVHeaderSortIcons();
    cLVHeaderSortIcons(const cLVHeaderSortIcons&) = delete;
    cLVHeaderSortIcons& operator=(const cLVHeaderSortIcons&) = delete;

    // Loads "ico/sortascending.ico" and "ico/sortdescending.ico" of the program folder (which ends with a
    // separator), every size each file holds. A missing or unreadable file fails the creation.
    static Result<std::unique_ptr<cLVHeaderSortIcons>> create(const QString& programFolder);
    static QString ascendingFile(const QString& programFolder);
    static QString descendingFile(const QString& programFolder);

    QTreeView* ListView() const { return m_listView; }
    void setListView(QTreeView* list) { m_listView = list; }

    // Shows the arrow of `order` (0 ascending, any other value descending) on the 0-based column and takes
    // it off every other. False, and nothing changed, without a list, without both images or without a
    // header. The list's header is taken on the first call that gets this far and kept from then on.
    bool SetHeaderIcons(int column, int order);

    // The column showing an arrow and its order as last set; -1 and 0 before any.
    int arrowColumn() const { return m_arrowColumn; }
    int arrowOrder() const { return m_arrowOrder; }

private:
    QIcon m_images[2];
    QPointer<QTreeView> m_listView;
    bool m_headerTaken = false;
    QPointer<QHeaderView> m_header;
    QPointer<SortArrowStyle> m_style;
    int m_arrowColumn = -1;
    int m_arrowOrder = 0;
};

} // namespace quillnest
