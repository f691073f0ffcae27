/*
 * Turns the spectrum graph into picture bytes and then into a file. Saving picks the format from
 * the path, has the bytes made in memory and passes them on for writing only if no problem text
 * came back. Errors travel as text for the user, so callers test for an empty string to recognise
 * success.
 */
#include "render/spectrum_picture.h"

#include <QFileInfo>
#include <QPainter>

#include "render/picture_bytes.h"
#include "render/spectrum_painter.h"

namespace quorvel::render {

namespace {

const QString kFormatReason = QStringLiteral("グラフの画像は .png または .svg の名前で保存してください。");
const QString kSizeReason = QStringLiteral("画像の幅と高さは1ピクセル以上必要です。");
const QString kPngReason = QStringLiteral("PNG画像を作成できませんでした。");
const QString kSvgReason = QStringLiteral("SVG画像を作成できませんでした。");

} // namespace

std::optional<PictureFormat> PictureFormatOf(const QString& path)
{
    // Only the part after the last dot counts, so "a.b.PNG" gives "png"; a name without a dot
    // gives an empty suffix and no format.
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
    // True when either side is zero or negative.
    if (size.isEmpty())
        return kSizeReason;
    const std::optional<QByteArray> made = PaintedPicture(format, size, dpi, QStringLiteral("スペクトル分布"),
        [&](QPainter& painter) { PaintSpectrum(painter, size, value, lines); });
    if (!made)
        return format == PictureFormat::Png ? kPngReason : kSvgReason;
    // Reached only on success, so after a failure the caller's bytes are unchanged.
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
    return WritePictureFile(path, bytes);
}

} // namespace quorvel::render
