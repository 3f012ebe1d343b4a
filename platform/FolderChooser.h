#pragma once

#include <QString>

namespace quillnest {

// The folder chooser: an existing folder on the file system, or empty text when the user cancelled.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;
    virtual QString chooseFolder(const QString& title) = 0;
};

} // namespace quillnest
