#include "ui/mainwindow/FileMenuCommands.h"

#include "exchange/CsvImport.h"
#include "exchange/ExportCommand.h"
#include "localisation/Messages.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "tree/SnapshotSlots.h"
#include "ui/exchange/ExportDialog.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/slots/SlotDialog.h"

#include <QDir>

namespace quillnest {

namespace {

constexpr int kSaveBeforeLoadMessage = 45;
constexpr int kTreeNotWrittenMessage = 48;

} // namespace

void FileMenuCommands::wire(MainForm& window)
{
    (void)window.setCommand(QStringLiteral("meu_SaveDatabase"), [&window] { (void)openSaveDialog(window); });
    (void)window.setCommand(QStringLiteral("meu_LoadDatabase"), [&window] { openLoadDialog(window); });
    (void)window.setCommand(QStringLiteral("meu_Export"), [&window] { openExportDialog(window); });
    (void)window.setCommand(QStringLiteral("meu_Import"),
                            [&window] { CsvImport(window.context(), window.session()).importFromDialog(); });
    // The close runs the window's own close sequence: settings, the save question, the other windows.
    (void)window.setCommand(QStringLiteral("meu_exit"), [&window] { window.close(); });
    window.setSaveDialog([&window] { return openSaveDialog(window); });
    // The tree still lives in the window and a save still writes it whole; only what a crash would leave
    // is at risk, and the user should know that while there is time to save.
    QObject::connect(&window.session().treeWriter(), &WorkingTreeWriter::writeFailed, &window,
                     [&window](const QString& file, const Error& error) {
                         (void)Messages::showWith(
                             window.context(), kTreeNotWrittenMessage,
                             QStringLiteral("The categories could not be written into %1: %2. Save the "
                                            "Database to keep them."),
                             MessageBox::OkOnly | MessageBox::Exclamation, QDir::toNativeSeparators(file),
                             error.descriptionBeside(file));
                     });
}

bool FileMenuCommands::openSaveDialog(MainForm& window)
{
    // A fresh dialog each time, labelled from the settings as they are now.
    SnapshotSlots snapshots(window.context(), window.session());
    SlotDialog dialog(
        SlotDialog::Kind::Save, snapshots.labels(),
        [&](int slot) {
            // The column widths and check marks are kept with every save, also one the user then cancels.
            window.writeListState();
            return snapshots.save(slot);
        },
        window.context().platform.busy, &window);
    dialog.exec();
    return dialog.slotChosen();
}

bool FileMenuCommands::saveBeforeLoad(MainForm& window)
{
    // A catalog without categories holds nothing a load could lose, whatever DataSaved says (it is false at
    // every start).
    const CatalogSession& session = window.session();
    if (session.DataSaved() || session.tree().isEmpty())
        return true;
    const int answer =
        Messages::show(window.context(), kSaveBeforeLoadMessage,
                       QStringLiteral("The Database will be replaced by the one you load, Save Changes ? "),
                       MessageBox::YesNoCancel | MessageBox::Question);
    if (answer == MessageBox::Yes)
        return openSaveDialog(window);
    return answer == MessageBox::No;
}

void FileMenuCommands::openExportDialog(MainForm& window)
{
    CatalogSession& session = window.session();
    const bool categoryShown = session.tree().containsKey(session.panels().currentCategory());
    ExportDialog dialog(window.context(), categoryShown, &window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    (void)ExportCommand(window.context(), session).run(dialog.format(), dialog.scope());
}

void FileMenuCommands::openLoadDialog(MainForm& window)
{
    if (!saveBeforeLoad(window))
        return;
    SnapshotSlots snapshots(window.context(), window.session());
    SlotDialog dialog(
        SlotDialog::Kind::Load, snapshots.labels(),
        [&](int slot) {
            // The load reports its own failures.
            (void)snapshots.load(slot);
            return std::optional<QString>();
        },
        window.context().platform.busy, &window);
    dialog.exec();
}

} // namespace quillnest
