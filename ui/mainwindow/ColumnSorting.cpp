#include "ui/mainwindow/ColumnSorting.h"

#include "items/ItemListModel.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "ui/mainwindow/cLVHeaderSortIcons.h"

#include <QHeaderView>
#include <QTreeView>
#include <cstdlib>
#include <optional>

namespace quillnest {

ColumnSorting::ColumnSorting(QTreeView* list, CatalogSession& session, const QString& programFolder,
                             QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_session(session)
    , m_tags(ItemListModel::kColumnCount)
{
    // The view must never sort by itself: after a click the rows stay where the click put them, and later
    // rows are appended.
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &ColumnSorting::columnClick);

    Result<std::unique_ptr<cLVHeaderSortIcons>> icons = cLVHeaderSortIcons::create(programFolder);
    if (!icons) {
        qWarning("The header's sort arrows are missing (%s): the list sorts without them",
                 qUtf8Printable(icons.error().description()));
        return;
    }
    m_sortIcons = std::move(icons).value();
    m_sortIcons->setListView(m_list);
    (void)m_sortIcons->SetHeaderIcons(0, 3);
}

ColumnSorting::~ColumnSorting() = default;

void ColumnSorting::setBusy(Busy* busy, const QString& title)
{
    m_busy = busy;
    m_busyTitle = title;
}

void ColumnSorting::columnClick(int column)
{
    if (column < 0 || column >= m_tags.size() || m_session.commandsHeld())
        return;
    QString& tag = m_tags[column];
    const QString tagBefore = tag;
    if (m_sortKey == column)
        tag = QString::number(~tag.toInt());
    const int order = std::abs(tag.toInt()) != 0 ? 1 : 0;
    bool sorted = true;
    {
        // Window events run while a long sort works, so nothing may change the rows meanwhile.
        std::optional<LongCommandHold> hold;
        if (m_busy != nullptr)
            hold.emplace(m_session);
        sorted = m_session.items().sortRows(column, order ? Qt::DescendingOrder : Qt::AscendingOrder, m_busy,
                                            m_busyTitle);
    }
    if (!sorted) {
        tag = tagBefore;
        return;
    }
    m_sortOrder = order;
    m_sortKey = column;
    if (m_sortIcons)
        (void)m_sortIcons->SetHeaderIcons(m_sortKey, m_sortOrder);
}

} // namespace quillnest
