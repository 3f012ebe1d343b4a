/*
 * Runs an export from the save dialog to the closing message. run settles the category, the
 * suggested name and the target path, then hands over to exportTo, which holds the session's
 * commands, opens the catalog, counts the items and has CatalogExport write the file while Busy
 * shows the progress. The steps inside the hold report through one Status, and the user is told of
 * the outcome only after the hold, the wait cursor and the progress have ended. A cancel ends
 * without a message.
 */
#include "exchange/ExportCommand.h"

#include "localisation/LanguageFiles.h"
#include "localisation/Messages.h"
#include "platform/Busy.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/LongCommandHold.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"

#include <QDir>
#include <QScopeGuard>

namespace quillnest {

namespace {

constexpr int kSelectCategoryMessage = 12;
constexpr int kFinishedMessage = 13;
constexpr int kNotExportedMessage = 75;
// The progress counts thousandths of the items.
constexpr int kProgressSteps = 1000;

// The switch has no default branch, so a compiler that checks enum switches can point out a format
// added without a filter.
QString filterOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return QStringLiteral("CSV (*.csv)");
    case ExportFormat::Html:
        return QStringLiteral("HTML (*.html *.htm)");
    case ExportFormat::Efu:
        return QStringLiteral("EFU (*.efu)");
    }
    return {};
}

} // namespace

ExportCommand::ExportCommand(const AppContext& ctx, CatalogSession& session)
    : m_ctx(ctx)
    , m_session(session)
{}

QString ExportCommand::run(ExportFormat format, Scope scope)
{
    // An empty key stands for the whole catalog, here and in exportTo.
    const QString key = scope == Scope::CurrentCategory ? m_session.panels().currentCategory() : QString();
    if (scope == Scope::CurrentCategory && !m_session.tree().containsKey(key)) {
        (void)Messages::show(m_ctx, kSelectCategoryMessage,
                             QStringLiteral("Please select a category at first!"),
                             MessageBox::OkOnly | MessageBox::Information);
        return {};
    }
    if (m_ctx.platform.fileDialog == nullptr)
        return {};
    QString title = LanguageFiles::lookup(m_ctx.ProgramFolder, m_ctx.CurrentLanguage,
                                          QStringLiteral("MainForm"), QStringLiteral("70"));
    if (title.isEmpty())
        title = QStringLiteral("Export...");
    // Named after what it holds; a name no file may have is left for the user to type.
    QString name =
        key.isEmpty() ? QString() : m_session.tree().textOf(m_session.tree().indexOfKey(key)).trimmed();
    // A category "Audio/Video" is offered as "Catalog", and so is the whole catalog, whose name is
    // still empty here.
    if (name.isEmpty() || name.contains(u'/'))
        name = QStringLiteral("Catalog");
    const QString suffix = CatalogExport::suffixOf(format);
    const QString target =
        m_ctx.platform.fileDialog->saveFile(title, name + u'.' + suffix, {filterOf(format)}, suffix);
    if (target.isEmpty())
        return {};
    return exportTo(target, format, scope) ? target : QString();
}

// Reads the category itself but does not repeat run's check, so a caller passing
// Scope::CurrentCategory must know that one is shown.
bool ExportCommand::exportTo(const QString& target, ExportFormat format, Scope scope)
{
    const QString key = scope == Scope::CurrentCategory ? m_session.panels().currentCategory() : QString();
    // Declared outside the block so that the result outlives the hold and the messages below
    // appear after it.
    Status written;
    bool canceled = false;
    {
        // The progress lets window events run: nothing may change the tree or the items meanwhile.
        LongCommandHold hold(m_session);
        Busy* busy = m_ctx.platform.busy;
        WaitCursor wait(busy);
        // Taken once under the hold, so the count and the export work from the same rows.
        const QList<TreeRow> tree = m_session.tree().rowsDepthFirst();
        written = [&]() -> Status {
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_session.ConnString(), CatalogDatabase::Durability::Scratch);
            if (!catalog)
                return catalog.error();
            Result<qint64> total = CatalogExport::countItems(catalog.value(), tree, key);
            if (!total)
                return total.error();
            if (busy != nullptr)
                busy->start(m_ctx.ProductName, QDir::toNativeSeparators(target), kProgressSteps);
            // Set up only after start, so a failed open or count never calls finish, while every
            // way out of writeFile does.
            const auto closeProgress = qScopeGuard([busy] {
                if (busy != nullptr)
                    busy->finish();
            });
            // At least 1, because the step divides by it even when the catalog has no items.
            const qint64 items = qMax<qint64>(1, total.value());
            CatalogExport::Progress progress;
            if (busy != nullptr) {
                progress.step = [busy, items](qint64 done) {
                    // With 2000 items, 250 done gives 250 * 1000 / 2000 = 125 steps; the minimum
                    // keeps the bar in range should done pass the count.
                    if (busy->progressDue())
                        busy->setValue(int(qMin<qint64>(kProgressSteps, done * kProgressSteps / items)));
                    // Events run before the cancel is asked for, so a click on Cancel that was
                    // waiting counts in this same step.
                    if (busy->eventsDue())
                        busy->processEvents();
                    return !busy->wasCanceled();
                };
            }
            return CatalogExport::writeFile(format, catalog.value(), tree, key, target, progress);
        }();
        // The error is looked at only when there is one; a cancel arrives as a failed Status and
        // is told apart here.
        canceled = !written && CatalogExport::wasCanceled(written.error());
    }
    if (canceled)
        return false;
    if (!written) {
        (void)Messages::showWith(
            m_ctx, kNotExportedMessage, QStringLiteral("The list could not be exported to %1: %2 (%3)."),
            MessageBox::OkOnly | MessageBox::Exclamation, QDir::toNativeSeparators(target),
            written.error().descriptionBeside(target), QString::number(written.error().number()));
        return false;
    }
    (void)Messages::show(m_ctx, kFinishedMessage, QStringLiteral("Operation Finished!"),
                         MessageBox::OkOnly | MessageBox::Information);
    return true;
}

} // namespace quillnest
