/*
 * Settles stored alpha in two passes, because no pixel can be rewritten until it is known whether
 * any top byte is nonzero; the first pass stops at the first such pixel.
 */
#include "imagekit/alpha_resolution.h"

#include <cstddef>

namespace quorvel::imagekit {

void ResolveStraightAlpha(Raster& raster)
{
    const std::size_t count = std::size_t{raster.Width()} * raster.Height();
    std::uint32_t* pixels = raster.Data();
    bool anyAlpha = false;
    for (std::size_t i = 0; i < count && !anyAlpha; ++i)
        anyAlpha = (pixels[i] >> 24) != 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        pixels[i] = anyAlpha ? OverWhite((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24) : (p | 0xFF000000u);
    }
}

} // namespace quorvel::imagekit
