#pragma once

#include "platform/Result.h"
#include "storage/ItemRecord.h"

#include <QString>
#include <QtGlobal>

namespace quillnest {

struct AppContext;
class CatalogDatabase;
class CatalogSession;
class ItemListModel;

// The pieces every import is made of, and the filling of the item list. A batch reads its insert time once,
// numbers its files from HighestItemNumber up (through ItemNumbers, which skips identifiers taken
// elsewhere), and per file makes the record, appends its row where the list shows the target category, and
// inserts it.
class ItemRecords
{
public:
    // The record of a file imported into a category: the path as the source gives it, the file name after
    // its last separator, the alias that name without its last dot and what follows (taken from the name,
    // never from a folder, so "/a.b/readme" keeps "readme"), an empty comment.
    static ItemRecord MakeItemRecord(const QString& categoryKey, qint64 number, const QString& path,
                                     const QString& insertTime);
    // The same for a file named `fileName` in `folder`, joined by one separator.
    static ItemRecord MakeItemRecord(const QString& categoryKey, qint64 number, const QString& folder,
                                     const QString& fileName, const QString& insertTime);

    // The identifier of item `number` inserted into a category: the number in decimal, "#", the key.
    static QString fileIndexOf(qint64 number, const QString& categoryKey);
    // The value of an identifier's leading decimal digits; 0 when it has none. A value past the greatest
    // 64-bit number counts as that number.
    static qint64 itemNumberOf(const QString& fileIndex);
    // The number after `number`, staying at the greatest one instead of wrapping round.
    static qint64 numberAfter(qint64 number);

    // The greatest item number among the category's rows; 0 when it has none.
    static Result<qint64> HighestItemNumber(CatalogDatabase& catalog, const QString& categoryKey);

    // The time text an import gives its items: the short date, a space, the time with seconds and no zone,
    // in this machine's locale, read once from the context's clock for each batch.
    static QString InsertTime(const AppContext& ctx);

    static Status InsertItem(CatalogDatabase& catalog, const ItemRecord& record);
    // Appends the record's row at the end of the list, without its comment. Nothing is sorted and the
    // object count is left as it was; the next SelectDatas brings both up to date.
    static void AppendItemRow(ItemListModel& list, const ItemRecord& record);

    // Fills the list with the items of the category, in the order the catalog holds them, in one reset
    // so a category of 100,000 items does not signal row by row; panel 3 then shows "<n> Objects". True
    // when at least one item was listed. A failure shows "ShowData Error:" and its description under the
    // title "SelectDatas Error" and leaves the list and panel 3 as they were.
    static bool SelectDatas(const AppContext& ctx, CatalogSession& session, const QString& categoryKey);
};

} // namespace quillnest
