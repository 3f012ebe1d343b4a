/*
 * Builds the records an import stores and fills the item list from the catalog. Identifiers are
 * written as number, "#" and key, and read back by their leading digits, which is how the highest
 * number in use is found without a column for it. Number arithmetic stops at the greatest 64-bit
 * value instead of overflowing. Catalog errors go back to the caller as results, except when the
 * list is filled, where they end in a message box and a plain false.
 */
#include "items/ItemRecords.h"

#include "fileinfo/FileInfoText.h"
#include "fileinfo/PathText.h"
#include "items/ItemListModel.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"

#include <limits>

namespace quillnest {

namespace {

constexpr qint64 kGreatestNumber = std::numeric_limits<qint64>::max();

} // namespace

ItemRecord ItemRecords::MakeItemRecord(const QString& categoryKey, qint64 number, const QString& path,
                                       const QString& insertTime)
{
    const QString fileName = PathText::GetFileNameFromPath(path);
    // The values are matched to the record's fields by their order alone, so reordering the fields
    // of ItemRecord means reordering them here too.
    return ItemRecord{categoryKey,
                      fileIndexOf(number, categoryKey),
                      PathText::RemoveExtension(fileName),
                      fileName,
                      path,
                      insertTime,
                      QString()};
}

ItemRecord ItemRecords::MakeItemRecord(const QString& categoryKey, qint64 number, const QString& folder,
                                       const QString& fileName, const QString& insertTime)
{
    // The name is taken from the joined path again, so both overloads derive file name and alias
    // by the same rule.
    return MakeItemRecord(categoryKey, number, PathText::withTrailingSeparator(folder) + fileName,
                          insertTime);
}

QString ItemRecords::fileIndexOf(qint64 number, const QString& categoryKey)
{
    return QString::number(number) + u'#' + categoryKey;
}

// Looser than the parsing in ItemNumbers, which wants the whole form: here "12#k" gives 12, "007x"
// gives 7 and "k" gives 0.
qint64 ItemRecords::itemNumberOf(const QString& fileIndex)
{
    qint64 value = 0;
    for (const QChar c : fileIndex) {
        if (c < u'0' || c > u'9')
            break;
        const int digit = c.unicode() - u'0';
        if (value > (kGreatestNumber - digit) / 10)
            return kGreatestNumber;
        value = value * 10 + digit;
    }
    return value;
}

qint64 ItemRecords::numberAfter(qint64 number)
{
    // itemNumberOf can return the greatest number for an overlong identifier, and adding 1 to that
    // would be undefined.
    return number == kGreatestNumber ? number : number + 1;
}

Result<qint64> ItemRecords::HighestItemNumber(CatalogDatabase& catalog, const QString& categoryKey)
{
    Result<QStringList> ids = catalog.itemIdsOfCategory(categoryKey);
    if (!ids)
        return ids.error();
    // Starting at 0 makes an empty category and one whose identifiers have no leading digits give
    // the same result, so the number after it is 1 in both.
    qint64 highest = 0;
    for (const QString& id : ids.value())
        highest = qMax(highest, itemNumberOf(id));
    return highest;
}

QString ItemRecords::InsertTime(const AppContext& ctx)
{
    const QDateTime now =
        ctx.platform.clock != nullptr ? ctx.platform.clock->now() : QDateTime::currentDateTime();
    return FileInfoText::InsertTimeText(QLocale(), now);
}

Status ItemRecords::InsertItem(CatalogDatabase& catalog, const ItemRecord& record)
{
    return catalog.insertItem(record);
}

void ItemRecords::AppendItemRow(ItemListModel& list, const ItemRecord& record)
{
    // Works on a copy because the caller's record still needs its comment when it is inserted.
    ItemRecord row = record;
    row.Comment.clear();
    list.appendItem(row);
}

bool ItemRecords::SelectDatas(const AppContext& ctx, CatalogSession& session, const QString& categoryKey)
{
    // Without a message box in the context the error goes unseen, but the result is false all the
    // same.
    const auto fail = [&ctx](const Error& error) {
        if (ctx.platform.messageBox != nullptr)
            ctx.platform.messageBox->show(QStringLiteral("ShowData Error:") + error.description(),
                                          MessageBox::OkOnly | MessageBox::Exclamation,
                                          QStringLiteral("SelectDatas Error"));
        return false;
    };
    Result<qsizetype> listed = session.items().showCategory(session.ConnString(), categoryKey);
    if (!listed)
        return fail(listed.error());
    const qsizetype count = listed.value();
    session.panels().setText(StatusPanels::ObjectCount, session.panels().objectCountText(count));
    // False stands for an empty category as well as a failure, so a caller cannot tell the two
    // apart by it.
    return count > 0;
}

} // namespace quillnest
