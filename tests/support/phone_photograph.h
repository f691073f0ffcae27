#pragma once

// A photograph as phones store a portrait shot: the sensor's landscape pixels, with the EXIF orientation
// "turn a quarter clockwise" (6). The upright picture is 2 x 3 blocks: red green / blue yellow /
// magenta cyan.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "imagekit/exif_bytes.h"

namespace quorvel::gui::testing {

// The stored (landscape) picture in blocks of `side` pixels: the upright right column (green, yellow,
// cyan) becomes the first row, the left column (red, blue, magenta) the second.
inline QImage PhoneStoredPicture(int side)
{
    QImage stored(3 * side, 2 * side, QImage::Format_RGB32);
    QPainter painter(&stored);
    const QColor rows[2][3] = {{Qt::green, Qt::yellow, Qt::cyan}, {Qt::red, Qt::blue, Qt::magenta}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            painter.fillRect(x * side, y * side, side, side, rows[y][x]);
    return stored;
}

// `stored` as a JPEG (nearly lossless) with an EXIF block of orientation 6.
inline QByteArray PhoneJpeg(const QImage& stored)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPG", 100);
    imagekit::test::ExifTags tags;
    tags.orientation = 6;
    tags.make = "Quorvel";
    tags.model = "Test Phone";
    const imagekit::test::Bytes file =
        imagekit::test::WithJpegExif(imagekit::test::Bytes(jpeg.begin(), jpeg.end()), imagekit::test::ExifBlock(tags));
    return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
}

} // namespace quorvel::gui::testing
