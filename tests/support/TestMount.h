#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quillnest::test {

// What the tests' own file systems share: a folder that something is mounted on for the life of the
// object, unmounted at its end. Only root can mount; tests skip when isMounted() is false.
class TestMount
{
public:
    ~TestMount()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool isMounted() const { return m_mounted; }

protected:
    explicit TestMount(QString folder)
        : m_folder(std::move(folder))
    {}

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
