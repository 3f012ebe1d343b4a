#include "ui/mainwindow/FileMenuCommands.h"

#include "startup/AppContext.h"
#include "tree/SnapshotSlots.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/slots/SlotDialog.h"

namespace quillnest {

void FileMenuCommands::wire(MainForm& window)
{
    (void)window.setCommand(QStringLiteral("meu_SaveDatabase"), [&window] { (void)openSaveDialog(window); });
    (void)window.setCommand(QStringLiteral("meu_LoadDatabase"), [&window] { openLoadDialog(window); });
    // The close runs the window's own close sequence: settings, the save question, the other windows.
    (void)window.setCommand(QStringLiteral("meu_exit"), [&window] { window.close(); });
    window.setSaveDialog([&window] { return openSaveDialog(window); });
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

void FileMenuCommands::openLoadDialog(MainForm& window)
{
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
