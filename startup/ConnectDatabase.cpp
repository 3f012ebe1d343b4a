#include "startup/ConnectDatabase.h"

#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"

namespace quillnest {

bool ConnectDatabase(const AppContext& context)
{
    // Opening alone proves nothing: SQLite opens any file and reads it only when asked, so the check also
    // reads every page and compares the three tables and their columns with the catalog's own.
    const Status catalog = CatalogDatabase::checkIsCatalog(DataFiles::templateCopy(context.DataPath));
    if (catalog)
        return true;
    const int style = MessageBox::OkOnly | MessageBox::Exclamation;
    if (catalog.error().number() == Error::NotACatalog) {
        context.platform.messageBox->show(QStringLiteral("Connect Data Error, Program will be Exit ! "),
                                          style, QStringLiteral("ConnectDatabase Error"));
    } else {
        context.platform.messageBox->show(QStringLiteral("Unkonw Error:") + catalog.error().description(),
                                          style, QStringLiteral("Error:"));
    }
    return false;
}

} // namespace quillnest
