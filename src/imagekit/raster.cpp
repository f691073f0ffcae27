/*
 * Allocates and frees pixel memory and moves it into and out of a Raster by unique ownership.
 */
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
    // Keeps count * 4 from wrapping round to a small size.
    if (count > SIZE_MAX / 4)
        return nullptr;
    return PixelBuffer(static_cast<std::uint32_t*>(AllocateLargeBuffer(count * 4)));
}

Raster::Raster(std::uint32_t width, std::uint32_t height, PixelBuffer pixels) :
    m_width(width),
    m_height(height),
    m_pixels(std::move(pixels))
{}

PixelBuffer Raster::Release()
{
    // The moved-from pointer is null, so Empty() agrees with the zero size.
    m_width = 0;
    m_height = 0;
    return std::move(m_pixels);
}

} // namespace quorvel::imagekit
