/*
 * Changes one signal's handling process-wide, where the platform defines that signal.
 */
#include "platform/ProcessSignals.h"

#include <csignal>

namespace quillnest {

void ProcessSignals::ignoreFileSizeLimit()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace quillnest
