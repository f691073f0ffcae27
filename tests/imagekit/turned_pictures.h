#pragma once

// One small picture as a viewer shows it, and as a file of each of the eight orientations stores it.
#include <array>

#include "photo_files.h"

namespace quorvel::imagekit::test {

// Upright: 2 wide, 3 high, six colours, so that any turn or mirror of it differs from it.
//   A B     red      green
//   C D     blue     yellow
//   E F     magenta  cyan
inline constexpr std::uint32_t kA = 0xFFFF0000, kB = 0xFF00FF00, kC = 0xFF0000FF, kD = 0xFFFFFF00, kE = 0xFFFF00FF,
                               kF = 0xFF00FFFF;
inline const Pixels kUprightPicture{2, 3, {kA, kB, kC, kD, kE, kF}};

// What each orientation stores, written out from EXIF's definition of where the stored first row and first
// column lie in the upright picture.
inline const std::array<Pixels, 9> kStoredPictures{{
    {},
    // 1: row 0 is the top, column 0 the left: as shown.
    {2, 3, {kA, kB, kC, kD, kE, kF}},
    // 2: row 0 the top, column 0 the right: mirrored left to right.
    {2, 3, {kB, kA, kD, kC, kF, kE}},
    // 3: row 0 the bottom, column 0 the right: half a turn.
    {2, 3, {kF, kE, kD, kC, kB, kA}},
    // 4: row 0 the bottom, column 0 the left: mirrored top to bottom.
    {2, 3, {kE, kF, kC, kD, kA, kB}},
    // 5: row 0 the left side, column 0 the top: the left column A C E becomes the first row.
    {3, 2, {kA, kC, kE, kB, kD, kF}},
    // 6: row 0 the right side, column 0 the top (a phone held upright, its sensor landscape).
    {3, 2, {kB, kD, kF, kA, kC, kE}},
    // 7: row 0 the right side, column 0 the bottom.
    {3, 2, {kF, kD, kB, kE, kC, kA}},
    // 8: row 0 the left side, column 0 the bottom.
    {3, 2, {kE, kC, kA, kF, kD, kB}},
}};

} // namespace quorvel::imagekit::test
