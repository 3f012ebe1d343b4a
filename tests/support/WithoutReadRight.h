#pragma once

#include "ForkedChild.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillnest::test {

// Runs work where the file cannot be opened for reading although its entry can be looked at. Root ignores
// permission bits, so as root the work runs in a child that has given up root for "nobody": the file's
// folder is opened to others' searches, and the folders above it must allow them already (a QTemporaryDir
// in the system's temporary folder does). Answers work's result, or false when no such place could be made
// (skippable() then says so).
class WithoutReadRight
{
public:
    explicit WithoutReadRight(QString file)
        : m_file(std::move(file))
    {}

    // True when the work could not be run as asked.
    bool skippable() const { return m_skippable; }

    bool run(const std::function<bool()>& work)
    {
#ifdef Q_OS_UNIX
        const QByteArray path = QFile::encodeName(m_file);
        if (::chmod(path.constData(), 0) != 0) {
            m_skippable = true;
            return false;
        }
        const auto cannotRead = [&path] {
            const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
            if (fd < 0)
                return true;
            ::close(fd);
            return false;
        };
        if (::geteuid() != 0) {
            m_skippable = !cannotRead();
            const bool result = !m_skippable && work();
            ::chmod(path.constData(), 0600);
            return result;
        }
        const QByteArray folder = QFile::encodeName(QFileInfo(m_file).absolutePath());
        struct stat before = {};
        if (::stat(folder.constData(), &before) != 0) {
            ::chmod(path.constData(), 0600);
            m_skippable = true;
            return false;
        }
        ::chmod(folder.constData(), (before.st_mode & 07777) | 0011);
        constexpr int kNobody = 65534;
        const int code = ForkedChild::run([&work, &cannotRead] {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || !cannotRead())
                return 2;
            return work() ? 0 : 1;
        });
        ::chmod(folder.constData(), before.st_mode & 07777);
        ::chmod(path.constData(), 0600);
        m_skippable = code != 0 && code != 1;
        return code == 0;
#else
        (void)work;
        m_skippable = true;
        return false;
#endif
    }

private:
    QString m_file;
    bool m_skippable = false;
};

} // namespace quillnest::test
