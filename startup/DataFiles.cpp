#include "startup/DataFiles.h"

#include "fileinfo/PathText.h"
#include "startup/DataFolders.h"

#include <QRegularExpression>

namespace quillnest {

QString DataFiles::settingsFile(const QString& dataPath)
{
    return dataPath + QStringLiteral("Quillnest.dat");
}

QString DataFiles::templateCopy(const QString& dataPath)
{
    return dataPath + QStringLiteral("Temp.dat");
}

QString DataFiles::workingCatalogName()
{
    return QStringLiteral("default.dat");
}

QString DataFiles::workingCatalog(const QString& dataPath)
{
    return dataPath + workingCatalogName();
}

QString DataFiles::slotFile(const QString& dataPath, int slot)
{
    return dataPath + QStringLiteral("Data%1.dat").arg(slot);
}

QString DataFiles::lockFile(const QString& dataPath)
{
    return dataPath + QStringLiteral("Quillnest.lock");
}

QString DataFiles::templateSource(const QString& programFolder)
{
    return DataFolders::templateFolder(programFolder) + QStringLiteral("Temp.dat");
}

QString DataFiles::tipsFileName()
{
    return QStringLiteral("TIPOFDAY.TXT");
}

QString DataFiles::tipsFile(const QString& programFolder)
{
    return PathText::withTrailingSeparator(programFolder) + tipsFileName();
}

QString DataFiles::iconLibrary(const QString& programFolder)
{
    return PathText::withTrailingSeparator(programFolder) + QStringLiteral("DLL") + PathText::separator() +
           QStringLiteral("icons_all.rcc");
}

bool DataFiles::isPartialWrite(const QString& fileName)
{
    // The random part is letters and digits; a name needs something before it, so "x.partial" is a
    // user's file. SQLite keeps its journal, WAL and shared memory beside a temporary it writes (a slot
    // load, a compaction), and a kill leaves them there too.
    static const QRegularExpression kPattern(
        QStringLiteral("^\\.?.+\\.[0-9A-Za-z]+\\.partial(-journal|-wal|-shm)?$"));
    return kPattern.match(fileName).hasMatch();
}

} // namespace quillnest
