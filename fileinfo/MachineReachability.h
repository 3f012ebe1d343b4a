#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace quillnest {

class Clock;
class Ping;

// Whether machines on the network answer a ping. Answers are kept per machine name for ten seconds, since
// the item balloon asks again on every mouse move and each ping may wait for its timeout.
class MachineReachability
{
public:
    static constexpr qint64 AnswerLifetimeMs = 10000;

    MachineReachability(Ping& ping, const Clock& clock);

    // The names are separated by ";" and asked in order; the answer is that of the last name. Empty text
    // is false without a ping, and so is an empty name or one starting with "-", which the ping program
    // would take for an option.
    bool IsMachineReachable(const QString& names);

private:
    struct Answer
    {
        bool reachable = false;
        QDateTime askedAt;
    };

    bool answers(const QString& machine);

    Ping& m_ping;
    const Clock& m_clock;
    // Keyed by the exact name: whether two spellings reach the same machine is the resolver's business.
    QHash<QString, Answer> m_answers;
};

} // namespace quillnest
