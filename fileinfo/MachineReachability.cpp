/*
 * Splits a list of machine names and pings each one unless m_answers holds a recent enough answer.
 * Failed pings are kept like successful ones, and an expired entry is replaced when its machine is
 * asked again.
 */
#include "fileinfo/MachineReachability.h"

#include "platform/Clock.h"
#include "platform/Ping.h"

#include <QStringList>

namespace quillnest {

MachineReachability::MachineReachability(Ping& ping, const Clock& clock)
    : m_ping(ping)
    , m_clock(clock)
{}

bool MachineReachability::IsMachineReachable(const QString& names)
{
    if (names.isEmpty())
        return false;
    bool reachable = false;
    const QStringList machines = names.split(u';');
    for (const QString& machine : machines)
        reachable = answers(machine);
    return reachable;
}

bool MachineReachability::answers(const QString& machine)
{
    if (machine.isEmpty() || machine.startsWith(u'-'))
        return false;
    const QDateTime now = m_clock.now();
    const auto known = m_answers.constFind(machine);
    if (known != m_answers.constEnd()) {
        // A clock set back makes the age negative; that answer is not trusted either.
        const qint64 age = known->askedAt.msecsTo(now);
        if (age >= 0 && age < AnswerLifetimeMs)
            return known->reachable;
    }
    const bool reachable = m_ping.answers(machine);
    // The clock is read again because the ping may have waited long; using the earlier time would
    // shorten the answer's life.
    m_answers.insert(machine, {reachable, m_clock.now()});
    return reachable;
}

} // namespace quillnest
