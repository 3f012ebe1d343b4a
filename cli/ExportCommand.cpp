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
    // A read that failed half-way is the slot's, whichever step of the export met it.
    if (!written && written.error().path().isEmpty())
        return written.error().withPath(request.outputFile.isEmpty() ? snapshot.path() : request.outputFile);
    return written;
}

} // namespace quillnest
