#pragma once

// The pictures that make_fixtures.py writes in every format, as the kit must decode them.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagekit/image.h"

namespace quorvel::imagekit::test {

inline constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
inline constexpr std::uint32_t kWhitePixel = 0xFFFFFFFF, kBlack = 0xFF000000, kGray = 0xFF808080;
inline constexpr std::uint32_t kYellow = 0xFFFFFF00, kCyan = 0xFF00FFFF, kMagenta = 0xFFFF00FF;
inline constexpr std::uint32_t kOrange = 0xFFFF8000;

struct Picture {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint32_t> pixels; // rows top-down
};

// 5x3, no two rows alike: a picture decoded upside down or mirrored fails.
inline const Picture kColorPicture{5, 3,
    {kRed, kGreen, kBlue, kWhitePixel, kBlack, //
        kYellow, kCyan, kMagenta, kGray, kOrange, //
        kBlack, kWhitePixel, kRed, kGreen, kBlue}};

// 10x2 black and white, crossing a byte boundary (1 = white).
inline const Picture kMonoPicture{10, 2,
    {kWhitePixel, kBlack, kWhitePixel, kWhitePixel, kBlack, kBlack, kBlack, kWhitePixel, kWhitePixel, kBlack, //
        kBlack, kWhitePixel, kBlack, kBlack, kWhitePixel, kWhitePixel, kWhitePixel, kBlack, kBlack, kWhitePixel}};

constexpr std::uint32_t Grey(std::uint32_t v)
{
    return 0xFF000000u | v * 0x010101u;
}

// 4x2 grey levels.
inline const Picture kGreyPicture{
    4, 2, {Grey(0), Grey(64), Grey(128), Grey(255), Grey(255), Grey(200), Grey(100), Grey(10)}};

// 3x1 with transparency, composited over white: opaque blue; red at alpha 128 gives
// (255, (255 * 127 + 127) / 255, same) = (255, 127, 127); fully transparent gives white.
inline const Picture kAlphaPicture{3, 1, {kBlue, 0xFFFF7F7F, kWhitePixel}};

inline std::string FixturePath(const std::string& name)
{
    return std::string(QUORVEL_IMAGE_DATA_DIR) + "/" + name;
}

inline std::vector<std::uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

// Every pixel, with a per-channel tolerance for formats that quantise (5-bit channels).
inline void ExpectPicture(const Image& image, const Picture& expected, int tolerance = 0)
{
    ASSERT_TRUE(image.IsValid()) << image.ErrorText();
    ASSERT_EQ(image.Width(), expected.width);
    ASSERT_EQ(image.Height(), expected.height);
    EXPECT_EQ(image.StrideBytes(), std::size_t{expected.width} * 4);
    for (std::uint32_t y = 0; y < expected.height; ++y) {
        for (std::uint32_t x = 0; x < expected.width; ++x) {
            const std::uint32_t want = expected.pixels[y * expected.width + x];
            EXPECT_PRED3(Near, image.PixelAt(x, y), want, tolerance) << "pixel (" << x << ", " << y << ")";
        }
    }
}

} // namespace quorvel::imagekit::test
