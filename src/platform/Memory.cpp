#include "platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tovrin::platform {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks up to 64 MB come from the heap rather than from a mapping of their own, and up to
    // 128 MB of free heap is kept before it is given back.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace tovrin::platform
