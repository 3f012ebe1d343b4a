#include "commands/ItemProperties.h"

#include "fileinfo/FileInfoText.h"
#include "fileinfo/MachineReachability.h"
#include "fileinfo/PathText.h"
#include "items/ItemListModel.h"
#include "platform/FileProbe.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>

namespace quillnest {

QString ItemProperties::sizeTextOf(const QString& path, MachineReachability& machines)
{
    if (PathText::isNetworkPath(path)) {
        const Result<QString> machine = PathText::GetUncMachineName(path);
        if (!machine || !machines.IsMachineReachable(machine.value()))
            return fileNotFoundText();
    }
    // One look at the entry answers both questions; the file itself is never opened.
    const FileProbe::Facts entry = FileProbe::look(path);
    return entry.exists() ? FileInfoText::sizeText(entry.size, QLocale()) : fileNotFoundText();
}

QString ItemProperties::folderTextOf(const QString& path)
{
    return PathText::GetFolderFromPath(path);
}

QStringList ItemProperties::browseFilters()
{
    // "All Files" matches every name, also one without a dot.
    return {QStringLiteral("Txt File   (*.txt)"), QStringLiteral("Exe File   (*.exe)"),
            QStringLiteral("MP3 File   (*.mp3)"), QStringLiteral("BMP   (*.bmp)"),
            QStringLiteral("JPG   (*.jpg)"),      QStringLiteral("All Files   (*)")};
}

bool ItemProperties::isStorablePath(const QString& path)
{
    // A name whose bytes were no text reaches us with replacement characters in their place; storing that
    // text would point the item at a file that is not there.
    return QDir::isAbsolutePath(path) && !path.contains(QChar::ReplacementCharacter) &&
           QFile::decodeName(QFile::encodeName(path)) == path;
}

Status ItemProperties::save(CatalogSession& session, const QString& fileIndex, const Values& values,
                            int hintRow)
{
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    if (Status updated = catalog.value().setProperties(fileIndex, values.Filename, values.LocalFile,
                                                       values.InsertTime, values.Comment);
        !updated)
        return updated;
    ItemListModel& items = session.items();
    if (const int row = items.rowOf(fileIndex, hintRow); row >= 0) {
        ItemRecord record = items.item(row);
        record.Filename = values.Filename;
        record.LocalFile = values.LocalFile;
        record.InsertTime = values.InsertTime;
        record.Comment = values.Comment;
        items.setItem(row, record);
    }
    session.setDataSaved(false);
    return {};
}

} // namespace quillnest
