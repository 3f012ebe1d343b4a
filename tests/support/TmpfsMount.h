#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

namespace quillnest::test {

// A small file system of its own for the life of the object: a full disk, a read-only medium or another
// device to move across. Only root can mount; tests skip when isMounted() is false.
class TmpfsMount
{
public:
    TmpfsMount(QString folder, const QString& options)
        : m_folder(std::move(folder))
    {
        QDir().mkpath(m_folder);
        m_mounted =
            run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          options, QStringLiteral("tmpfs"), m_folder});
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool isMounted() const { return m_mounted; }

private:
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QString m_folder;
    bool m_mounted = false;
};

} // namespace quillnest::test
