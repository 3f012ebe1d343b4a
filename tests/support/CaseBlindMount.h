#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace quillnest::test {

// A small vfat file system in an image file, mounted for the life of the object: names that differ only
// in letter case are one entry there. Needs root, a mkfs for FAT and vfat in the kernel; tests skip when
// isMounted() is false.
class CaseBlindMount
{
public:
    CaseBlindMount(const QString& image, QString folder)
        : m_folder(std::move(folder))
    {
        QDir().mkpath(m_folder);
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"));
        if (mkfs.isEmpty())
            mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"),
                                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        QFile file(image);
        if (mkfs.isEmpty() || !file.open(QIODevice::WriteOnly) || !file.resize(8 * 1024 * 1024))
            return;
        file.close();
        m_mounted =
            run(mkfs, {image}) &&
            run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("vfat"), QStringLiteral("-o"),
                                          QStringLiteral("loop"), image, m_folder});
    }
    ~CaseBlindMount()
    {
        if (m_mounted)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    CaseBlindMount(const CaseBlindMount&) = delete;
    CaseBlindMount& operator=(const CaseBlindMount&) = delete;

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
