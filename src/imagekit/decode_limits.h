#pragma once

#include <cstdint>

namespace quorvel::imagekit {

// The largest picture a decoder accepts. The defaults are the program's; the fuzz targets lower them
// so that a fuzzing process stays within its memory budget.
struct DecodeLimits {
    std::uint32_t maxSide = 30000;
    std::uint64_t maxPixels = 400'000'000;
};

} // namespace quorvel::imagekit
