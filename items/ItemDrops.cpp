#include "items/ItemDrops.h"

#include "items/ItemMoves.h"
#include "items/ItemRecords.h"
#include "localisation/Messages.h"
#include "platform/Busy.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogDatabase.h"

#include <QDir>

namespace quillnest {

namespace {

constexpr int kNotMovedMessage = 64;
// As a category change from its dialog.
constexpr qsizetype kProgressFrom = 2000;

void report(const AppContext& ctx, const Error& error)
{
    if (ctx.platform.messageBox != nullptr)
        ctx.platform.messageBox->show(ItemDrops::failureText(error),
                                      MessageBox::OkOnly | MessageBox::Information, ctx.ProductName);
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
    FileImport::reportOutcome(ctx, session, FileImport::insertFiles(ctx, session, paths, batch));
}

void ItemDrops::dropOnCategory(const AppContext& ctx, CatalogSession& session, const QStringList& paths,
                               const QString& categoryKey)
{
    FileImport::Batch batch{categoryKey};
    // The list is not refreshed, also when it shows that category: the next listing shows the new items.
    batch.appendRows = false;
    batch.skipFolders = true;
    FileImport::reportOutcome(ctx, session, FileImport::insertFiles(ctx, session, paths, batch));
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
        // Many rows show a progress and let the window answer between steps; a cancel keeps what moved
        // until then.
        Busy* busy = fileIndexes.size() >= kProgressFrom ? ctx.platform.busy : nullptr;
        if (busy != nullptr)
            busy->start(ctx.ProductName, QString(), int(fileIndexes.size()));
        const ItemMoves::Outcome outcome =
            ItemMoves::toCategory(catalog.value(), fileIndexes, categoryKey, busy);
        // The progress is gone before a failure's box shows, or its timer would bring it up over the box.
        if (busy != nullptr)
            busy->finish();
        const qsizetype moved = outcome.moved;
        if (const Status& failure = outcome.failure; !failure) {
            const Error& error = failure.error();
            (void)Messages::showWith(
                ctx, kNotMovedMessage,
                QStringLiteral("The items could not be moved to the other category in %1: %2 "
                               "(%3). %4 item(s) were moved, %5 were not."),
                MessageBox::OkOnly | MessageBox::Exclamation, QDir::toNativeSeparators(session.ConnString()),
                error.descriptionBeside(session.ConnString()), QString::number(error.number()),
                QString::number(moved), QString::number(fileIndexes.size() - moved));
        }
    }
    // The list shows its category again as the catalog holds it, without the items that left it.
    (void)ItemRecords::SelectDatas(ctx, session, shown);
}

} // namespace quillnest
