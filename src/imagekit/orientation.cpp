#include "imagekit/orientation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace quorvel::imagekit {
namespace {

// A square of pixels copied at a time: both its source columns and its target rows stay in the cache.
constexpr std::uint32_t kTile = 64;

// Orientations 5 to 8: each upright row is one stored column. Upright pixel (x, y) comes from stored column
// y (5, 6) or width - 1 - y (7, 8), stored row x (5, 8) or height - 1 - x (6, 7).
void CopyTransposed(const Raster& stored, Raster& upright, int orientation)
{
    const std::uint32_t storedWidth = stored.Width();
    const std::uint32_t storedHeight = stored.Height();
    // 5 and 6 take upright row y from stored column y; 7 and 8 from the mirrored column.
    const bool columnsMirrored = orientation == 7 || orientation == 8;
    // 6 and 7 read each stored column bottom-up.
    const bool rowsMirrored = orientation == 6 || orientation == 7;
    const std::size_t stride = storedWidth;
    const std::uint32_t* source = stored.Data();
    for (std::uint32_t y0 = 0; y0 < upright.Height(); y0 += kTile) {
        const std::uint32_t y1 = std::min(upright.Height(), y0 + kTile);
        for (std::uint32_t x0 = 0; x0 < upright.Width(); x0 += kTile) {
            const std::uint32_t x1 = std::min(upright.Width(), x0 + kTile);
            for (std::uint32_t y = y0; y < y1; ++y) {
                const std::uint32_t column = columnsMirrored ? storedWidth - 1 - y : y;
                std::uint32_t* out = upright.Row(y);
                for (std::uint32_t x = x0; x < x1; ++x) {
                    const std::uint32_t row = rowsMirrored ? storedHeight - 1 - x : x;
                    out[x] = source[row * stride + column];
                }
            }
        }
    }
}

} // namespace

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

bool TurnUpright(DecodeOutcome& outcome, int orientation)
{
    Raster& raster = outcome.raster;
    const std::uint32_t width = raster.Width();
    const std::uint32_t height = raster.Height();
    const std::size_t count = std::size_t{width} * height;
    switch (orientation) {
    case 2:
        for (std::uint32_t y = 0; y < height; ++y)
            std::reverse(raster.Row(y), raster.Row(y) + width);
        return true;
    case 3:
        // The last pixel first: turning half round reverses the whole sequence of pixels.
        std::reverse(raster.Data(), raster.Data() + count);
        return true;
    case 4:
        for (std::uint32_t y = 0; y < height / 2; ++y)
            std::swap_ranges(raster.Row(y), raster.Row(y) + width, raster.Row(height - 1 - y));
        return true;
    case 5:
    case 6:
    case 7:
    case 8: {
        PixelBuffer pixels = AllocatePixels(count);
        if (!pixels) {
            outcome = Failure(DecodeError::OutOfMemory,
                "cannot allocate " + std::to_string(height) + "x" + std::to_string(width) +
                    " pixels to turn the picture");
            return false;
        }
        Raster upright(height, width, std::move(pixels));
        CopyTransposed(raster, upright, orientation);
        raster = std::move(upright);
        return true;
    }
    default:
        return true;
    }
}

} // namespace quorvel::imagekit
