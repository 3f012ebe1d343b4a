/*
 * Puts the current time behind an interface that implementations supply.
 */
#pragma once

#include <QDateTime>

namespace quillnest {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace quillnest
