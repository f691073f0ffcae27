#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QSize>
#include <QString>

#include "core/evaluation/sky_diagram.h"

class QFont;
class QPainter;

namespace quorvel::render {

enum class PictureFormat;

inline const QColor kSkyGround(255, 255, 255);
inline const QColor kSkyDisc(0xE8, 0xF2, 0xFB);
inline const QColor kSkyCircle(0x40, 0x40, 0x40);
inline const QColor kSkyRing(0xA0, 0xB4, 0xC8);
inline const QColor kSkySilhouette(0x4A, 0x55, 0x68);
inline const QColor kSkyPhotograph(0x90, 0x90, 0x90);
inline const QColor kSkyWall(0xC0, 0x39, 0x2B);
inline const QColor kSkyDirection(0x1F, 0x5F, 0xBF);

// A diagram made ready for painting: its shapes as paths on the unit disc (y up the page), built
// once when the diagram changes, so that a repaint only fills and strokes them.
struct SkyDiagramShapes {
    SkyDiagram diagram;
    QPainterPath silhouette; // odd-even: a hole in the union is sky
    QPainterPath photograph;
    QPainterPath wall;
    QStringList lines;
    QList<bool> warnings;
};

SkyDiagramShapes PrepareSkyDiagram(SkyDiagram diagram);

// The size pictures of the diagram take unless told otherwise, and the window's first size.
QSize SkyDiagramSize();

// Where the disc goes on a surface of `size` with the text below it in `font`: the largest square
// that leaves the text its room, centred across.
QRectF SkyDiscRect(QSize size, const SkyDiagramShapes& shapes, const QFont& font);

// The 形態率図 on any painter, in pixels of a surface of `size` with its origin at the painter's
// origin: the disc seen from above with the camera looking up the page, its horizon circle, the
// zenith at the centre and rings at 30 and 60 degrees of elevation; the photograph's outline; the
// silhouette filled; the camera's direction; the endless wall of 8 % dashed; and below it the text
// (SkyDiagramLines), warnings in red. Labels in `font`. The painter's state is left as it was.
void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes, const QFont& font);
void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes);

// The picture's bytes in `format` into `bytes`; the reason, for the user, when it cannot be made, an
// empty text on success.
QString MakeSkyDiagramPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, const SkyDiagramShapes& shapes);

// Writes the picture (PNG or SVG, by the name's extension) through a temporary beside it; the
// reason on failure, an empty text on success.
QString SaveSkyDiagramPicture(const QString& path, QSize size, int dpi, const SkyDiagramShapes& shapes);

} // namespace quorvel::render
