#include "platform/qt/QtShellActions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QProcess>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace quillnest {

namespace {
// A file manager that has to start first takes a moment; a hung one must not freeze the program.
constexpr int kFileManagerTimeoutMs = 5000;
} // namespace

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
    if (callFileManager(QStringLiteral("ShowItems"), path))
        return true;
    return openContainingFolder(path);
}

bool QtShellActions::showProperties(const QString& path)
{
    if (callFileManager(QStringLiteral("ShowItemProperties"), path))
        return true;
    return openContainingFolder(path);
}

bool QtShellActions::callFileManager(const QString& method, const QString& path)
{
#ifdef Q_OS_WIN
    // Explorer selects the file itself; it has no command-line switch for the properties sheet.
    Q_UNUSED(method);
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setNativeArguments(QStringLiteral("/select,\"%1\"").arg(QDir::toNativeSeparators(path)));
    return explorer.startDetached();
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    const QString uri = QUrl::fromLocalFile(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath())
                            .toString(QUrl::FullyEncoded);
    call << QStringList{uri} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
#endif
}

bool QtShellActions::openContainingFolder(const QString& path)
{
    const QFileInfo file(QDir::fromNativeSeparators(path));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

} // namespace quillnest
