/*
 * Converts rows of unfiltered PNG samples to 32-bit pixels. The constructor works out the pixel of
 * each possible value for palette images and for grey of up to 8 bits, transparency included, so
 * their rows become plain table lookups. Convert picks a loop by depth and colour type; 8-bit RGB
 * without a transparent colour goes on to ConvertRgb8, which takes an SSSE3 or a portable route.
 * Convert changes nothing in the converter, so rows can come in any order.
 */
#include "imagekit/png_samples.h"

#include <bit>
#include <cstring>

#include "imagekit/raster.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The target attribute and the CPU check used below are extensions of these compilers.
#define QUORVEL_PNG_SSSE3 1
#include <immintrin.h>
#else
#define QUORVEL_PNG_SSSE3 0
#endif

namespace quorvel::imagekit {
namespace {

// Skips the blend for opaque pixels.
inline std::uint32_t Pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return a == 255 ? OpaquePixel(r, g, b) : OverWhite(r, g, b, a);
}

// The hot path of photographs: 8-bit RGB. One 4-byte load per pixel reads a byte of the next pixel,
// so the last pixel is assembled bytewise.
void ConvertRgb8Portable(const std::uint8_t* s, std::uint32_t count, std::uint32_t* out)
{
    std::uint32_t x = 0;
    for (; x + 1 < count; ++x, s += 3) {
        std::uint32_t word;
        std::memcpy(&word, s, 4);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap32(word);
        // On a little-endian machine bytes 10 20 30 40 (hex) load as 0x40302010 and swap to
        // 0x10203040; the shift drops the next pixel's 40, giving 0xFF102030.
        out[x] = 0xFF000000u | (word >> 8);
    }
    // False only for a count of zero, when nothing may be read.
    if (x < count)
        out[x] = OpaquePixel(s[0], s[1], s[2]);
}

#if QUORVEL_PNG_SSSE3
// Sixteen pixels from three 16-byte loads: each group of 12 bytes (4 pixels) is brought to the front of a
// register, and a byte shuffle turns its R G B triples into the B G R A bytes of little-endian words.
__attribute__((target("ssse3"))) inline void StoreRgb8(std::uint32_t* to, __m128i rgb)
{
    // An index of -1 makes the shuffle write a zero byte, which the OR with `opaque` turns into
    // alpha 255.
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(_mm_shuffle_epi8(rgb, order), opaque));
}

__attribute__((target("ssse3"))) void ConvertRgb8Ssse3(const std::uint8_t* s, std::uint32_t count, std::uint32_t* out)
{
    std::uint32_t x = 0;
    // Each round reads exactly 48 bytes, so the loads stay inside the row.
    for (; x + 16 <= count; x += 16, s += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        StoreRgb8(out + x, a);
        // Pixels 4 to 7 are bytes 12 to 23: the last 4 of `a`, then the first 8 of `b`.
        StoreRgb8(out + x + 4, _mm_alignr_epi8(b, a, 12));
        StoreRgb8(out + x + 8, _mm_alignr_epi8(c, b, 8));
        StoreRgb8(out + x + 12, _mm_srli_si128(c, 4));
    }
    // The 0 to 15 pixels left over.
    ConvertRgb8Portable(s, count - x, out + x);
}
#endif

void ConvertRgb8(const std::uint8_t* s, std::uint32_t count, std::uint32_t* out)
{
#if QUORVEL_PNG_SSSE3
    // Asked once per process. Only ConvertRgb8Ssse3 and its helper are compiled for SSSE3, so a
    // CPU without it must not reach them.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        ConvertRgb8Ssse3(s, count, out);
        return;
    }
#endif
    ConvertRgb8Portable(s, count, out);
}

// The exact value, for comparing with tRNS: 0x1234 and 0x1235 both scale to 18, so scaled samples
// could match the wrong colour.
inline std::uint32_t Sample16(const std::uint8_t* s)
{
    return (std::uint32_t{s[0]} << 8) | s[1];
}

inline std::uint32_t Scaled16(const std::uint8_t* s)
{
    return ScaleSample16(s[0], s[1]);
}

} // namespace

