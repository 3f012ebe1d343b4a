#pragma once

#include "platform/Platform.h"
#include "settings/Settings.h"

#include <QString>
#include <array>

namespace quillnest {

// The process-wide values that Main fixes once and hands to every window; the state that changes while the
// program runs lives in CatalogSession. Tests build a fresh one per case.
struct AppContext
{
    QString ProductName = QStringLiteral("Quillnest");
    QString ProductVersion = QStringLiteral("V10.12");
    QString ProductEdition = QStringLiteral("Pro");
    // Where the About box and the Help menu's mails point; fixed by the program, not settings.
    QString HomePageAddress = QStringLiteral("https://quillnest.invalid/");
    QString SupportMailAddress = QStringLiteral("support@quillnest.invalid");
    QString GeneralMailAddress = QStringLiteral("hello@quillnest.invalid");

    // The folder with Data/Temp.dat, Lang/, ... : beside the executable in a build tree, else
    // share/quillnest.
    QString ProgramFolder;
    // The per-user data folder, ending with the path separator.
    QString DataPath;
    QString SettingsFile;
    // The settings, read once at start. When the file could not be read, the program runs on the first-run
    // values and writes no column widths or check marks into it (settings.isReadable() is false).
    Settings settings;
    // The working catalog's file name in DataPath; its path is the session's ConnString.
    QString DatabaseName;

    QString CurrentLanguage;

    // Open flags of the tool windows, by their numbers: 1 the comment window, 9 the find-in-items window,
    // 12 the find-in-categories window.
    enum ToolWindow
    {
        CommentWindow = 1,
        FindInItemsWindow = 9,
        FindInCategoriesWindow = 12
    };
    std::array<bool, 13> ToolWindowOpen{};

    Platform platform;
};

} // namespace quillnest
