#pragma once

#include <cstdint>

namespace quorvel::imagekit {

// Hears, during a decode, how many of the picture's rows are done, and may stop it. A decoder that
// cannot tell rows apart (TIFF, WMF) never calls it. Called on the decoding thread.
class DecodeProgress {
public:
    // `done` of `total` rows are decoded (an interlaced picture counts each pass's rows). Returning
    // false stops the decode, which then fails with DecodeError::Cancelled.
    virtual bool RowsDone(std::uint64_t done, std::uint64_t total) = 0;

protected:
    ~DecodeProgress() = default;
};

// The largest picture a decoder accepts. The defaults are the program's; the fuzz targets lower them
// so that a fuzzing process stays within its memory budget. `progress`, when set, hears of the
// decode's progress and must outlive it.
struct DecodeLimits {
    std::uint32_t maxSide = 30000;
    std::uint64_t maxPixels = 400'000'000;
    DecodeProgress* progress = nullptr;
};

} // namespace quorvel::imagekit
