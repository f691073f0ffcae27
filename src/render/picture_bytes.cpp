/*
 * Runs a caller's painting into memory as PNG or SVG bytes, and separately writes finished bytes
 * to disk. Both encoders call `paint` once and end the painter before the bytes are taken; a
 * failure they detect yields nothing rather than partial data.
 */
#include "render/picture_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "render/spectrum_picture.h"

namespace quorvel::render {

namespace {

constexpr double kInchesPerMetre = 1.0 / 0.0254;

std::optional<QByteArray> PngOf(QSize size, int dpi, const std::function<void(QPainter&)>& paint)
{
    // The pixels start uninitialised, so `paint` must cover the whole area.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    // PNG stores dots per metre: 96 dpi becomes 3779.5, rounded to 3780.
    image.setDotsPerMeterX(qRound(dpi * kInchesPerMetre));
    image.setDotsPerMeterY(qRound(dpi * kInchesPerMetre));
    {
        // The inner scope ends the painting before the image is encoded.
        QPainter painter;
        if (!painter.begin(&image))
            return std::nullopt;
        paint(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> SvgOf(QSize size, int dpi, const QString& title, const std::function<void(QPainter&)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(dpi);
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg))
        return std::nullopt;
    paint(painter);
    // The generator writes its document when the painter ends, so the bytes are complete only
    // after end().
    if (!painter.end() || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> PaintedPicture(
    PictureFormat format, QSize size, int dpi, const QString& title, const std::function<void(QPainter&)>& paint)
{
    return format == PictureFormat::Png ? PngOf(size, dpi, paint) : SvgOf(size, dpi, title, paint);
}

QString WritePictureFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Only commit() replaces the target; a failed open or a short write returns before it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace quorvel::render
