#pragma once

#include "startup/CatalogSession.h"

namespace quillnest {

// Holds the session's other commands for as long as it lives: one long command's run.
class LongCommandHold
{
public:
    explicit LongCommandHold(CatalogSession& session)
        : m_session(session)
    {
        m_session.holdCommands();
    }
    ~LongCommandHold() { m_session.releaseCommands(); }
    LongCommandHold(const LongCommandHold&) = delete;
    LongCommandHold& operator=(const LongCommandHold&) = delete;

private:
    CatalogSession& m_session;
};

} // namespace quillnest
