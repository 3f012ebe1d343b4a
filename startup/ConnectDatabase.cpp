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
    const QString copy = DataFiles::templateCopy(context.DataPath);
    const Status catalog = CatalogDatabase::checkIsCatalog(copy);
    if (catalog)
        return true;
    const Error error = catalog.error().withPath(copy);
    const int style = MessageBox::OkOnly | MessageBox::Exclamation;
    if (error.number() == Error::NotACatalog) {
        // The file and what is wrong with it: a broken installation is found from there.
        context.platform.messageBox->show(QStringLiteral("Connect Data Error, Program will be Exit ! \r\n") +
                                              error.description(),
                                          style, QStringLiteral("ConnectDatabase Error"));
    } else {
        context.platform.messageBox->show(QStringLiteral("Unkonw Error:") + error.description(), style,
                                          QStringLiteral("Error:"));
    }
    return false;
}

} // namespace quillnest
