#pragma once

#include "TestMount.h"

#include <QDir>
#include <QString>

namespace quillnest::test {

// A small file system of its own for the life of the object: a full disk, a read-only medium or another
// device to move across. Only root can mount; tests skip when isMounted() is false.
class TmpfsMount : public TestMount
{
public:
    TmpfsMount(QString folder, const QString& options)
        : TestMount(std::move(folder))
    {
        QDir().mkpath(m_folder);
        m_mounted =
            run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          options, QStringLiteral("tmpfs"), m_folder});
    }
};

} // namespace quillnest::test
