#include "storage/DatabaseMaintenance.h"

#include "fileinfo/PathText.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/ExistFile.h"
#include "storage/CatalogDatabase.h"

#include <QDir>

namespace quillnest {

Status DatabaseMaintenance::CompactJetDatabase(const AppContext& context, const QString& databasePath)
{
    if (!ExistFile(databasePath))
        return {};
    Status compacted = CatalogDatabase::compactFile(databasePath);
    if (!compacted && context.platform.messageBox != nullptr) {
        const Error& error = compacted.error();
        context.platform.messageBox->show(QStringLiteral("Err.Number:") + QString::number(error.number()) +
                                              QStringLiteral("  ") + error.description(),
                                          MessageBox::OkOnly + MessageBox::Information,
                                          QStringLiteral("CompactJetDatabase Error"));
    }
    return compacted;
}

QString DatabaseMaintenance::GetTempFolder()
{
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return {};
    return PathText::withTrailingSeparator(QDir::toNativeSeparators(folder));
}

} // namespace quillnest
