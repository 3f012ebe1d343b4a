#include "platform/FreedMemory.h"

// Any C library header tells which library this is.
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quillnest {

void FreedMemory::returnToSystem()
{
#ifdef __GLIBC__
    // glibc keeps freed blocks below its top chunk and in its other arenas; only a trim unmaps them.
    malloc_trim(0);
#endif
}

} // namespace quillnest
