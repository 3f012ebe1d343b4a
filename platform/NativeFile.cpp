/*
 * Wraps one C file descriptor behind a small set of open modes. Each open method ends in openWith,
 * which keeps the descriptor and its path; reads, writes and the flush then use that descriptor
 * until closeHandle gives it up, from close or the destructor. A caller that needs the close
 * result must call close itself, since the destructor drops it.
 */
#include "platform/NativeFile.h"

#include "platform/FileSyncObserver.h"

#include <cerrno>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillnest {

NativeFile::~NativeFile()
{
    (void)closeHandle();
}

bool NativeFile::createNew(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    // The exclusive flag makes the open fail when the name is already taken, so an existing file
    // is never truncated.
    return openWith(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY);
#else
    return openWith(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
#endif
}

bool NativeFile::openForWriting(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return openWith(path, _O_WRONLY | _O_TRUNC | _O_BINARY);
#else
    return openWith(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
#endif
}

bool NativeFile::openForFlushing(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return openWith(path, _O_RDWR | _O_BINARY);
#else
    return openForReading(path);
#endif
}

bool NativeFile::openForReading(const std::filesystem::path& path)
{
#ifdef Q_OS_WIN
    return openWith(path, _O_RDONLY | _O_BINARY);
#else
    return openWith(path, O_RDONLY | O_CLOEXEC);
#endif
}

qint64 NativeFile::read(char* buffer, qint64 size)
{
    for (;;) {
#ifdef Q_OS_WIN
        const auto got = ::_read(m_handle, buffer, unsigned(size));
#else
        const auto got = ::read(m_handle, buffer, size_t(size));
#endif
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool NativeFile::writeAll(const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // With 2.5 MiB to write, the chunks are 1 MiB, 1 MiB and 0.5 MiB; after a short write the
        // next chunk starts at the first byte not taken.
        const qint64 chunk = qMin(kWriteChunk, size - done);
#ifdef Q_OS_WIN
        const auto written = ::_write(m_handle, data + done, unsigned(chunk));
#else
        const auto written = ::write(m_handle, data + done, size_t(chunk));
#endif
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0) {
            // A write that returns 0 sets no errno, so the cause is filled in here for the caller.
            errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

bool NativeFile::flushToDisk()
{
#ifdef Q_OS_WIN
    const bool flushed = ::_commit(m_handle) == 0;
#else
    const bool flushed = ::fsync(m_handle) == 0;
#endif
    if (flushed)
        FileSyncObserver::reportFileFlushed(m_path);
    return flushed;
}

bool NativeFile::close()
{
    return closeHandle();
}

void NativeFile::flushFolder([[maybe_unused]] const std::filesystem::path& folder)
{
#ifndef Q_OS_WIN
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Nothing is returned from here, so a folder that cannot be opened or flushed just goes
    // unreported.
    if (handle < 0)
        return;
    const bool flushed = ::fsync(handle) == 0;
    (void)::close(handle);
    if (flushed)
        FileSyncObserver::reportFolderFlushed(folder);
#endif
}

bool NativeFile::openWith(const std::filesystem::path& path, int flags)
{
#ifdef Q_OS_WIN
    m_handle = ::_wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
#else
    m_handle = ::open(path.c_str(), flags, 0666);
#endif
    if (m_handle >= 0)
        m_path = path;
    return m_handle >= 0;
}

bool NativeFile::closeHandle()
{
    if (m_handle < 0)
        return true;
    const int handle = m_handle;
    // Cleared before the close, so that even after a failed close the destructor does not close
    // the same number again, which may by then belong to another file.
    m_handle = -1;
#ifdef Q_OS_WIN
    return ::_close(handle) == 0;
#else
    return ::close(handle) == 0;
#endif
}

} // namespace quillnest
