#pragma once

#include "platform/ShellActions.h"

namespace quillnest {

// The desktop's handlers for files and addresses. Selecting a file and its properties go to the file
// manager over D-Bus; a desktop without that service opens the file's folder instead.
class QtShellActions : public ShellActions
{
public:
    bool openFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    bool revealFile(const QString& path) override;
    bool showProperties(const QString& path) override;

private:
    static bool callFileManager(const QString& method, const QString& path);
    static bool openContainingFolder(const QString& path);
};

} // namespace quillnest
