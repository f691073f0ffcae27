#pragma once

#include "imagekit/raster.h"

namespace quorvel::imagekit {

// Our own readers first store straight alpha in the top byte of each pixel. A file whose alpha is zero
// everywhere did not mean it (BMP and Targa writers often leave the byte unused), so it is shown
// opaque; otherwise every pixel is composited over white.
void ResolveStraightAlpha(Raster& raster);

} // namespace quorvel::imagekit
