#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QSize>
#include <QString>

class QPainter;

namespace quorvel::render {

enum class PictureFormat;

// The bytes of a picture of `size` pixels painted by `paint` (on a painter whose origin is the
// picture's top left): a PNG of exactly those pixels at `dpi`, or an SVG of the same painting
// titled `title`. Nothing when it cannot be made (too large for memory, for instance).
std::optional<QByteArray> PaintedPicture(
    PictureFormat format, QSize size, int dpi, const QString& title, const std::function<void(QPainter&)>& paint);

// Replaces the file at `path` with `bytes` through a temporary beside it, so a failed write leaves
// the old file whole. The system's reason on failure, an empty text on success.
QString WritePictureFile(const QString& path, const QByteArray& bytes);

} // namespace quorvel::render
