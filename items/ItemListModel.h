#pragma once

#include "storage/ItemRecord.h"

#include <QAbstractTableModel>
#include <QList>

namespace quillnest {

// The item list's rows: the items of the category the list shows. Column 0 has no caption and carries the
// item's icon in the view; columns 1 to 5 show alias, file name, full path, insert time and comment.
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // The rows of one category; `categoryKey` is the category they belong to, empty when they belong to none.
    void setItems(QList<ItemRecord> items, const QString& categoryKey = {});
    void appendItem(const ItemRecord& item);
    // The row that lists the item, or -1. `hint` is where the caller saw it last: a command that took its
    // rows before it started finds each of them at once, and still finds the right one if the list moved.
    int rowOf(const QString& fileIndex, int hint = -1) const;
    // Replaces the texts of one row; its identifier stays what it was, so the row stays the same item.
    void setItem(int row, const ItemRecord& item);
    // Removes the rows in one pass, whatever their order; rows out of range are passed over. Many rows
    // scattered over a long list go in one reset, as removing them range by range is quadratic in the view.
    void removeItemRows(QList<int> rows);
    // Puts the rows in the order of one column's text, ascending or descending, rows of equal text in the
    // order they had. Selections and other persistent indexes stay on their items. Rows appended later go to
    // the end: the list stays in this order only until it changes.
    void sortRows(int column, Qt::SortOrder order);
    // The order of texts in a sorted column: blind to case, as the list has always sorted, and the same on
    // every machine, unlike a locale's collation. Negative, 0 or positive as a is before, with or after b.
    static int compareTexts(QStringView a, QStringView b);
    // The text an item shows in a column; empty for the icon column.
    static const QString& columnText(const ItemRecord& item, int column);
    // No rows, and no category listed.
    void clear();
    // The category whose items the list shows; empty when it shows none. An import appends rows only to the
    // list of its own category.
    const QString& listedCategory() const { return m_listedCategory; }
    const ItemRecord& item(int row) const { return m_items.at(row); }
    const QList<ItemRecord>& items() const { return m_items; }

private:
    // Up to this many runs of rows leave one by one, keeping the view's selection and scroll position.
    static constexpr int kRunsRemovedOneByOne = 64;
    QList<ItemRecord> m_items;
    QString m_listedCategory;
    QString m_captions[kColumnCount];
};

} // namespace quillnest
