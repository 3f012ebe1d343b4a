#include "items/ItemDrops.h"

#include "items/ItemRecords.h"
#include "localisation/Messages.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

namespace quillnest {

namespace {

void report(const AppContext& ctx, const Error& error)
{
    if (ctx.platform.messageBox != nullptr)
        ctx.platform.messageBox->show(ItemDrops::failureText(error),
                                      MessageBox::OkOnly | MessageBox::Information, ctx.ProductName);
}

void reportSkipped(const AppContext& ctx, const Result<FileImport::Outcome>& outcome)
{
    if (!outcome)
        report(ctx, outcome.error());
    else if (outcome.value().skipped > 0)
        (void)Messages::showCount(ctx, 44,
                                  QStringLiteral("%1 file(s) were skipped: their names cannot be stored."),
                                  outcome.value().skipped, MessageBox::OkOnly | MessageBox::Exclamation);
}

} // namespace

QString ItemDrops::failureText(const Error& error)
{
    return QStringLiteral("Error Description: %1(%2)").arg(error.description()).arg(error.number());
}

void ItemDrops::dropOnList(const AppContext& ctx, CatalogSession& session, const QStringList& paths)
{
    if (!FileImport::checkCategory(ctx, session))
        return;
    FileImport::Batch batch{session.panels().currentCategory()};
    batch.skipFolders = true;
    batch.skipEmptyAlias = true;
    reportSkipped(ctx, FileImport::insertFiles(ctx, session, paths, batch));
}

void ItemDrops::dropOnCategory(const AppContext& ctx, CatalogSession& session, const QStringList& paths,
                               const QString& categoryKey)
{
    FileImport::Batch batch{categoryKey};
    // The list is not refreshed, also when it shows that category: the next listing shows the new items.
    batch.appendRows = false;
    batch.skipFolders = true;
    reportSkipped(ctx, FileImport::insertFiles(ctx, session, paths, batch));
}

void ItemDrops::moveToCategory(const AppContext& ctx, CatalogSession& session, const QStringList& fileIndexes,
                               const QString& categoryKey)
{
    const QString shown = session.panels().currentCategory();
    LongCommandHold hold(session);
    session.setDataSaved(false);
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
        if (!catalog) {
            report(ctx, catalog.error());
            return;
        }
        CatalogBatch batch(catalog.value());
        for (const QString& fileIndex : fileIndexes) {
            if (Status moved = catalog.value().moveItem(fileIndex, categoryKey); !moved) {
                report(ctx, moved.error());
                break;
            }
        }
        if (Status committed = batch.commit(); !committed)
            report(ctx, committed.error());
    }
    // The list shows its category again, without the items that left it.
    (void)ItemRecords::SelectDatas(ctx, session, shown);
}

} // namespace quillnest
