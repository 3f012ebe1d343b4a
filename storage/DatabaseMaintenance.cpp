#include "storage/DatabaseMaintenance.h"

#include "fileinfo/PathText.h"
#include "startup/ExistFile.h"
#include "storage/CatalogDatabase.h"

#include <QDir>

namespace quillnest {

Status DatabaseMaintenance::CompactJetDatabase(const QString& databasePath)
{
    if (!ExistFile(databasePath))
        return {};
    return CatalogDatabase::compactFile(databasePath);
}

QString DatabaseMaintenance::GetTempFolder()
{
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return {};
    return PathText::withTrailingSeparator(QDir::toNativeSeparators(folder));
}

} // namespace quillnest
