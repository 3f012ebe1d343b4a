#pragma once

#include "platform/Result.h"
#include "storage/TreeRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

class QIODevice;

namespace quillnest {

class CatalogDatabase;

enum class ExportFormat
{
    Csv,
    Html,
    Efu
};

// A catalog's categories and items written out for other programs: a CSV the import reads back, one HTML
// page, or a file list in the EFU form that desktop search tools load. The items are read category by
// category as the catalog steps them, so an export of a million items holds only a buffer of output.
class CatalogExport
{
public:
    CatalogExport() = delete;

    // The number of the failure a cancel ends with: the user's interrupt.
    static constexpr qint64 kCanceled = 18;
    static bool wasCanceled(const Error& error) { return error.number() == kCanceled; }

    // "csv", "html" or "efu", without regard to case; nothing for any other name.
    static std::optional<ExportFormat> formatNamed(QStringView name);
    // The file name suffix of the format, without the dot.
    static QString suffixOf(ExportFormat format);
    // The CSV's header row, which the import asks for: the category path, then the item's five texts.
    static QStringList csvColumns();

    // How many items write() would write for the key, by the catalog's index of categories.
    static Result<qint64> countItems(CatalogDatabase& catalog, const QList<TreeRow>& tree,
                                     const QString& categoryKey);

    struct Progress
    {
        // Called every few thousand items with the number written so far; false cancels the export, which
        // then ends with a kCanceled failure.
        std::function<bool(qint64 done)> step;
    };

    // Writes the category with the key, and every category below it, to `out`; an empty key writes the whole
    // catalog. `tree` is the catalog's TreeviewTable rows, parents before children and siblings in their
    // order. Categories go depth first, each one's items in the catalog's order. A failure to read names the
    // catalog; a failure to write names the output when it is a file.
    static Status write(ExportFormat format, CatalogDatabase& catalog, const QList<TreeRow>& tree,
                        const QString& categoryKey, QIODevice& out, const Progress& progress = {});
    // write() into a new file that takes the name `target` only once it is whole and flushed: a failure or a
    // cancel leaves no file under that name, and an older one there as it was. A failure to write names
    // `target`.
    static Status writeFile(ExportFormat format, CatalogDatabase& catalog, const QList<TreeRow>& tree,
                            const QString& categoryKey, const QString& target, const Progress& progress = {});
};

} // namespace quillnest
