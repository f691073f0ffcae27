#pragma once

// What the image kit and the core both know of camera lenses, kept once so that a focal length read
// from a photograph's file and one typed by the person turn into the same pixels. Pure constants:
// nothing of the project is included here.
namespace quorvel::lens {

// The diagonal of the 36 x 24 mm frame a 35 mm equivalent focal length refers to: sqrt(36^2 + 24^2),
// 12 sqrt(13) mm.
inline constexpr double kFullFrameDiagonalMm = 43.266615305567875;
static_assert(kFullFrameDiagonalMm * kFullFrameDiagonalMm - (36.0 * 36.0 + 24.0 * 24.0) < 1e-9 &&
    kFullFrameDiagonalMm * kFullFrameDiagonalMm - (36.0 * 36.0 + 24.0 * 24.0) > -1e-9);

} // namespace quorvel::lens
