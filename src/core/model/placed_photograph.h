#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// Where the photograph lies in drawing space: drawing point (X, Y) is photograph pixel
// ((X - left) W / (right - left), (Y - top) H / (bottom - top)) of a W x H photograph. The edges are
// those of the box (right and bottom are past its last pixel), so a box the view gives a photograph
// in whole pixels is exact here.
struct PhotographBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    bool operator==(const PhotographBox&) const = default;
};

// Where a photograph's focal length came from.
enum class FocalSource : uint8_t {
    Unknown = 0, // nobody said: there is no focal length
    Exif35mm = 1, // the file's 35 mm equivalent
    ExifFocalPlane = 2, // the file's focal length and focal-plane resolution
    User = 3, // typed by the person
};

// The camera the photograph was taken with, as far as it is known: a pinhole at the photograph's
// centre with its focal length in the photograph's (upright) pixels, pitched up by `pitchDegrees`.
struct PhotographCamera {
    std::optional<double> focalPx;
    FocalSource source = FocalSource::Unknown;
    double pitchDegrees = 0.0;

    bool operator==(const PhotographCamera&) const = default;
};

// A photograph placed under the figures: the one home of everything that says where it lies. The
// document holds one for the figures being traced, and each registered building a copy of the one
// it was registered over. Files keep it beside the archive (see placement_block.h); the pixels are
// never kept, only the file they are decoded from.
struct PlacedPhotograph {
    // The photograph's file, absolute, as the file system spells it.
    std::string path;
    // Its size upright, in pixels.
    int32_t width = 0;
    int32_t height = 0;
    PhotographBox box;
    PhotographCamera camera;

    bool operator==(const PlacedPhotograph&) const = default;
};

} // namespace quorvel
