#include "platform/QtPing.h"

#include <QProcess>
#include <QStringList>

namespace quillnest {

namespace {
// ping's own deadline is two seconds; this only guards against a ping that hangs past it.
constexpr int kFinishTimeoutMs = 10000;
} // namespace

bool QtPing::answers(const QString& machine)
{
    // A name beginning with "-" would reach ping as an option.
    if (machine.isEmpty() || machine.startsWith(QLatin1Char('-')))
        return false;
#ifdef Q_OS_WIN
    const QStringList arguments{QStringLiteral("-n"), QStringLiteral("1"), QStringLiteral("-w"),
                                QStringLiteral("2000"), machine};
#else
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-w"),
                                QStringLiteral("2"), machine};
#endif
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("ping"), arguments);
    if (!process.waitForStarted())
        return false;
    if (!process.waitForFinished(kFinishTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace quillnest
