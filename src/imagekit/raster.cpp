#include "imagekit/raster.h"

#include <cstdlib>
#include <utility>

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

void PixelFree::operator()(std::uint32_t* pixels) const noexcept
{
    std::free(pixels);
}

void FreePixels(void* pixels)
{
    std::free(pixels);
}

PixelBuffer AllocatePixels(std::size_t count)
{
    if (count == 0 || count > (SIZE_MAX - kHugePage) / 4)
        return nullptr;
    const std::size_t bytes = count * 4;
    const bool huge = bytes >= 2 * kHugePage;
    const std::size_t alignment = huge ? kHugePage : kCacheLine;
    void* memory = std::aligned_alloc(alignment, RoundUp(bytes, alignment));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (memory != nullptr && huge)
        madvise(memory, RoundUp(bytes, alignment), MADV_HUGEPAGE); // only a hint: failure changes nothing
#endif
    return PixelBuffer(static_cast<std::uint32_t*>(memory));
}

Raster::Raster(std::uint32_t width, std::uint32_t height, PixelBuffer pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
}

PixelBuffer Raster::release()
{
    width_ = 0;
    height_ = 0;
    return std::move(pixels_);
}

} // namespace quorvel::imagekit
