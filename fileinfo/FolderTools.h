#pragma once

#include <QString>

namespace quillnest {

class FolderChooser;
class MessageBox;
class ShellActions;

// The folder and file steps that ask the desktop: choosing a folder, testing it for writing, showing a
// file's properties.
class FolderTools
{
public:
    // The folder the user chose, in native separators and ending in exactly one separator (a root stays
    // as it is), or empty text when the user cancelled.
    static QString BrowseForFolder(FolderChooser& chooser);
    // Whether a file can be created in the folder, tried with a uniquely named probe so that a file already
    // there is never touched. On false the user has been told why in one box with no title and an OK
    // button: "protected  mode" for a denied permission, else the failure's description.
    static bool IsFolderWritable(const QString& folder, MessageBox& messageBox);
    // Asks the desktop to show the file's properties; its answer whether it took the request.
    static bool ShowFileProperties(const QString& path, ShellActions& shell);
};

} // namespace quillnest
