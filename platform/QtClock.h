#pragma once

#include "platform/Clock.h"

namespace quillnest {

// The local wall-clock time.
class QtClock : public Clock
{
public:
    QDateTime now() const override;
};

} // namespace quillnest
