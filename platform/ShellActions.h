#pragma once

#include <QString>
#include <QUrl>

namespace quillnest {

// What the desktop does with a file or an address: open it with its program, show it selected in the file
// manager, show its properties. Each answers whether the desktop took the request.
class ShellActions
{
public:
    virtual ~ShellActions() = default;
    virtual bool openFile(const QString& path) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool revealFile(const QString& path) = 0;
    virtual bool showProperties(const QString& path) = 0;
};

} // namespace quillnest
