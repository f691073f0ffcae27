#pragma once

#include <optional>
#include <span>

#include <QByteArray>
#include <QSize>
#include <QString>

#include "core/evaluation/ns_result.h"

namespace quorvel::render {

// The picture formats a graph is saved in, chosen by the file name's extension (in any case).
enum class PictureFormat { Png, Svg };
// Nothing for any other extension.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// The picture's bytes in `format` (as SaveSpectrumPicture writes them) into `bytes`. Returns the
// reason, for the user, when it cannot be made; an empty text on success.
QString MakeSpectrumPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, float value, std::span<const NSResult> lines);

// Writes the spectrum graph of `value` and `lines` as painted on a surface of `size` pixels: a PNG
// of exactly those pixels, or an SVG drawn by the same painting. `dpi` is the resolution the labels'
// point size is resolved at (the graph window's screen), so the picture's text is as large as the
// window's. Replaces the file through a temporary beside it; nothing is written when the picture
// cannot be made. Returns the reason on failure (for the user; the system's message for the file),
// an empty text on success.
QString SaveSpectrumPicture(const QString& path, QSize size, int dpi, float value, std::span<const NSResult> lines);

} // namespace quorvel::render
