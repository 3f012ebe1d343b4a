#pragma once

#include "items/ItemRowCache.h"
#include "platform/Result.h"
#include "storage/ItemRecord.h"

#include <QAbstractTableModel>
#include <QList>
#include <QTimer>
#include <limits>
#include <optional>
#include <vector>

namespace quillnest {

class Busy;

// The item list's rows: the items of the category the list shows. Column 0 has no caption and carries the
// item's icon in the view; columns 1 to 5 show alias, file name, full path, insert time and comment.
//
// A category of a million items must not cost the texts of a million rows, so a row listed from the catalog
// is only its FTable rowid; its texts are read from the catalog when the view or a command asks for them,
// a page of rows at a time, and only a few pages are kept. A row the catalog cannot give yet (an import's,
// before its batch commits) is held whole.
//
// A long category is listed in parts: its count and first rowids at once, so the first screen paints, and
// the rest on the next turns of the event loop. Anything that needs a row not read yet, or all of them (a
// command, a sort, a row's lookup), reads the rest first; so does the session's hold of its commands.
class ItemListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        IconColumn = 0,
        AliasColumn,
        FileNameColumn,
        LocalFileColumn,
        InsertTimeColumn,
        CommentColumn
    };
    static constexpr int kColumnCount = 6;
    enum Role
    {
        // The row's tag, in every column: the item's identifier, by which commands find its FTable row.
        FileIndexRole = Qt::UserRole + 1,
        // The number of the row's picture in column 0 (3, the item image), which the view maps to its icon.
        ImageRole,
    };
    static constexpr int kItemImage = 3;

    explicit ItemListModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // Lists the items of the category that the catalog file holds, in the order it holds them, and reads
    // their texts from that file from now on: the file opened anew, since a slot load puts another file in
    // its place. Gives the number of rows; on a failure the list stays as it was.
    Result<qsizetype> showCategory(const QString& catalogPath, const QString& categoryKey);
    // Reads the rowids of the listed category that are not read yet; nothing when all are.
    void finishListing() const;
    bool isListing() const { return m_listing.has_value(); }
    // Rows held whole, read from no file; `categoryKey` is the category they belong to, empty for none.
    void setItems(QList<ItemRecord> items, const QString& categoryKey = {});
    // Appends a row held whole: an item whose insert the catalog has not committed yet.
    void appendItem(const ItemRecord& item);
    // The row that lists the item, or -1. `hint` is where the caller saw it last: a command that took its
    // rows before it started finds each of them at once, and still finds the right one if the list moved.
    int rowOf(const QString& fileIndex, int hint = -1) const;
    // What the list keeps of a row's item, which names it for as long as it is listed, even once its FTable
    // row changed or is gone; and the row that lists it, or -1, `hint` as for rowOf.
    qint64 listedAt(int row) const;
    int rowOfListed(qint64 listed, int hint = -1) const;
    // Replaces the texts of one row; its identifier stays what it was, so the row stays the same item. The
    // caller has written them to the catalog first: a page read again later reads them there.
    void setItem(int row, const ItemRecord& item);
    // Removes the rows in one pass, whatever their order; rows out of range are passed over. Many rows
    // scattered over a long list go in one reset, as removing them range by range is quadratic in the view.
    void removeItemRows(QList<int> rows);
    // Puts the rows in the order of one column's text, ascending or descending, rows of equal text in the
    // order they had. Selections and other persistent indexes stay on their items. Rows appended later go to
    // the end: the list stays in this order only until it changes. With `busy`, the texts are read and sorted
    // beside the window's thread, which keeps answering and shows a progress with Cancel when it lasts; a
    // cancel leaves the order as it was and gives false, a catalog that cannot be read its error. The caller
    // holds the commands then; `title` is the progress's. With `newRows`, a sort that moved rows gives the
    // new row of each old one there; it stays empty when no row moved.
    Result<bool> sortRows(int column, Qt::SortOrder order, Busy* busy = nullptr, const QString& title = {},
                          std::vector<int>* newRows = nullptr);
    // The order of texts in a sorted column: blind to case, as the list has always sorted, and the same on
    // every machine, unlike a locale's collation. Negative, 0 or positive as a is before, with or after b.
    static int compareTexts(QStringView a, QStringView b);
    // The text an item shows in a column; empty for the icon column.
    static const QString& columnText(const ItemRecord& item, int column);
    // No rows, no category listed and no catalog file read.
    void clear();
    // The category whose items the list shows; empty when it shows none. An import appends rows only to the
    // list of its own category.
    const QString& listedCategory() const { return m_listedCategory; }
    // The texts of a row, as the catalog holds them; an empty record when they cannot be read.
    ItemRecord item(int row) const;
    // The texts of many rows at once, in the order asked for: what a command reads of the rows it takes,
    // without the pages around them. Rows out of range, and rows that cannot be read, give empty records.
    QList<ItemRecord> items(const QList<int>& rows) const;
    // The identifier of a row's item.
    QString fileIndexAt(int row) const { return item(row).FileIndex; }

private:
    // Up to this many runs of rows leave one by one, keeping the view's selection and scroll position.
    static constexpr int kRunsRemovedOneByOne = 64;
    // A category's rowids read when it is shown, and in each later part.
    static constexpr qint64 kRowsFirstRead = 1024;
    static constexpr qint64 kRowsPerRead = 65536;
    // Stands for a row the catalog no longer gave when the listing went on: it reads as an empty record.
    static constexpr qint64 kGoneRow = std::numeric_limits<qint64>::max();
    // How long the window's thread waits for a sort between runs of its events.
    static constexpr int kEventsEveryMs = 20;
    // A row at or above 0 is an FTable rowid; below 0 it is -1 - the place of the row's record in m_held.
    static constexpr qint64 heldRow(qsizetype place) { return -1 - qint64(place); }
    static constexpr qsizetype placeOfHeld(qint64 row) { return qsizetype(-1 - row); }
    const ItemRecord* recordAt(int row) const;
    void applyOrder(const std::vector<quint32>& order, std::vector<int>* newRows);
    // Reads the next part of the listing, at most `limit` rows and never more than were counted; false when
    // the catalog could not be read.
    bool readListing(qint64 limit) const;
    void stopListing();

    // The rows not read yet of the category being listed: those up to rowid `last` above the ones read.
    struct Listing
    {
        qsizetype count = 0;
        qint64 last = -1;
    };
    // Read as the view and the commands ask, as the texts are.
    mutable std::vector<qint64> m_rows;
    mutable std::optional<Listing> m_listing;
    QTimer m_listingTimer;
    QList<ItemRecord> m_held;
    mutable ItemRowCache m_cache;
    QString m_catalogPath;
    QString m_listedCategory;
    QString m_captions[kColumnCount];
};

} // namespace quillnest
