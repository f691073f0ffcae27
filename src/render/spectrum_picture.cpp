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

const QString kFormatReason = QStringLiteral("グラフの画像は .png または .svg の名前で保存してください。");
const QString kSizeReason = QStringLiteral("画像の幅と高さは1ピクセル以上必要です。");
const QString kPngReason = QStringLiteral("PNG画像を作成できませんでした。");
const QString kSvgReason = QStringLiteral("SVG画像を作成できませんでした。");

QString WriteAll(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

// Nothing when the image cannot be made or encoded (too large for memory, for instance).
std::optional<QByteArray> PngOf(QSize size, int dpi, float value, std::span<const NSResult> lines)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    image.setDotsPerMeterX(qRound(dpi * kInchesPerMetre));
    image.setDotsPerMeterY(qRound(dpi * kInchesPerMetre));
    {
        QPainter painter;
        if (!painter.begin(&image))
            return std::nullopt;
        PaintSpectrum(painter, size, value, lines);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> SvgOf(QSize size, int dpi, float value, std::span<const NSResult> lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(dpi);
    svg.setTitle(QStringLiteral("スペクトル分布"));
    QPainter painter;
    if (!painter.begin(&svg))
        return std::nullopt;
    PaintSpectrum(painter, size, value, lines);
    if (!painter.end() || bytes.isEmpty())
        return std::nullopt;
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

QString MakeSpectrumPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, float value, std::span<const NSResult> lines)
{
    if (size.isEmpty())
        return kSizeReason;
    const std::optional<QByteArray> made =
        format == PictureFormat::Png ? PngOf(size, dpi, value, lines) : SvgOf(size, dpi, value, lines);
    if (!made)
        return format == PictureFormat::Png ? kPngReason : kSvgReason;
    bytes = *made;
    return {};
}

QString SaveSpectrumPicture(const QString& path, QSize size, int dpi, float value, std::span<const NSResult> lines)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return kFormatReason;
    // Made in memory first, so a picture that cannot be made or a file that cannot be written never
    // leaves a file behind, empty or half made.
    QByteArray bytes;
    if (QString problem = MakeSpectrumPicture(bytes, *format, size, dpi, value, lines); !problem.isEmpty())
        return problem;
    return WriteAll(path, bytes);
}

} // namespace quorvel::render
