#pragma once

#include "platform/Result.h"

#include <QString>

namespace quillnest {

// Where the program's files are: the per-user data folder and the folder of the installed files.
class DataFolders
{
public:
    static constexpr const char* kDataFolderName = "QuillnestData";

    // The data folder under an application-data folder, ending with exactly one separator.
    static QString dataPathUnder(const QString& applicationData);

    // Works out the data folder from $APPDATA, or else the XDG data home, and creates it when it is
    // missing. Under $APPDATA only the last level is created, so a mistyped variable is reported rather
    // than a folder tree made somewhere unexpected; the XDG data home is created with its parents.
    static Result<QString> prepareDataPath();
    // The same folder, found by the same rules, but neither it nor its parents are created: for the
    // commands that only read what the data folder holds. It need not exist.
    static Result<QString> findDataPath();

    // The folder of the installed files: the executable's folder when it holds Data/Temp.dat (a build tree),
    // else share/quillnest beside the executable's bin folder. Ends with a separator.
    static QString programFolderFor(const QString& executableFolder);

    // The template folder: the program folder's Data folder, ending with a separator.
    static QString templateFolder(const QString& programFolder);
};

} // namespace quillnest
