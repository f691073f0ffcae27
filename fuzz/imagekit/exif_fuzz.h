#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/fuzz_outcome.h"
#include "imagekit/camera.h"
#include "imagekit/exif_reader.h"

namespace quorvel::imagekit::fuzz {

// Reads the camera values of an EXIF block found in a container and checks what the kit promises of
// them: an orientation among the eight, texts of printable ASCII, sides that swap back, and a focal length
// in pixels that is a positive finite number whenever there is one. Only an input whose container held a
// block counts as accepted.
inline int CheckExif(std::span<const std::uint8_t> block)
{
    const Camera camera = ReadExif(block);
    if (camera.orientation < 1 || camera.orientation > 8)
        std::abort();
    for (const std::string* text : {&camera.make, &camera.model})
        for (const char c : *text)
            if (c < 0x20 || c > 0x7E)
                std::abort();
    if (WithSidesSwapped(WithSidesSwapped(camera)) != camera)
        std::abort();
    // The recorded size (so that the shape matches), a common one, the smallest and the largest picture.
    const std::array<std::array<std::uint32_t, 2>, 4> sizes{{
        {camera.recordedWidth.value_or(4000), camera.recordedHeight.value_or(3000)},
        {4000, 3000},
        {1, 1},
        {30000, 13333},
    }};
    for (const auto& [width, height] : sizes) {
        const std::optional<double> focal = FocalLengthInPixels(camera, width, height);
        if (focal && !(std::isfinite(*focal) && *focal > 0))
            std::abort();
    }
    quorvel::fuzz::g_lastInputAccepted = !block.empty();
    return 0;
}

} // namespace quorvel::imagekit::fuzz
