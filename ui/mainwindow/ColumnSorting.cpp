#include "ui/mainwindow/ColumnSorting.h"

#include "items/ItemListModel.h"
#include "platform/Result.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "ui/mainwindow/cLVHeaderSortIcons.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <cstdlib>
#include <optional>
#include <vector>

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
    Result<bool> sorted = true;
    std::vector<int> selected = takeSelectedRows();
    std::vector<int> newRows;
    {
        // Window events run while a long sort works, so nothing may change the rows meanwhile.
        std::optional<LongCommandHold> hold;
        if (m_busy != nullptr)
            hold.emplace(m_session);
        sorted = m_session.items().sortRows(column, order ? Qt::DescendingOrder : Qt::AscendingOrder, m_busy,
                                            m_busyTitle, &newRows);
    }
    if (!newRows.empty()) {
        for (int& row : selected)
            row = newRows[std::size_t(row)];
    }
    selectRows(selected);
    if (!sorted || !sorted.value()) {
        tag = tagBefore;
        if (!sorted)
            emit sortFailed(sorted.error());
        return;
    }
    m_sortOrder = order;
    m_sortKey = column;
    if (m_sortIcons)
        (void)m_sortIcons->SetHeaderIcons(m_sortKey, m_sortOrder);
}

std::vector<int> ColumnSorting::takeSelectedRows()
{
    // Through a sort, Qt keeps a selection as one persistent index per selected row, unless it is the
    // whole list: for a million rows, seconds on the window's thread and tens of MB. A selection of part
    // of the list is taken as its rows instead, and selected again in the new order.
    QItemSelectionModel* selection = m_list->selectionModel();
    std::vector<int> rows;
    if (selection == nullptr || !selection->hasSelection())
        return rows;
    const QItemSelection ranges = selection->selection();
    const QAbstractItemModel& model = m_session.items();
    if (ranges.size() == 1 && ranges.first().top() == 0 && ranges.first().left() == 0 &&
        ranges.first().bottom() == model.rowCount() - 1 && ranges.first().right() == model.columnCount() - 1)
        return rows;
    std::vector<bool> taken(std::size_t(model.rowCount()));
    for (const QItemSelectionRange& range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (!taken[std::size_t(row)]) {
                taken[std::size_t(row)] = true;
                rows.push_back(row);
            }
        }
    }
    selection->select(QItemSelection(), QItemSelectionModel::Clear);
    return rows;
}

void ColumnSorting::selectRows(const std::vector<int>& rows)
{
    QItemSelectionModel* selection = m_list->selectionModel();
    if (selection == nullptr || rows.empty())
        return;
    // The rows as runs: as few ranges as the new order allows.
    const QAbstractItemModel& model = m_session.items();
    std::vector<bool> chosen(std::size_t(model.rowCount()));
    for (int row : rows)
        chosen[std::size_t(row)] = true;
    QItemSelection runs;
    const int lastColumn = model.columnCount() - 1;
    for (int row = 0; row < int(chosen.size());) {
        if (!chosen[std::size_t(row)]) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < int(chosen.size()) && chosen[std::size_t(row)])
            ++row;
        runs.append(QItemSelectionRange(model.index(first, 0), model.index(row - 1, lastColumn)));
    }
    selection->select(runs, QItemSelectionModel::Select);
}

} // namespace quillnest
