#pragma once

#include "platform/Busy.h"

namespace quillnest {

// The wait cursor for the lifetime of the guard, so an early return cannot leave it on. A null Busy (no
// desktop, as in core tests without a fake) makes it do nothing.
class WaitCursor
{
public:
    explicit WaitCursor(Busy* busy)
        : m_busy(busy)
    {
        if (m_busy != nullptr)
            m_busy->beginWait();
    }
    ~WaitCursor()
    {
        if (m_busy != nullptr)
            m_busy->endWait();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Busy* m_busy;
};

} // namespace quillnest
