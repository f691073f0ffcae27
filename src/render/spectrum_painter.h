#pragma once

#include <span>

#include <QPolygon>
#include <QSize>
#include <QString>

#include "core/evaluation/ns_result.h"

class QFont;
class QPainter;

namespace quorvel::render {

// The graph's axes meet this many pixels in from the left and from the bottom of its surface.
inline constexpr int kSpectrumOrigin = 20;
// This many pixels of the graph stand for a normalised wavelength of 1 and for a share of 1.
inline constexpr int kSpectrumScale = 340;

// The spectrum graph of one registered building on any painter (the graph window, a report page, a
// picture), in pixels of a surface of size `client` with its origin at the painter's origin: a black
// ground, white axes meeting 20 pixels in from the bottom-left corner, "%" just above the vertical
// axis and "λ" just below the end of the horizontal one, "反射値" and `value` at the top right, in
// white in the dialog font, and one yellow path along the baseline with a spike at each line.
// 340 pixels stand for a normalised wavelength of 1 and for a share of 1. Nothing is clipped or
// rescaled: a spike beyond the surface is simply not seen. The painter's state is left as it was.
void PaintSpectrum(QPainter& painter, QSize client, float value, std::span<const NSResult> lines);
// The same with the labels in `font`: a report scales the graph onto paper, and gives the font in
// pixels of the graph so that it scales with it.
void PaintSpectrum(QPainter& painter, QSize client, float value, std::span<const NSResult> lines, const QFont& font);

// The graph window's client area, 299 x 257 dialog units in the dialog font: the size pictures of a
// graph take unless told otherwise, and the proportions of a report's graph.
QSize SpectrumClientSize();

// The yellow path for a surface `clientHeight` pixels high: (20, H - 20), then for each line with
// x = normalised wavelength × 340 and h = share × 340 (both truncated toward zero),
// (x + 19, H - 20), (x + 20, H - 20 - h), (x + 21, H - 20).
QPolygon SpectrumPath(int clientHeight, std::span<const NSResult> lines);

// The reflection value as the graph writes it, and as every other place shows it: printf's "%f",
// six decimals, a point whatever the locale (ReflectionValueText).
QString SpectrumValueText(float value);

} // namespace quorvel::render
