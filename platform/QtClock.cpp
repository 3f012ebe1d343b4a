/*
 * Reads the system clock afresh on each call.
 */
#include "platform/QtClock.h"

namespace quillnest {

QDateTime QtClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace quillnest
