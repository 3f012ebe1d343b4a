#pragma once

#include "ScriptedFake.h"
#include "platform/RandomSource.h"

#include <QList>

namespace quillnest::test {

// Hands out the scripted values in order; asking past them fails the test.
class FakeRandom : public RandomSource, public ScriptedFake
{
public:
    FakeRandom();
    ~FakeRandom() override;

    void expect(std::initializer_list<double> values) { m_values.append(QList<double>(values)); }
    void seed(quint64 value) override
    {
        ++m_seeds;
        m_lastSeed = value;
    }
    double next() override;
    int timesSeeded() const { return m_seeds; }

protected:
    int pendingAnswers() const override { return int(m_values.size()); }

private:
    QList<double> m_values;
    int m_seeds = 0;
    quint64 m_lastSeed = 0;
};

} // namespace quillnest::test
