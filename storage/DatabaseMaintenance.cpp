/*
 * Hands compaction on to CatalogDatabase and gives the temporary folder as a native path.
 */
#include "storage/DatabaseMaintenance.h"

#include "fileinfo/PathText.h"
#include "storage/CatalogDatabase.h"

#include <QDir>

namespace quillnest {

Status DatabaseMaintenance::CompactJetDatabase(const QString& databasePath, const QString& target)
{
    return CatalogDatabase::compactFile(databasePath, target);
}

QString DatabaseMaintenance::GetTempFolder()
{
    const QString folder = QDir::tempPath();
    // Returning early keeps a separator from being added to an empty path.
    if (folder.isEmpty())
        return {};
    return PathText::withTrailingSeparator(QDir::toNativeSeparators(folder));
}

} // namespace quillnest
