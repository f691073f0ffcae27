#include "imagekit/raster.h"

#include <cstdlib>
#include <utility>

#include "imagekit/large_buffer.h"

namespace quorvel::imagekit {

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
    if (count > SIZE_MAX / 4)
        return nullptr;
    return PixelBuffer(static_cast<std::uint32_t*>(AllocateLargeBuffer(count * 4)));
}

Raster::Raster(std::uint32_t width, std::uint32_t height, PixelBuffer pixels) :
    width_(width),
    height_(height),
    pixels_(std::move(pixels))
{}

PixelBuffer Raster::release()
{
    width_ = 0;
    height_ = 0;
    return std::move(pixels_);
}

} // namespace quorvel::imagekit
