#pragma once

#include "platform/Ping.h"

namespace quillnest {

// One echo request through the system's ping program, which needs no special rights to send it.
class QtPing : public Ping
{
public:
    bool answers(const QString& machine) override;
};

} // namespace quillnest
