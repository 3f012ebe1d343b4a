/*
 * Derives the per-user data folder and the folder of the installed files, both ending with a
 * separator. prepareDataPath and findDataPath take $APPDATA first, fall back on dataHome() and
 * pass the base to dataPathUnder, so both arrive at the same name; only the first creates folders.
 * programFolderFor picks the folder that templateFolder can then extend.
 */
#include "startup/DataFolders.h"

#include "fileinfo/PathText.h"
#include "platform/FileOperations.h"
#include "startup/DataFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quillnest {

namespace {

// The XDG rules make a relative $XDG_DATA_HOME invalid: it would name a folder under whatever the current
// folder happens to be.
QString dataHome()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    // A set but relative value falls through to the home folder, just as an unset one does.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    if (QDir::homePath().isEmpty())
        return {};
    return QDir::homePath() + QStringLiteral("/.local/share");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

} // namespace

QString DataFolders::dataPathUnder(const QString& applicationData)
{
    return PathText::withTrailingSeparator(applicationData) + QLatin1String(kDataFolderName) +
           PathText::separator();
}

Result<QString> DataFolders::prepareDataPath()
{
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) {
        base = QDir::toNativeSeparators(dataHome());
        if (base.isEmpty())
            return Error::pathNotFound();
        // Reached only for the fallback base; mkpath also succeeds when the folder is already
        // there.
        if (!QDir().mkpath(base))
            return Error(Error::PathNotFound, QStringLiteral("Path not found: %1").arg(base));
    }
    const QString dataPath = dataPathUnder(base);
    // A plain file of this name fails the test too, so makeFolder is tried and any error it gives
    // is returned.
    if (!QFileInfo(dataPath).isDir()) {
        if (Status made = FileOperations::makeFolder(dataPath); !made)
            return made.error();
    }
    return dataPath;
}

Result<QString> DataFolders::findDataPath()
{
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty())
        base = QDir::toNativeSeparators(dataHome());
    if (base.isEmpty())
        return Error::pathNotFound();
    return dataPathUnder(base);
}

QString DataFolders::programFolderFor(const QString& executableFolder)
{
    const QString own = PathText::withTrailingSeparator(QDir::toNativeSeparators(executableFolder));
    if (QFileInfo::exists(DataFiles::templateSource(own)))
        return own;
    // cleanPath resolves the ".." as text: /opt/q/bin gives /opt/q/share/quillnest. Nothing here
    // checks that the folder exists.
    const QString installed = QDir::cleanPath(executableFolder + QStringLiteral("/../share/quillnest"));
    return PathText::withTrailingSeparator(QDir::toNativeSeparators(installed));
}

QString DataFolders::templateFolder(const QString& programFolder)
{
    return PathText::withTrailingSeparator(programFolder) + QStringLiteral("Data") + PathText::separator();
}

} // namespace quillnest
