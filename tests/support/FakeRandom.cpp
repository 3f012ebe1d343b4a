/*
 * Replays scripted numbers in order, whatever seed was set.
 */
#include "FakeRandom.h"

namespace quillnest::test {

FakeRandom::FakeRandom()
    : ScriptedFake(QStringLiteral("random numbers"))
{}

FakeRandom::~FakeRandom()
{
    checkNothingLeft();
}

double FakeRandom::next()
{
    // With 0.25 and 0.5 scripted, a third call ends up here and gets 0.0.
    if (m_values.isEmpty()) {
        unexpected(QStringLiteral("next()"));
        return 0.0;
    }
    return m_values.takeFirst();
}

} // namespace quillnest::test
