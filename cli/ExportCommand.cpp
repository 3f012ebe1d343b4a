/*
 * Opens the slot, turns the category path into its key when one is given, and lets CatalogExport
 * write to the file or the standard output, adding to errors the name of what they concern where
 * it is missing.
 */
#include "cli/ExportCommand.h"

#include "cli/SlotSnapshot.h"

namespace quillnest {

Status ExportCommand::run(const Request& request, QIODevice& standardOutput)
{
    Result<SlotSnapshot> opened = SlotSnapshot::open(request.slotFile);
    if (!opened)
        return opened.error();
    SlotSnapshot& snapshot = opened.value();
    QString categoryKey;
    // Only a null path skips the lookup and leaves categoryKey null for the whole catalog; an
    // empty one is looked up like a name.
    if (!request.categoryPath.isNull()) {
        Result<QString> found = snapshot.categories().keyOf(request.categoryPath);
        if (!found)
            return found.error().withPath(snapshot.path());
        categoryKey = found.value();
    }
    Status written = request.outputFile.isEmpty()
                         ? CatalogExport::write(request.format, snapshot.catalog(), snapshot.tree(),
                                                categoryKey, standardOutput)
                         : CatalogExport::writeFile(request.format, snapshot.catalog(), snapshot.tree(),
                                                    categoryKey, request.outputFile);
    // A failure without a file is a write's: the export names the catalog of every read that fails.
    if (!written && written.error().path().isEmpty()) {
        // The standard output has no path to attach, so the message names it in words and keeps
        // the error's number.
        if (request.outputFile.isEmpty())
            return Error(written.error().number(),
                         QStringLiteral("The export cannot be written to the standard output (%1)")
                             .arg(written.error().description()));
        return written.error().withPath(request.outputFile);
    }
    return written;
}

} // namespace quillnest
