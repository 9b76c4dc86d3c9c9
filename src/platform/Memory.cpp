#include "platform/Memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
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
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    // The heap is grown once by what a large job uses and the growth is marked for huge pages:
    // its first use then costs one page fault per 2 MB instead of one per 4 KB. Nothing of it is
    // touched here, so it takes no memory until used; freed, it stays the heap's top.
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    constexpr std::size_t reserve = std::size_t(48) << 20;
    if (void* block = std::malloc(reserve)) {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const std::uintptr_t begin = (at + huge - 1) & ~(huge - 1);
        const std::uintptr_t end = (at + reserve) & ~(huge - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        std::free(block);
    }
#endif
}

} // namespace tovrin::platform
