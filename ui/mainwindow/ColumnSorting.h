#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QTreeView;

namespace quillnest {

class Busy;
class CatalogSession;
class Error;
class cLVHeaderSortIcons;

// A click on a header of the item list sorts the list by that column; a further click on the same header
// reverses it. Each column keeps its direction in its own tag ("" or "0" ascending, "-1" descending) for the
// whole run. The list is sorted once per click, not kept sorted: rows appended later go to the end.
class ColumnSorting : public QObject
{
    Q_OBJECT
public:
    // Creates the header's sort arrows from the program folder, binds them to the list and shows the
    // descending arrow on column 0, as the window does at load. Without the arrow files the list sorts all
    // the same, with no arrows shown.
    ColumnSorting(QTreeView* list, CatalogSession& session, const QString& programFolder,
                  QObject* parent = nullptr);
    ~ColumnSorting() override;

    // With a busy seam, a sort runs beside the window's thread, holding the commands, and shows a progress
    // titled `title` with Cancel when it lasts; a cancelled click leaves the order and the arrows as they
    // were.
    void setBusy(Busy* busy, const QString& title);

    // The click on the header of the 0-based column. Ignored while a long command walks the rows.
    void columnClick(int column);

    QString tag(int column) const { return m_tags.value(column); }
    // The list's sort key (a 0-based column, 0 at the start) and order (0 ascending, 1 descending).
    int sortKey() const { return m_sortKey; }
    int sortOrder() const { return m_sortOrder; }
    // The header's arrows; null when their images could not be loaded.
    cLVHeaderSortIcons* SortIcons() const { return m_sortIcons.get(); }

signals:
    // A click that could not sort, as the catalog's texts could not be read; the order and the arrows stay.
    void sortFailed(const quillnest::Error& error);

private:
    // The selected rows of a selection of part of the list, which is cleared; none for a whole list.
    std::vector<int> takeSelectedRows();
    void selectRows(const std::vector<int>& rows);

    QTreeView* m_list;
    CatalogSession& m_session;
    std::unique_ptr<cLVHeaderSortIcons> m_sortIcons;
    QStringList m_tags;
    int m_sortKey = 0;
    int m_sortOrder = 0;
    Busy* m_busy = nullptr;
    QString m_busyTitle;
};

} // namespace quillnest