PngSampleConverter::PngSampleConverter(const PngSampleFormat& format) : m_format(format)
{
    const int depth = format.bitDepth;
    if (format.colorType == 3) {
        // All 256 entries are filled, so an index past the palette still finds a pixel.
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint8_t* c = &format.palette[3 * i];
            m_lookup[i] = Pixel(c[0], c[1], c[2], format.paletteAlpha[i]);
        }
    } else if (format.colorType == 0 && depth <= 8) {
        // Widening repeats the bits: 1 becomes 255 at 1 bit, 0x55 at 2 bits, 0x11 at 4 bits.
        const std::uint32_t max = (1u << depth) - 1;
        // Only the low `depth` bits count: at 2 bits a tRNS grey of 6 means sample 2, whose grey
        // is 2 * 85 = 170.
        const std::uint32_t transparent = format.transparentGrey & max;
        for (std::uint32_t v = 0; v <= max; ++v) {
            const std::uint32_t g = v * (255 / max);
            m_lookup[v] = format.hasTransparentColour && v == transparent ? Pixel(g, g, g, 0) : OpaquePixel(g, g, g);
        }
    }
}

void PngSampleConverter::ConvertPacked(const std::uint8_t* samples, std::uint32_t count, std::uint32_t* out) const
{
    const int depth = m_format.bitDepth;
    const std::uint32_t mask = (1u << depth) - 1;
    const int perByte = 8 / depth;
    for (std::uint32_t x = 0; x < count; ++x) {
        // At 2 bits, pixel 5 is in byte 1 with shift 8 - 2 * 2 = 4, the second pair from the top.
        const int shift = 8 - depth * (1 + static_cast<int>(x % perByte));
        out[x] = m_lookup[(samples[x / perByte] >> shift) & mask];
    }
}

void PngSampleConverter::Convert(const std::uint8_t* samples, std::uint32_t count, std::uint32_t* out) const
{
    const PngSampleFormat& f = m_format;
    const std::uint8_t* s = samples;
    // Relies on m_lookup, which is filled for colour types 0 and 3 alone.
    if (f.bitDepth < 8) {
        ConvertPacked(samples, count, out);
        return;
    }
    const bool wide = f.bitDepth == 16;
    switch (f.colorType) {
    case 0:
        // The table already holds the transparent grey, so this loop needs no test for it.
        if (!wide) {
            for (std::uint32_t x = 0; x < count; ++x)
                out[x] = m_lookup[s[x]];
        } else {
            for (std::uint32_t x = 0; x < count; ++x, s += 2) {
                const std::uint32_t g = Scaled16(s);
                const bool clear = f.hasTransparentColour && Sample16(s) == f.transparentGrey;
                out[x] = Pixel(g, g, g, clear ? 0 : 255);
            }
        }
        break;
    case 2:
        if (!wide && !f.hasTransparentColour) {
            ConvertRgb8(s, count, out);
        } else if (!wide) {
            // An 8-bit image compares the low byte of each tRNS sample.
            const auto& t = f.transparentRgb;
            for (std::uint32_t x = 0; x < count; ++x, s += 3) {
                const bool clear = s[0] == (t[0] & 0xFF) && s[1] == (t[1] & 0xFF) && s[2] == (t[2] & 0xFF);
                out[x] = Pixel(s[0], s[1], s[2], clear ? 0 : 255);
            }
        } else {
            const auto& t = f.transparentRgb;
            for (std::uint32_t x = 0; x < count; ++x, s += 6) {
                const bool clear =
                    f.hasTransparentColour && Sample16(s) == t[0] && Sample16(s + 2) == t[1] && Sample16(s + 4) == t[2];
                out[x] = Pixel(Scaled16(s), Scaled16(s + 2), Scaled16(s + 4), clear ? 0 : 255);
            }
        }
        break;
    case 3:
        for (std::uint32_t x = 0; x < count; ++x)
            out[x] = m_lookup[s[x]];
        break;
    case 4:
        for (std::uint32_t x = 0; x < count; ++x) {
            const std::uint32_t g = wide ? Scaled16(s) : s[0];
            // Alpha is rounded before Pixel tests it, so 16-bit values from 0xFF7F up count as
            // opaque.
            out[x] = Pixel(g, g, g, wide ? Scaled16(s + 2) : s[1]);
            s += wide ? 4 : 2;
        }
        break;
    case 6:
        if (!wide) {
            for (std::uint32_t x = 0; x < count; ++x, s += 4)
                out[x] = Pixel(s[0], s[1], s[2], s[3]);
        } else {
            for (std::uint32_t x = 0; x < count; ++x, s += 8)
                out[x] = Pixel(Scaled16(s), Scaled16(s + 2), Scaled16(s + 4), Scaled16(s + 6));
        }
        break;
    default:
        break;
    }
}

} // namespace quorvel::imagekit
