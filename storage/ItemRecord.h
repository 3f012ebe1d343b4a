#pragma once

#include <QString>

namespace quillnest {

// One catalogued file: the seven texts of an FTable row, in column order.
struct ItemRecord
{
    QString TreeviewNode; // key of the item's category
    QString FileIndex;    // the item's identifier, unique in the catalog
    QString DefineName;   // alias, shown as the item's name
    QString Filename;
    QString LocalFile; // full path
    QString InsertTime;
    QString Comment;

    bool operator==(const ItemRecord&) const = default;
};

} // namespace quillnest
