#pragma once

#include <cstdint>

namespace quorvel::imagekit {

// The passes of an interlaced (Adam7) PNG, each a grid of pixels: its first column and row, then its
// steps. A picture that is not interlaced is one pass of every pixel.
struct PngPass {
    std::uint32_t x0, y0, dx, dy;

    // Zero for a pass that holds no pixel of a small picture; such a pass has no rows in the file either.
    std::uint32_t Columns(std::uint32_t width) const { return x0 < width ? (width - x0 + dx - 1) / dx : 0; }
    std::uint32_t Rows(std::uint32_t width, std::uint32_t height) const
    {
        return Columns(width) == 0 || y0 >= height ? 0 : (height - y0 + dy - 1) / dy;
    }
};

inline constexpr PngPass kAdam7[7] = {
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
inline constexpr PngPass kWholePicture{0, 0, 1, 1};

// The bytes of one row of `columns` pixels of `bitsPerPixel` bits, without its filter type byte.
inline std::uint64_t PngRowBytes(std::uint32_t columns, unsigned bitsPerPixel)
{
    return (std::uint64_t{columns} * bitsPerPixel + 7) / 8;
}

} // namespace quorvel::imagekit
