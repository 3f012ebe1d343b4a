#pragma once

#include <QtGlobal>

namespace quillnest {

// Random numbers for keys and tips. seed() is called once per run; next() gives a value in [0, 1).
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seed(quint64 value) = 0;
    virtual double next() = 0;
};

} // namespace quillnest
