#pragma once

#include "items/ItemRowCache.h"
#include "platform/Result.h"

#include <QAbstractTableModel>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

namespace quillnest {

class Busy;
class CatalogSession;

// The items of the whole catalog that match what was typed into the search: one rowid per row, the texts
// read on demand as the item list reads them, a few pages at a time. Columns: alias, category path (the
// names joined by "\"), full path, insert time. A row names its item and its category by the two roles, so
// the window can show it in its category.
//
// The results follow the catalog: when the index hears of a change, the search runs again.
class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        AliasColumn = 0,
        CategoryColumn,
        LocalFileColumn,
        InsertTimeColumn
    };
    static constexpr int kColumnCount = 4;
    enum Role
    {
        FileIndexRole = Qt::UserRole + 1,
        CategoryKeyRole,
    };

    explicit SearchResultModel(CatalogSession& session, QObject* parent = nullptr);

    // Searches the catalog for the text; blank text shows no results. While the index reads the catalog
    // first, the results wait (isWaiting) and come as soon as it is done.
    void search(const QString& typed);
    const QString& typed() const { return m_typed; }
    bool isWaiting() const { return m_waiting; }
    // The last search's failure to read the catalog, if it had one.
    const std::optional<Error>& failure() const { return m_failure; }
    qsizetype count() const { return qsizetype(m_rows.size()); }
    qint64 rowidAt(int row) const { return m_rows[std::size_t(row)]; }

    void setCaptions(const QStringList& captions);
    // Where a sort of many results shows its progress, and the progress's title; without one, every sort
    // runs on the window's thread.
    void setBusy(Busy* busy, const QString& title)
    {
        m_busy = busy;
        m_sortTitle = title;
    }
    // The column the results are sorted by, -1 for the catalog's order.
    int sortColumn() const { return m_sortColumn; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Blind to case, rows of equal text in the order they had. Many results are sorted beside the window's
    // thread under the busy seam's progress, with Cancel, which leaves the order as it was.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The results changed, or the search now waits, or it failed.
    void searched();

private:
    // More results than this are not sorted again at each keystroke.
    static constexpr std::size_t kRowsSortedAsTyped = 100000;

    // How long the window's thread waits for a sort between runs of its events.
    static constexpr int kEventsEveryMs = 20;

    void run();
    Result<std::vector<quint32>> orderOf(const std::atomic<bool>* cancel) const;
    // The rows in the order given as positions; the caller resets the model around it.
    void putInOrder(const std::vector<quint32>& order);

    CatalogSession& m_session;
    std::vector<qint64> m_rows;
    mutable ItemRowCache m_cache;
    QString m_typed;
    QString m_captions[kColumnCount];
    bool m_waiting = false;
    bool m_running = false;
    bool m_stale = false;
    bool m_sorting = false;
    Busy* m_busy = nullptr;
    QString m_sortTitle;
    std::optional<Error> m_failure;
    quint64 m_catalogOpened = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace quillnest
