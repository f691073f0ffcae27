#include "core/evaluation/weights.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace quorvel {

namespace {

// The table entry for `code`, the first entry standing for code `first`; codes beyond either end
// take the nearest entry.
template <std::size_t N> float Lookup(const std::array<float, N>& table, int32_t first, int32_t code)
{
    if (code <= first)
        return table.front();
    const int64_t index = static_cast<int64_t>(code) - first;
    if (index >= static_cast<int64_t>(N))
        return table.back();
    return table[static_cast<std::size_t>(index)];
}

constexpr std::array<float, 6> kBrightness{1.0f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f}; // codes 0..5
constexpr std::array<float, 5> kRecess{1.0f, 1.6f, 2.2f, 2.8f, 3.4f}; // codes 0..4
constexpr std::array<float, 5> kConvex{0.7f, 0.4f, 0.1f, 0.2f, 0.5f}; // codes 1..5
constexpr std::array<float, 5> kConcave{0.1f, 0.05f, 0.2f, 0.4f, 1.0f}; // codes 1..5
constexpr std::array<float, 5> kConcaveDepth{0.0f, 0.0f, -0.3f, -0.6f, -1.0f}; // codes 1..5
constexpr std::array<float, 2> kTopShape{1.0f, 1.6f}; // codes 0..1
constexpr std::array<float, 5> kCurvature{0.974f, 0.913f, 0.847f, 0.801f, 0.785f}; // codes 1..5

// 3.1415926 / 180, slightly below the exact pi / 180; this is the value the model is calibrated with.
constexpr double kDegreesToRadians = 0.017453292222222222;

} // namespace

float BrightnessWeight(int32_t brightness)
{
    return Lookup(kBrightness, 0, brightness);
}
float RecessWeight(int32_t edges)
{
    return Lookup(kRecess, 0, edges);
}
float ConvexWeight(int32_t kind)
{
    return Lookup(kConvex, 1, kind);
}
float ConcaveWeight(int32_t kind)
{
    return Lookup(kConcave, 1, kind);
}
float ConcaveDepthFactor(int32_t kind)
{
    return Lookup(kConcaveDepth, 1, kind);
}
float TopShapeWeight(int32_t shape)
{
    return Lookup(kTopShape, 0, shape);
}
float CurvatureWeight(int32_t curvature)
{
    return Lookup(kCurvature, 1, curvature);
}

float TiltFactor(float verticalDegrees, float horizontalDegrees)
{
    const double v = std::isfinite(verticalDegrees) ? verticalDegrees : 0.0;
    const double h = std::isfinite(horizontalDegrees) ? horizontalDegrees : 0.0;
    return static_cast<float>(std::cos(v * kDegreesToRadians) * std::cos(h * kDegreesToRadians));
}

} // namespace quorvel
