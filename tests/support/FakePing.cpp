/*
 * Answers pings from a script that must match in order.
 */
#include "FakePing.h"

namespace quillnest::test {

FakePing::FakePing()
    : ScriptedFake(QStringLiteral("ping"))
{}

FakePing::~FakePing()
{
    checkNothingLeft();
}

bool FakePing::answers(const QString& machine)
{
    m_pinged.append(machine);
    // A ping of another machine leaves the expected answer queued, so pendingAnswers() still
    // counts it.
    if (m_answers.isEmpty() || m_answers.constFirst().machine != machine) {
        unexpected(QStringLiteral("ping \"%1\"").arg(machine));
        return false;
    }
    return m_answers.takeFirst().answers;
}

} // namespace quillnest::test
