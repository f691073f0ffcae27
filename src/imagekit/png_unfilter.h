#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::imagekit {

// The five PNG row filters, by the type byte that starts each row.
enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };
inline constexpr std::uint8_t kPngFilterCount = 5;

// Bytes a row's buffers must allow past its end: the filters work a whole pixel or 16 bytes at a time
// and may read, and write into `out`, beyond the last byte.
inline constexpr std::size_t kPngRowSlack = 16;

// Undoes one row's filter: `in` holds the `bytes` filtered bytes of the row (after its type byte),
// `previous` the row above as already unfiltered (zeros for the first row of a picture or pass), and
// `out`, which must not overlap them, receives the row's samples. `pixelBytes` is the distance to the
// byte of the same sample in the pixel to the left: the bytes of a pixel, at least 1. All three buffers
// must reach kPngRowSlack bytes past `bytes`; what lies there in `out` afterwards is of no meaning.
void UnfilterPngRow(PngFilter filter, const std::uint8_t* in, const std::uint8_t* previous, std::uint8_t* out,
    std::size_t bytes, unsigned pixelBytes);

} // namespace quorvel::imagekit
