#include "startup/Startup.h"

#include "platform/FileOperations.h"
#include "platform/MessageBox.h"
#include "settings/IniFile.h"
#include "settings/SettingsDefaults.h"
#include "startup/AppContext.h"
#include "startup/ConnectDatabase.h"
#include "startup/DataFolders.h"
#include "startup/ExistFile.h"

#include <QFileInfo>
#include <QLockFile>

namespace quillnest {

namespace {

const QString kTemplateName = QStringLiteral("Temp.dat");
const QString kWorkingCatalogName = QStringLiteral("default.dat");

// SQLite keeps these beside a database while it writes; one left by a killed run would be rolled into
// the fresh copy the moment it is opened.
Status removeJournals(const QString& database)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (Status removed = FileOperations::removeFile(database + QLatin1String(suffix)); !removed)
            return removed;
    }
    return {};
}

} // namespace

Startup::Startup(AppContext& context)
    : m_context(context)
{}

Startup::~Startup() = default;

QString Startup::mainErrorText(const Error& error)
{
    return QStringLiteral("Number: %1\r\nDescription: %2. Please run the program and try again.")
        .arg(error.number())
        .arg(error.description());
}

QString Startup::alreadyRunningText()
{
    return QStringLiteral("Quillnest is already running.");
}

Startup::Outcome Startup::run()
{

    bool alreadyRunning = false;
    Status prepared = takeDataFolder(&alreadyRunning);
    if (alreadyRunning) {
        m_context.platform.messageBox->show(
            alreadyRunningText(), MessageBox::OkOnly | MessageBox::Information, m_context.ProductName);
        return Outcome::Exit;
    }
    if (prepared)
        prepared = prepareFolders();
    if (!prepared) {
        m_context.platform.messageBox->show(mainErrorText(prepared.error()),
                                            MessageBox::OkOnly | MessageBox::Exclamation,
                                            QStringLiteral("Main Function_Error"));
        return Outcome::Exit;
    }
    if (!ConnectDatabase(m_context))
        return Outcome::Exit;

    m_context.DatabaseName = kWorkingCatalogName;
    const QString working = m_context.DataPath + m_context.DatabaseName;
    if (Status fresh = replaceWithTemplate(m_context.DataPath + kTemplateName, working); !fresh) {
        m_context.platform.messageBox->show(mainErrorText(fresh.error()),
                                            MessageBox::OkOnly | MessageBox::Exclamation,
                                            QStringLiteral("Main Function_Error"));
        return Outcome::Exit;
    }
    m_context.ConnString = working;
    return Outcome::ShowMainWindow;
}

Status Startup::takeDataFolder(bool* alreadyRunning)
{
    Result<QString> dataPath = DataFolders::prepareDataPath();
    if (!dataPath)
        return dataPath.error();
    m_context.DataPath = dataPath.value();

    // Two copies on one data folder would each replace the working catalog under the other.
    m_lock = std::make_unique<QLockFile>(m_context.DataPath + QStringLiteral("Quillnest.lock"));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return {};
    if (m_lock->error() == QLockFile::LockFailedError) {
        *alreadyRunning = true;
        return {};
    }
    return m_lock->error() == QLockFile::PermissionError ? Error::permissionDenied() : Error::fileAccess();
}

Status Startup::prepareFolders()
{
    m_context.SettingsFile = m_context.DataPath + QStringLiteral("Quillnest.dat");
    // Write failures of the settings file surface as the copy failures below: same folder, same cause.
    if (!ExistFile(m_context.SettingsFile))
        (void)SettingsDefaults::writeFirstRun(m_context.SettingsFile);
    m_context.CurrentLanguage =
        IniFile::GetIniValue(QStringLiteral("USER INFO"), QStringLiteral("language"), m_context.SettingsFile);

    const QString templateFile = DataFolders::templateFolder(m_context.ProgramFolder) + kTemplateName;
    return replaceWithTemplate(templateFile, m_context.DataPath + kTemplateName);
}

Status Startup::replaceWithTemplate(const QString& source, const QString& target)
{
    if (Status removed = FileOperations::removeFile(target); !removed)
        return removed;
    if (Status removed = removeJournals(target); !removed)
        return removed;
    // A missing source is "file not found" whether or not its folder is there: the copy has nothing to read.
    if (!QFileInfo(source).isFile())
        return Error::fileNotFound();
    return FileOperations::copy(source, target);
}

} // namespace quillnest
