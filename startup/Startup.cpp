#include "startup/Startup.h"

#include "localisation/Messages.h"
#include "platform/FileOperations.h"
#include "platform/MessageBox.h"
#include "platform/ProcessSignals.h"
#include "settings/SettingsDefaults.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/ConnectDatabase.h"
#include "startup/DataFiles.h"
#include "startup/DataFolders.h"
#include "startup/ExistFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace quillnest {

namespace {

constexpr int kRecoverQuestionMessage = 46;
constexpr int kNotRecoveredMessage = 47;

struct LeftCatalog
{
    QList<TreeRow> tree;
    bool holdsItems = false;
};

// The working catalog a dead run left, checked as a slot is checked before it replaces the working catalog.
// It is opened for writing first: SQLite then rolls back the journal of a command the kill cut short, so what
// comes back is the catalog as the last completed command left it, which a read-only check cannot give.
Result<LeftCatalog> readLeftCatalog(const QString& working)
{
    LeftCatalog left;
    {
        Result<CatalogDatabase> opened = CatalogDatabase::open(working, CatalogDatabase::Durability::Scratch);
        if (!opened)
            return opened.error();
        Result<QStringList> items = opened.value().itemIds();
        if (!items)
            return items.error();
        left.holdsItems = !items.value().isEmpty();
    }
    Result<QList<TreeRow>> tree = CatalogDatabase::checkSlot(working);
    if (!tree)
        return tree.error();
    left.tree = std::move(tree).value();
    return left;
}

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

// A lock entry that no live copy of the program holds: whatever it is, it goes, so the start can take the
// name. A link is removed itself, never what it points to.
bool removeStaleEntry(const QString& path)
{
    const QFileInfo entry(path);
    if (entry.isDir() && !entry.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// What killed writes left in the data folder; they are never anyone's data, and only the copy holding the
// lock may remove them, since another copy's writes in progress look the same.
void removePartialWrites(const QString& dataPath)
{
    const QFileInfoList entries =
        QDir(dataPath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (DataFiles::isPartialWrite(entry.fileName()))
            (void)FileOperations::removeFile(entry.filePath());
    }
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

QString Startup::unreadableSettingsText(const QString& productName, const QString& file, const Error& error)
{
    return QStringLiteral("The settings file %1 could not be read: %2. %3 starts with its default settings "
                          "and leaves the column widths and check marks in that file as they are.")
        .arg(QDir::toNativeSeparators(file), error.descriptionBeside(file), productName);
}

Startup::Outcome Startup::run()
{
    ProcessSignals::ignoreFileSizeLimit();

    bool alreadyRunning = false;
    Status prepared = takeDataFolder(&alreadyRunning);
    if (alreadyRunning) {
        m_context.platform.messageBox->show(
            alreadyRunningText(), MessageBox::OkOnly | MessageBox::Information, m_context.ProductName);
        return Outcome::Exit;
    }
    if (prepared) {
        removePartialWrites(m_context.DataPath);
        readSettings();
        prepared = prepareTemplate();
    }
    if (!prepared) {
        m_context.platform.messageBox->show(mainErrorText(prepared.error()),
                                            MessageBox::OkOnly | MessageBox::Exclamation,
                                            QStringLiteral("Main Function_Error"));
        return Outcome::Exit;
    }
    if (!ConnectDatabase(m_context))
        return Outcome::Exit;

    m_context.DatabaseName = DataFiles::workingCatalogName();
    const QString working = DataFiles::workingCatalog(m_context.DataPath);
    if (recoverWorkingCatalog(working))
        return Outcome::ShowMainWindow;
    if (Status fresh = replaceWithTemplate(DataFiles::templateCopy(m_context.DataPath), working); !fresh) {
        m_context.platform.messageBox->show(mainErrorText(fresh.error()),
                                            MessageBox::OkOnly | MessageBox::Exclamation,
                                            QStringLiteral("Main Function_Error"));
        return Outcome::Exit;
    }
    return Outcome::ShowMainWindow;
}

Status Startup::takeDataFolder(bool* alreadyRunning)
{
    Result<QString> dataPath = DataFolders::prepareDataPath();
    if (!dataPath)
        return dataPath.error();
    m_context.DataPath = dataPath.value();

    // Two copies on one data folder would each replace the working catalog under the other.
    const QString lockPath = DataFiles::lockFile(m_context.DataPath);
    m_lock = std::make_unique<QLockFile>(lockPath);
    // Age says nothing about a lock: a copy may run for weeks. QLockFile takes over a lock whose process
    // is gone; one it cannot read, or one of another machine, it leaves, and so it would block every
    // start for good.
    m_lock->setStaleLockTime(0);
    // A clean end removes the lock, so one still there belongs to a run that died or to one that runs; the
    // look comes first, as tryLock takes over a dead run's lock without a word.
    const QFileInfo leftLock(lockPath);
    m_lastRunDied = leftLock.exists() || leftLock.isSymLink();
    if (m_lock->tryLock(0))
        return {};
    if (m_lock->error() == QLockFile::LockFailedError && holdsLiveLock()) {
        *alreadyRunning = true;
        return {};
    }
    if (m_lock->error() != QLockFile::PermissionError && removeStaleEntry(lockPath) && m_lock->tryLock(0))
        return {};
    if (m_lock->error() == QLockFile::LockFailedError) {
        // Another start took it between the removal and the new try.
        *alreadyRunning = true;
        return {};
    }
    // QLockFile says only that it failed (an immutable folder is an "unknown error" to it); a file of our
    // own in the folder tells why, and names the folder.
    if (Status writable = FileOperations::probeWritable(m_context.DataPath); !writable)
        return writable;
    const Error error =
        m_lock->error() == QLockFile::PermissionError ? Error::permissionDenied() : Error::fileAccess();
    return error.withPath(lockPath);
}

bool Startup::holdsLiveLock() const
{
    // QLockFile has already taken over a readable lock of this machine whose process is gone, so a lock it
    // can read and that names this machine is held.
    qint64 pid = 0;
    QString hostName;
    QString application;
    if (!m_lock->getLockInfo(&pid, &hostName, &application) || pid <= 0)
        return false;
    return hostName.isEmpty() || hostName == QSysInfo::machineHostName();
}

bool Startup::recoverWorkingCatalog(const QString& working)
{
    if (!m_lastRunDied || !QFileInfo(working).isFile())
        return false;
    const QString shownName = QDir::toNativeSeparators(working);
    Result<LeftCatalog> left = readLeftCatalog(working);
    if (!left) {
        (void)Messages::showWith(
            m_context, kNotRecoveredMessage,
            QStringLiteral("%1 could not be brought back: %2. The program starts with an empty Database."),
            MessageBox::OkOnly | MessageBox::Exclamation, shownName, left.error().descriptionBeside(working));
        return false;
    }
    if (left.value().tree.isEmpty() && !left.value().holdsItems)
        return false;
    const int answer = Messages::showWith(
        m_context, kRecoverQuestionMessage,
        QStringLiteral("The program did not close properly last time. Its unsaved categories and items are "
                       "still in %1. Bring them back?"),
        MessageBox::YesNo | MessageBox::Question, shownName);
    if (answer != MessageBox::Yes)
        return false;
    m_recoveredTree = std::move(left.value().tree);
    return true;
}

void Startup::prepareSession(CatalogSession& session) const
{
    session.setConnString(DataFiles::workingCatalog(m_context.DataPath));
    if (!m_recoveredTree)
        return;
    // The rows passed the slot check, whose tree rule loadRows applies, so the whole tree comes in.
    (void)session.tree().loadRows(*m_recoveredTree);
    session.setDataSaved(false);
}

void Startup::readSettings()
{
    m_context.SettingsFile = DataFiles::settingsFile(m_context.DataPath);
    // Write failures of the settings file surface as the copy failures that follow: same folder, same cause.
    if (!ExistFile(m_context.SettingsFile))
        (void)SettingsDefaults::writeFirstRun(m_context.SettingsFile);
    m_context.settings = Settings(m_context.SettingsFile);
    if (Status read = m_context.settings.read(); !read) {
        m_context.platform.messageBox->show(
            unreadableSettingsText(m_context.ProductName, m_context.SettingsFile, read.error()),
            MessageBox::OkOnly | MessageBox::Exclamation, m_context.ProductName);
    }
    m_context.CurrentLanguage = m_context.settings.language();
}

Status Startup::prepareTemplate()
{
    return replaceWithTemplate(DataFiles::templateSource(m_context.ProgramFolder),
                               DataFiles::templateCopy(m_context.DataPath));
}

Status Startup::replaceWithTemplate(const QString& source, const QString& target)
{
    if (Status removed = FileOperations::removeFile(target); !removed)
        return removed;
    if (Status removed = removeJournals(target); !removed)
        return removed;
    // A missing source is "file not found" whether or not its folder is there: the copy has nothing to read.
    if (!QFileInfo(source).isFile())
        return Error::fileNotFound().withPath(source);
    return FileOperations::copy(source, target);
}

} // namespace quillnest
