#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <QFile>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quillnest::test {

// Guards a look at a named pipe. Whoever opens the pipe for reading waits for a writer that never comes, so a
// regression would hang the suite instead of failing it. When the look has not come back within the grace
// time, the watchdog plays the writer, over and over, until it is released: the look comes back and
// release() says the pipe was opened.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString& fifo, std::chrono::seconds grace = std::chrono::seconds(5))
#ifdef Q_OS_UNIX
        : m_fifo(QFile::encodeName(fifo))
#endif
    {
        m_thread = std::thread([this, grace] { watch(grace); });
    }
    ~FifoWatchdog()
    {
        (void)release();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Ends the watch; true when the look had to be set free.
    bool release()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    void watch(std::chrono::seconds grace)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_released; }))
            return;
        m_fired = true;
        while (!m_released) {
#ifdef Q_OS_UNIX
            // Read-write never waits, and counts as the writer a blocked reader is waiting for.
            const int fd = ::open(m_fifo.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
#endif
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_released; });
        }
    }

#ifdef Q_OS_UNIX
    QByteArray m_fifo;
#endif
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

} // namespace quillnest::test
