#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/fuzz_outcome.h"
#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit::fuzz {

// Small enough that a fuzzing process stays within its memory budget, large enough for every
// code path.
inline constexpr DecodeLimits kFuzzLimits{4096, 4'000'000};

// Metafiles are drawn to fit the limits rather than refused; small ones keep each run fast.
inline constexpr DecodeLimits kFuzzMetafileLimits{256, 65536};

// Runs one decoder and checks what it promises: a success is a whole picture within the limits with
// every pixel opaque (a pixel the decoder forgot to write shows up here); a failure has a reason.
// Only an input that passes all of this counts as accepted.
template <typename Decoder>
int CheckDecoder(Decoder decode, const std::uint8_t* data, std::size_t size, const DecodeLimits& limits = kFuzzLimits)
{
    const DecodeOutcome outcome = decode(std::span<const std::uint8_t>(data, size), limits);
    if (!outcome.Ok()) {
        if (outcome.error == DecodeError::None || outcome.detail.empty())
            std::abort();
        return 0;
    }
    const Raster& raster = outcome.raster;
    if (raster.Width() == 0 || raster.Height() == 0 || raster.Width() > limits.maxSide ||
        raster.Height() > limits.maxSide)
        std::abort();
    const std::size_t count = std::size_t{raster.Width()} * raster.Height();
    for (std::size_t i = 0; i < count; ++i) {
        if ((raster.Data()[i] >> 24) != 0xFF)
            std::abort();
    }
    quorvel::fuzz::g_lastInputAccepted = true;
    return 0;
}

} // namespace quorvel::imagekit::fuzz
