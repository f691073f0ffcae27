#pragma once

#include <array>
#include <cstdint>

namespace quorvel::imagekit {

// The parts of a PNG header and its PLTE and tRNS chunks that decide what a row's samples mean.
struct PngSampleFormat {
    int colorType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8; // 1, 2, 4, 8 or 16
    // Palette images: the colours, entries past the palette black; alpha is 255 past the tRNS entries.
    std::array<std::uint8_t, 3 * 256> palette{};
    std::array<std::uint8_t, 256> paletteAlpha{};
    // Grey and RGB images: the one colour that is transparent, when tRNS names one.
    bool hasTransparentColour = false;
    std::uint16_t transparentGrey = 0;
    std::array<std::uint16_t, 3> transparentRgb{};
};

// Turns the unfiltered samples of PNG rows into raster pixels: grey and palette entries widen to RGB,
// 16-bit samples round to 8 bits, and a transparent pixel is composited over white.
class PngSampleConverter {
public:
    explicit PngSampleConverter(const PngSampleFormat& format);

    // `samples` holds `count` pixels packed as in the file (big-endian 16-bit samples, sub-byte
    // samples from the high bits down); one pixel is written per sample group.
    void Convert(const std::uint8_t* samples, std::uint32_t count, std::uint32_t* out) const;

private:
    void ConvertPacked(const std::uint8_t* samples, std::uint32_t count, std::uint32_t* out) const;

    PngSampleFormat m_format;
    // Palette images and grey images of 8 bits or fewer: the pixel of each sample value.
    std::array<std::uint32_t, 256> m_lookup{};
};

// 16-bit sample to 8 bits, rounded to the nearest (v * 255 / 65535).
inline constexpr std::uint32_t ScaleSample16(std::uint32_t high, std::uint32_t low)
{
    return (((high << 8) | low) * 255 + 32895) >> 16;
}

} // namespace quorvel::imagekit
