#pragma once

#include "platform/Result.h"

#include <QString>
#include <memory>

class QLockFile;

namespace quillnest {

struct AppContext;

// Everything the program does before its main window: the data folder and its lock, the settings
// (defaults on the first run, read once), the template copy, the engine check and a fresh working catalog.
// Holds the data folder's lock for as long as it lives, so it must outlive the main window.
class Startup
{
public:
    explicit Startup(AppContext& context);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    enum class Outcome
    {
        ShowMainWindow,
        // The user has been told why; the process ends without a window.
        Exit,
    };
    Outcome run();

    // The text of the box every failure of the start-up steps shows.
    static QString mainErrorText(const Error& error);
    static QString alreadyRunningText();
    // The one message a settings file that could not be read gives.
    static QString unreadableSettingsText(const QString& productName, const QString& file,
                                          const Error& error);

private:
    Status takeDataFolder(bool* alreadyRunning);
    bool holdsLiveLock() const;
    void readSettings();
    Status prepareTemplate();
    Status replaceWithTemplate(const QString& source, const QString& target);

    AppContext& m_context;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace quillnest
