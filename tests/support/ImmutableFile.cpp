/*
 * Sets the immutable flag by running chattr and clears it again on destruction.
 */
#include "ImmutableFile.h"

#include <QProcess>

namespace quillnest::test {

namespace {
bool runChattr(const QString& flag, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("chattr"), {flag, path});
    // Also false when chattr cannot be started or has not finished within ten seconds.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
} // namespace

ImmutableFile::ImmutableFile(QString path)
    : m_path(std::move(path))
{
    m_active = runChattr(QStringLiteral("+i"), m_path);
}

ImmutableFile::~ImmutableFile()
{
    if (m_active)
        runChattr(QStringLiteral("-i"), m_path);
}

} // namespace quillnest::test
