#pragma once

#include "platform/ShellActions.h"

#include <QString>
#include <memory>

class QObject;

namespace quillnest {

// The desktop's handlers for files and addresses. Selecting a file and its properties go to the file
// manager over D-Bus, without waiting for its answer; a file that is missing, a desktop without that
// service, and a manager that refuses or does not answer in time get the file's folder opened instead.
class QtShellActions : public ShellActions
{
public:
    // Long enough for a manager the bus has to start first, which takes about a second; a manager that
    // still has not answered is taken for hung and the folder opens. The window never waits either way.
    static constexpr int kFileManagerTimeoutMs = 2000;

    // The session bus, unless a connection of that name is given.
    explicit QtShellActions(QString busConnection = QString(),
                            int fileManagerTimeoutMs = kFileManagerTimeoutMs);
    ~QtShellActions() override;
    QtShellActions(const QtShellActions&) = delete;
    QtShellActions& operator=(const QtShellActions&) = delete;

    bool openFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    // True when the request went to the file manager or the folder was opened in its place.
    bool revealFile(const QString& path) override;
    bool showProperties(const QString& path) override;

    // Requests to the file manager whose answer has not come yet.
    int pendingFileManagerCalls() const { return m_pending; }

private:
    bool askFileManager(const QString& method, const QString& path);
    static bool openFolderOf(const QString& path);

    QString m_busConnection;
    int m_timeoutMs;
    int m_pending = 0;
    // Owns the watchers of the requests still waiting for their answer.
    std::unique_ptr<QObject> m_calls;
};

} // namespace quillnest
