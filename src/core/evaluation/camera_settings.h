#pragma once

#include <optional>

#include "core/model/placed_photograph.h"

// カメラ設定: the camera of a placed photograph as the person gives it, the focal length in one of two
// units people know a lens by, and the pitch.
namespace quorvel {

// How a focal length is given.
enum class FocalUnit {
    Equivalent35mm, // the 35 mm equivalent, in millimetres
    HorizontalView, // the angle from the photograph's left edge to its right, in degrees
};

// The values a setting takes, both ends included.
struct SettingRange {
    double lowest = 0.0;
    double highest = 0.0;

    bool Holds(double value) const { return value >= lowest && value <= highest; }
};

// Wide enough for every lens a pinhole describes (from a 5 mm ultra-wide to a 2000 mm telephoto,
// about 150 down to 1 degrees across a 3:2 photograph), and a pitch short of straight up or down.
inline constexpr SettingRange kEquivalent35mmRange{5.0, 2000.0};
inline constexpr SettingRange kHorizontalViewRange{1.0, 150.0};
inline constexpr SettingRange kPitchRange{-89.0, 89.0};

SettingRange FocalRange(FocalUnit unit);

// The focal length `focalPx` (pixels of a `width` x `height` photograph) in `unit`, and back.
double FocalInUnit(FocalUnit unit, double focalPx, int width, int height);
double FocalPxFromUnit(FocalUnit unit, double value, int width, int height);

// The camera after the settings: a focal length (none: still unknown) that differs from the one
// `before` holds becomes the person's; the same one keeps where it came from. The pitch is taken as
// given.
PhotographCamera WithSettings(const PhotographCamera& before, std::optional<double> focalPx, double pitchDegrees);

} // namespace quorvel
