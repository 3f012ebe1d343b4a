#pragma once

#include "platform/Result.h"
#include "storage/CatalogDatabase.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QLockFile;

namespace quillnest {

struct AppContext;
class CatalogSession;

// Everything the program does before its main window: the data folder and its lock, the settings
// (defaults on the first run, read once), the template copy, the engine check and a fresh working catalog,
// or, after a run that died, the catalog it left when the user wants it back.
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

    // Hands the session the working catalog the start made or kept: its path, and, when the start brought
    // back the catalog a dead run left, that catalog's tree, unsaved.
    void prepareSession(CatalogSession& session) const;
    // Whether the start found the lock of a run that ended without releasing it.
    bool lastRunDied() const { return m_lastRunDied; }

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
    bool recoverWorkingCatalog(const QString& working);

    AppContext& m_context;
    std::unique_ptr<QLockFile> m_lock;
    bool m_lastRunDied = false;
    // The tree of the working catalog brought back, as checked; empty when the start made a fresh one.
    std::optional<QList<TreeRow>> m_recoveredTree;
};

} // namespace quillnest
