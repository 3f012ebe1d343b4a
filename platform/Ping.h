#pragma once

#include <QString>

namespace quillnest {

// One echo request to a machine on the network: true only when it answered.
class Ping
{
public:
    virtual ~Ping() = default;
    virtual bool answers(const QString& machine) = 0;
};

} // namespace quillnest
