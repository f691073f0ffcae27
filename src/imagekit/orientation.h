#pragma once

#include "imagekit/decode_outcome.h"
#include "imagekit/raster.h"

namespace quorvel::imagekit {

// The eight orientations as EXIF and TIFF number them: how the stored rows stand to the upright picture.
// 1 as stored, 2 mirrored left-right, 3 turned half round, 4 mirrored top-bottom, 5 mirrored along the
// main diagonal (transposed), 6 to be turned a quarter clockwise, 7 mirrored along the other diagonal,
// 8 to be turned a quarter anticlockwise. Any other number counts as 1.
inline constexpr int kOrientationAsStored = 1;

// True for 5 to 8, whose upright picture has the stored picture's sides swapped.
bool SwapsSides(int orientation);

// Turns the stored raster in `outcome` upright, pixel for pixel. 2 to 4 work in place; 5 to 8 need a second
// raster, which the limits already allow (the same pixels, the sides swapped). False, with `outcome` failed
// as OutOfMemory, when that raster cannot be had.
bool TurnUpright(DecodeOutcome& outcome, int orientation);

} // namespace quorvel::imagekit
