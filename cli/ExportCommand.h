#pragma once

#include "exchange/CatalogExport.h"
#include "platform/Result.h"

#include <QString>

class QIODevice;

namespace quillnest {

// "--export": one saved slot, or one category of it with its sub-categories, in one of the export's
// formats, to a file or to the standard output.
class ExportCommand
{
public:
    struct Request
    {
        ExportFormat format = ExportFormat::Csv;
        QString slotFile;
        // The category's names from the top joined by "\"; a null string exports the whole catalog.
        QString categoryPath;
        // An absolute path; empty for the standard output.
        QString outputFile;
    };

    // A file is written beside its name and takes it only once it is whole and flushed, so a failure
    // leaves no part of an export under it and an older file of that name as it was. The slot is read in
    // one snapshot, checked first.
    static Status run(const Request& request, QIODevice& standardOutput);
};

} // namespace quillnest
