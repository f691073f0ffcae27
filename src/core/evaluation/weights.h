#pragma once

#include <cstdint>

// The calibration of the evaluation: every attribute code is weighed through one of these tables.
// Values are single-precision constants exactly as listed; they are never interpolated.
// A code outside a table (only a damaged document holds one) takes the value of the nearest code
// the table lists, so every result stays finite.
namespace quorvel {

float BrightnessWeight(int32_t brightness);
float RecessWeight(int32_t edges);
float ConvexWeight(int32_t kind);
float ConcaveWeight(int32_t kind);
float ConcaveDepthFactor(int32_t kind);
float TopShapeWeight(int32_t shape);
float CurvatureWeight(int32_t curvature);
// cos(v K) cos(h K) with K = 3.1415926 / 180, in double precision. An angle that is not a finite
// number (only from a damaged document) counts as no tilt.
float TiltFactor(float verticalDegrees, float horizontalDegrees);

} // namespace quorvel
