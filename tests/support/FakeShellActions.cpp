/*
 * Checks desktop requests against a script, in order, and records them all.
 */
#include "FakeShellActions.h"

namespace quillnest::test {

FakeShellActions::FakeShellActions()
    : ScriptedFake(QStringLiteral("shell actions"))
{}

FakeShellActions::~FakeShellActions()
{
    checkNothingLeft();
}

bool FakeShellActions::take(Action action, const QString& target)
{
    m_calls.append({action, target});
    // Only the action is compared; the target is kept in calls() for the test to check.
    if (m_answers.isEmpty() || m_answers.constFirst().action != action) {
        unexpected(QStringLiteral("action %1 on \"%2\"").arg(int(action)).arg(target));
        return false;
    }
    return m_answers.takeFirst().accepted;
}

} // namespace quillnest::test
