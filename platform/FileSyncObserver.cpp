/*
 * Passes each finished step to the installed observer, if there is one, turning file system paths
 * back into Qt text on the way.
 */
#include "platform/FileSyncObserver.h"

#include <QFile>
#include <atomic>

namespace quillnest {

namespace {

std::atomic<FileSyncObserver*> g_observer{nullptr};

QString textOf(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

} // namespace

void FileSyncObserver::install(FileSyncObserver* observer)
{
    g_observer.store(observer);
}

void FileSyncObserver::reportFileFlushed(const std::filesystem::path& path)
{
    // A single load serves both the test and the call, so an install(nullptr) in between cannot
    // make the pointer null here. The observer must still outlive the call.
    if (FileSyncObserver* observer = g_observer.load())
        observer->fileFlushed(textOf(path));
}

void FileSyncObserver::reportRenamed(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (FileSyncObserver* observer = g_observer.load())
        observer->renamed(textOf(from), textOf(to));
}

void FileSyncObserver::reportFolderFlushed(const std::filesystem::path& path)
{
    if (FileSyncObserver* observer = g_observer.load())
        observer->folderFlushed(textOf(path));
}

} // namespace quillnest
