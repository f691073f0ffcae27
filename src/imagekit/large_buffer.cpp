/*
 * Hands out heap blocks whose alignment follows their size: 2 MiB from 4 MiB up, where Linux is
 * also asked for huge pages, and 64 bytes below that.
 */
#include "imagekit/large_buffer.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorvel::imagekit {
namespace {

constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t value, std::size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

void* AllocateLargeBuffer(std::size_t bytes)
{
    // The upper bound keeps the rounding below from wrapping round.
    if (bytes == 0 || bytes > SIZE_MAX - kHugePage)
        return nullptr;
    const bool huge = bytes >= 2 * kHugePage;
    const std::size_t alignment = huge ? kHugePage : kCacheLine;
    // aligned_alloc wants a multiple of the alignment: 5 MiB becomes 6 MiB.
    const std::size_t size = RoundUp(bytes, alignment);
    void* memory = std::aligned_alloc(alignment, size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memory != nullptr && huge)
        madvise(memory, size, MADV_HUGEPAGE); // only a hint: failure changes nothing
#endif
    return memory;
}

} // namespace quorvel::imagekit
