#include "render/spectrum_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "render/spectrum_painter.h"

namespace quorvel::render {

namespace {

constexpr double kInchesPerMetre = 1.0 / 0.0254;

QString WriteAll(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

QByteArray PngOf(QSize size, int dpi, float value, std::span<const NSResult> lines)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi * kInchesPerMetre));
    image.setDotsPerMeterY(qRound(dpi * kInchesPerMetre));
    {
        QPainter painter(&image);
        PaintSpectrum(painter, size, value, lines);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgOf(QSize size, int dpi, float value, std::span<const NSResult> lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(dpi);
    svg.setTitle(QStringLiteral("スペクトル分布"));
    QPainter painter(&svg);
    PaintSpectrum(painter, size, value, lines);
    painter.end();
    return bytes;
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PictureFormat::Png;
    if (suffix == QLatin1String("svg"))
        return PictureFormat::Svg;
    return std::nullopt;
}

QString SaveSpectrumPicture(const QString& path, QSize size, int dpi, float value, std::span<const NSResult> lines)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return QStringLiteral("a graph is saved as .png or .svg");
    if (size.isEmpty())
        return QStringLiteral("a picture needs a width and a height of at least one pixel");
    // Painted in memory first, so a file that cannot be written is never left half made.
    const QByteArray bytes =
        *format == PictureFormat::Png ? PngOf(size, dpi, value, lines) : SvgOf(size, dpi, value, lines);
    return WriteAll(path, bytes);
}

} // namespace quorvel::render
