#pragma once

// A plain photograph file whose EXIF records a lens, for the window tests of the 形態率.
#include <cstdint>
#include <optional>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include "imagekit/camera.h"
#include "imagekit/exif_bytes.h"

namespace quorvel::gui::testing {

// A JPEG of `width` x `height` whose file records a lens of `focal35mm` (none: no lens).
inline QByteArray LensPhotograph(int width, int height, std::optional<std::uint16_t> focal35mm)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(180, 190, 200));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 90);
    imagekit::test::ExifTags tags;
    tags.make = "Quorvel";
    tags.focalLength35mm = focal35mm;
    const imagekit::test::Bytes file =
        imagekit::test::WithJpegExif(imagekit::test::Bytes(jpeg.begin(), jpeg.end()), imagekit::test::ExifBlock(tags));
    return QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
}

// The focal length in pixels the image kit reads from such a file.
inline double LensFocalPx(std::uint16_t focal35mm, int width, int height)
{
    imagekit::Camera lens;
    lens.focalLength35mm = focal35mm;
    return imagekit::FocalLengthInPixels(lens, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height))
        .value_or(0.0);
}

} // namespace quorvel::gui::testing
