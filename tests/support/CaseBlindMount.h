#pragma once

#include "TestMount.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace quillnest::test {

// A small vfat file system in an image file, mounted for the life of the object: names that differ only
// in letter case are one entry there. Needs root, a mkfs for FAT and vfat in the kernel; tests skip when
// isMounted() is false.
class CaseBlindMount : public TestMount
{
public:
    CaseBlindMount(const QString& image, QString folder)
        : TestMount(std::move(folder))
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
};

} // namespace quillnest::test
