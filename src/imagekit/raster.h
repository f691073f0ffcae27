#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorvel::imagekit {

// Pixel memory is allocated by AllocatePixels and returned with FreePixels (it is aligned, so neither
// new[] nor delete[] applies). A QImage that takes the buffer passes FreePixels as its cleanup.
struct PixelFree {
    void operator()(std::uint32_t* pixels) const noexcept;
};
using PixelBuffer = std::unique_ptr<std::uint32_t[], PixelFree>;

// `count` pixels, uninitialised; nullptr when the memory is not available (see AllocateLargeBuffer).
PixelBuffer AllocatePixels(std::size_t count);
void FreePixels(void* pixels);

// A decoded picture: width x height pixels, rows top-down and tightly packed (the stride is
// width * 4 bytes). Each pixel is a native-endian 0xAARRGGBB word with alpha always 0xFF, the layout
// of QImage::Format_RGB32 / Format_ARGB32, so the desktop program draws it without conversion.
class Raster {
public:
    Raster() = default;
    Raster(std::uint32_t width, std::uint32_t height, PixelBuffer pixels);

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    std::size_t StrideBytes() const { return std::size_t{m_width} * 4; }
    bool Empty() const { return m_pixels == nullptr; }

    std::uint32_t* Row(std::uint32_t y) { return m_pixels.get() + std::size_t{y} * m_width; }
    const std::uint32_t* Row(std::uint32_t y) const { return m_pixels.get() + std::size_t{y} * m_width; }
    std::uint32_t* Data() { return m_pixels.get(); }
    const std::uint32_t* Data() const { return m_pixels.get(); }

    // Hands the buffer to the caller (for a QImage that shares it); the raster is empty afterwards.
    PixelBuffer Release();

private:
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    PixelBuffer m_pixels;
};

inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

inline constexpr std::uint32_t OpaquePixel(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Composites a straight (not premultiplied) colour over white; the result is opaque.
inline constexpr std::uint32_t OverWhite(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    const std::uint32_t background = 255 * (255 - a);
    return OpaquePixel(
        (r * a + background + 127) / 255, (g * a + background + 127) / 255, (b * a + background + 127) / 255);
}

} // namespace quorvel::imagekit
