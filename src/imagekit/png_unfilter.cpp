#include "imagekit/png_unfilter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#define QUORVEL_PNG_SSE2 1
#include <emmintrin.h>
#else
#define QUORVEL_PNG_SSE2 0
#endif

namespace quorvel::imagekit {
namespace {

inline std::uint8_t PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Byte by byte: the first pixel has no left neighbour (nor an upper-left one), which counts as zero.
void UnfilterBytes(PngFilter filter, const std::uint8_t* in, const std::uint8_t* previous, std::uint8_t* out,
    std::size_t bytes, std::size_t pixelBytes)
{
    const std::size_t first = pixelBytes < bytes ? pixelBytes : bytes;
    switch (filter) {
    case PngFilter::None:
        std::memcpy(out, in, bytes);
        break;
    case PngFilter::Sub:
        std::memcpy(out, in, first);
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + out[i - pixelBytes]);
        break;
    case PngFilter::Up:
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + previous[i]);
        break;
    case PngFilter::Average:
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + (previous[i] >> 1));
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + ((out[i - pixelBytes] + previous[i]) >> 1));
        break;
    case PngFilter::Paeth:
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(in[i] + previous[i]);
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(
                in[i] + PaethPredictor(out[i - pixelBytes], previous[i], previous[i - pixelBytes]));
        break;
    }
}

#if QUORVEL_PNG_SSE2
// Pixels of 3 to 8 bytes, one at a time in the low bytes of a register: each depends on the one to its
// left, so only the bytes within a pixel go side by side. Each step loads and stores 8 bytes; the bytes
// past the pixel are written over by the next step or fall into the row's slack.
inline __m128i Load8(const std::uint8_t* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline void Store8(std::uint8_t* p, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

void SubPixels(const std::uint8_t* in, std::uint8_t* out, std::size_t bytes, std::size_t pixelBytes)
{
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < bytes; i += pixelBytes) {
        left = _mm_add_epi8(Load8(in + i), left);
        Store8(out + i, left);
    }
}

void UpBytes(const std::uint8_t* in, const std::uint8_t* previous, std::uint8_t* out, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; i += 16) {
        const __m128i row = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(row, up));
    }
}

// floor((left + up) / 2) is ~avg(~left, ~up), avg rounding up. Kept complemented, the left pixel
// takes two steps to the next: ~out = ~(in + ~avg(~left, ~up)) = avg(~left, ~up) - in.
void AveragePixels(
    const std::uint8_t* in, const std::uint8_t* previous, std::uint8_t* out, std::size_t bytes, std::size_t pixelBytes)
{
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i notLeft = ones;
    for (std::size_t i = 0; i < bytes; i += pixelBytes) {
        const __m128i notUp = _mm_xor_si128(Load8(previous + i), ones);
        notLeft = _mm_sub_epi8(_mm_avg_epu8(notLeft, notUp), Load8(in + i));
        Store8(out + i, _mm_xor_si128(notLeft, ones));
    }
}

inline __m128i Abs16(__m128i v)
{
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// In 16-bit lanes, where the predictor's differences fit: with p = a + b - c, |p - a| = |b - c|,
// |p - b| = |a - c| and |p - c| = |(b - c) + (a - c)|.
void PaethPixels(
    const std::uint8_t* in, const std::uint8_t* previous, std::uint8_t* out, std::size_t bytes, std::size_t pixelBytes)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    __m128i a = zero; // left
    __m128i c = zero; // upper left
    for (std::size_t i = 0; i < bytes; i += pixelBytes) {
        const __m128i b = _mm_unpacklo_epi8(Load8(previous + i), zero);
        const __m128i x = _mm_unpacklo_epi8(Load8(in + i), zero);
        const __m128i towardsA = _mm_sub_epi16(b, c);
        const __m128i towardsB = _mm_sub_epi16(a, c);
        const __m128i pa = Abs16(towardsA);
        const __m128i pb = Abs16(towardsB);
        const __m128i pc = Abs16(_mm_add_epi16(towardsA, towardsB));
        const __m128i bOrC = Select(_mm_cmpgt_epi16(pb, pc), c, b);
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        a = _mm_and_si128(_mm_add_epi16(x, Select(notA, bOrC, a)), lowByte);
        Store8(out + i, _mm_packus_epi16(a, a));
        c = b;
    }
}
#endif

} // namespace

void UnfilterPngRow(PngFilter filter, const std::uint8_t* in, const std::uint8_t* previous, std::uint8_t* out,
    std::size_t bytes, unsigned pixelBytes)
{
#if QUORVEL_PNG_SSE2
    if (filter == PngFilter::Up) {
        UpBytes(in, previous, out, bytes);
        return;
    }
    // Narrower pixels gain nothing from a register per pixel.
    if (pixelBytes >= 3 && pixelBytes <= 8) {
        switch (filter) {
        case PngFilter::Sub:
            SubPixels(in, out, bytes, pixelBytes);
            return;
        case PngFilter::Average:
            AveragePixels(in, previous, out, bytes, pixelBytes);
            return;
        case PngFilter::Paeth:
            PaethPixels(in, previous, out, bytes, pixelBytes);
            return;
        default:
            break;
        }
    }
#endif
    UnfilterBytes(filter, in, previous, out, bytes, pixelBytes);
}

} // namespace quorvel::imagekit
