#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "imagekit/decode_outcome.h"

namespace quorvel::imagekit::fuzz {

// Small enough that a fuzzing process stays within its memory budget, large enough for every
// code path.
inline constexpr DecodeLimits kFuzzLimits{4096, 4'000'000};

// Runs one decoder and checks what it promises: a success is a whole picture within the limits with
// every pixel opaque (a pixel the decoder forgot to write shows up here); a failure has a reason.
template <typename Decoder>
int CheckDecoder(Decoder decode, const std::uint8_t* data, std::size_t size)
{
    const DecodeOutcome outcome = decode(std::span<const std::uint8_t>(data, size), kFuzzLimits);
    if (!outcome.ok()) {
        if (outcome.error == DecodeError::None || outcome.detail.empty())
            std::abort();
        return 0;
    }
    const Raster& raster = outcome.raster;
    if (raster.width() == 0 || raster.height() == 0 || raster.width() > kFuzzLimits.maxSide ||
        raster.height() > kFuzzLimits.maxSide)
        std::abort();
    const std::size_t count = std::size_t{raster.width()} * raster.height();
    for (std::size_t i = 0; i < count; ++i) {
        if ((raster.data()[i] >> 24) != 0xFF)
            std::abort();
    }
    return 0;
}

} // namespace quorvel::imagekit::fuzz
