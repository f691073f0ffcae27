#pragma once

// Photographs with a known camera and faces traced over them, for the tests of the 形態率 each
// registered building keeps.

#include <memory>
#include <optional>
#include <string>

#include "core/model/ns_rect.h"
#include "core/model/placed_photograph.h"

namespace quorvel::test_sky {

inline constexpr int kPhotographWidth = 600;
inline constexpr int kPhotographHeight = 400;

// A photograph of 600 x 400 pixels taken with a lens of `focalPx` pixels pitched up by `pitch`
// degrees (none: the lens is unknown), placed over drawing space from (`left`, `top`) at `scale`
// drawing pixels a photograph pixel.
inline PlacedPhotograph Photograph(
    std::optional<double> focalPx, double pitch = 0.0, double left = 0.0, double top = 0.0, double scale = 1.0)
{
    PlacedPhotograph placed;
    placed.path = "/photos/street.jpg";
    placed.width = kPhotographWidth;
    placed.height = kPhotographHeight;
    placed.box = {left, top, left + kPhotographWidth * scale, top + kPhotographHeight * scale};
    placed.camera = {focalPx, focalPx ? FocalSource::Exif35mm : FocalSource::Unknown, pitch};
    return placed;
}

inline std::unique_ptr<NSRect> Face(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    auto face = std::make_unique<NSRect>();
    face->SetBounds(left, top, right, bottom);
    return face;
}

} // namespace quorvel::test_sky
