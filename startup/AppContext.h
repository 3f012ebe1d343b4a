#pragma once

#include "platform/Platform.h"

#include <QString>

namespace quillnest {

// The process-wide values, built once by Main and handed to every window. Tests build a fresh one per case.
struct AppContext
{
    QString ProductName = QStringLiteral("Quillnest");
    QString ProductVersion = QStringLiteral("V10.12");
    QString ProductEdition = QStringLiteral("Pro");
    QString HomePageAddress;
    QString SupportMailAddress;
    QString GeneralMailAddress;

    // The folder with Data/Temp.dat, Lang/, ... : beside the executable in a build tree, else
    // share/quillnest.
    QString ProgramFolder;
    // The per-user data folder, ending with the path separator.
    QString DataPath;
    QString SettingsFile;
    QString DatabaseName;
    // The working catalog's path.
    QString ConnString;

    bool DataSaved = false;
    QString CurrentLanguage;

    Platform platform;
};

} // namespace quillnest
