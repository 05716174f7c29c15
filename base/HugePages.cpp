/*
 * Rounds a buffer inward to huge-page boundaries and passes that range to madvise() on Linux.
 */
#include "base/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Nurvo {

void adviseHugePages(void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = HugePageSize;
    // Start rounds up and end rounds down, so neighbouring memory is not advised: 5 MiB starting
    // at address 1 MiB becomes 2 MiB to 6 MiB.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    // A refusal only leaves the small pages: nothing to report.
    if (data != nullptr && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace Nurvo
