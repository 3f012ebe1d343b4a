#include "platform/qt/QtShellActions.h"

#include "platform/FileProbe.h"

#include <QDesktopServices>
#include <QDir>
#include <QObject>

#ifdef Q_OS_WIN
#include <QProcess>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#endif

namespace quillnest {

QtShellActions::QtShellActions(QString busConnection, int fileManagerTimeoutMs)
    : m_busConnection(std::move(busConnection))
    , m_timeoutMs(fileManagerTimeoutMs)
    , m_calls(std::make_unique<QObject>())
{}

QtShellActions::~QtShellActions() = default;

bool QtShellActions::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

bool QtShellActions::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool QtShellActions::revealFile(const QString& path)
{
    return askFileManager(QStringLiteral("ShowItems"), path);
}

bool QtShellActions::showProperties(const QString& path)
{
    return askFileManager(QStringLiteral("ShowItemProperties"), path);
}

bool QtShellActions::askFileManager(const QString& method, const QString& path)
{
    // Some managers answer a request for a missing file with success and show nothing at all.
    if (!FileProbe::look(path).seen())
        return openFolderOf(path);
#ifdef Q_OS_WIN
    // Explorer selects the file itself; it has no command-line switch for the properties sheet.
    Q_UNUSED(method);
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setNativeArguments(QStringLiteral("/select,\"%1\"").arg(QDir::toNativeSeparators(path)));
    return explorer.startDetached() || openFolderOf(path);
#else
    QDBusConnection bus =
        m_busConnection.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_busConnection);
    if (!bus.isConnected())
        return openFolderOf(path);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    const QString uri = QUrl::fromLocalFile(QDir().absoluteFilePath(QDir::fromNativeSeparators(path)))
                            .toString(QUrl::FullyEncoded);
    call << QStringList{uri} << QString();
    // The bus would wait up to its 25 s activation timeout for a manager that fails to start; the answer
    // comes back through the event loop instead, and the window goes on meanwhile.
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call, m_timeoutMs), m_calls.get());
    ++m_pending;
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer,
                     [this, path](QDBusPendingCallWatcher* finished) {
                         --m_pending;
                         // A refusal, no manager on the bus, no answer in time: the folder at least.
                         if (finished->isError())
                             (void)openFolderOf(path);
                         finished->deleteLater();
                     });
    return true;
#endif
}

bool QtShellActions::openFolderOf(const QString& path)
{
    const QString folder = FileProbe::nearestExistingFolder(path);
    return !folder.isEmpty() &&
           QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(folder)));
}

} // namespace quillnest
