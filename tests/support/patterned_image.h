#pragma once

#include <QImage>

namespace quorvel::gui::testing {

// A photograph whose every pixel differs from its neighbours', so that a shifted or rescaled copy
// would not match.
inline QImage PatternedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

} // namespace quorvel::gui::testing
