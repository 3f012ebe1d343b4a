#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace quillnest {

class CatalogSession;
class MachineReachability;

// What the properties dialog shows of an item's file, and the save of the four columns it edits.
class ItemProperties
{
public:
    // The four texts the dialog saves; the alias and the category are not among them.
    struct Values
    {
        QString Filename;
        QString LocalFile;
        QString InsertTime;
        QString Comment;
    };

    static QString fileNotFoundText() { return QStringLiteral("File Not Found!"); }
    // The size box: the size text of the file from its entry (0 bytes for anything but a regular file), or
    // "File Not Found!" for a missing file and for one on a machine that does not answer.
    static QString sizeTextOf(const QString& path, MachineReachability& machines);
    // The folder box: the folder of the path, with its separator.
    static QString folderTextOf(const QString& path);

    // The browse button's file dialog: its title, its six filters, the first preselected.
    static QString browseTitle() { return QStringLiteral("Select 1 File"); }
    static QStringList browseFilters();
    static constexpr int kPreselectedFilter = 0;
    // Whether a chosen file's path can be stored: absolute, and a text that gives back the file's name.
    static bool isStorablePath(const QString& path);

    // Writes the four values into the item's catalog row in one statement, then into its list row, found by
    // identifier (`hintRow` is where the caller saw it). DataSaved ends false. A failure is returned; what
    // was written before it stays.
    static Status save(CatalogSession& session, const QString& fileIndex, const Values& values,
                       int hintRow = -1);
};

} // namespace quillnest
