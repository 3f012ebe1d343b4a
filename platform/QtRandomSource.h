#pragma once

#include "platform/RandomSource.h"

#include <random>

namespace quillnest {

// A Mersenne twister: the same seed gives the same sequence. Until seed() is called it starts from a
// system-chosen seed, so a forgotten seed() does not repeat the keys of the last run.
class QtRandomSource : public RandomSource
{
public:
    QtRandomSource();
    void seed(quint64 value) override;
    double next() override;

private:
    std::mt19937_64 m_engine;
};

} // namespace quillnest
