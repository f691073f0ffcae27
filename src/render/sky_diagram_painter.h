#pragma once

#include <optional>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include "core/evaluation/sky_diagram.h"

class QPainter;

namespace quorvel::render {

enum class PictureFormat;

inline const QColor kSkyGround(255, 255, 255);
inline const QColor kSkyDisc(0xE8, 0xF2, 0xFB);
inline const QColor kSkyCircle(0x40, 0x40, 0x40);
inline const QColor kSkyRing(0xA0, 0xB4, 0xC8);
inline const QColor kSkySilhouette(0x4A, 0x55, 0x68);
inline const QColor kSkyPhotograph(0x90, 0x90, 0x90);
inline const QColor kSkyPhotographFill(0xF7, 0xFA, 0xFD);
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

// Where things go on a surface of `size`: the disc, the largest square that leaves the text below it
// its room, centred across; and each line of the text, wrapped to the surface's width.
struct SkyDiagramLayout {
    QRectF disc;
    QList<QRectF> lines;
};
SkyDiagramLayout LayOutSkyDiagram(QSize size, const QStringList& lines, const QFont& font);

// The 形態率図 on any painter, in pixels of a surface of `size` with its origin at the painter's
// origin: the disc seen from above with the camera looking up the page, its horizon circle, the
// zenith at the centre and rings at 30 and 60 degrees of elevation; the photograph's outline; the
// endless wall of 8 % dashed; the camera's line of sight; then the silhouette filled over them and
// the camera's direction marked; and below the disc the text (SkyDiagramLines), warnings in red.
// Labels in `font`. The painter's state is left as it was.
void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes, const QFont& font);
void PaintSkyDiagram(QPainter& painter, QSize size, const SkyDiagramShapes& shapes);

// The same picture, painted again and again on a window (every time it is uncovered, say). All that
// lies under the silhouette or beside it, which only the surface, the camera and the text decide
// (the disc with its rings, labels, wall and the photograph's outline, and the text), is kept as
// an image at the painter's pixel ratio and drawn in one piece; each paint fills the silhouette
// from its prepared path and marks the camera's direction over it. The image is made anew after a
// change of size, font, pixel ratio, camera or text.
class SkyDiagramPainter {
public:
    void Paint(QPainter& painter, QSize size, const SkyDiagramShapes& shapes, const QFont& font);

private:
    struct Key {
        QSize size;
        qreal ratio = 1.0;
        QString font;
        QStringList lines;
        std::optional<PinholeCamera> camera;
        bool operator==(const Key& other) const;
    };

    std::optional<Key> m_key;
    SkyDiagramLayout m_layout;
    QImage m_backdrop;
};

// The picture's bytes in `format` into `bytes`; the reason, for the user, when it cannot be made, an
// empty text on success.
QString MakeSkyDiagramPicture(
    QByteArray& bytes, PictureFormat format, QSize size, int dpi, const SkyDiagramShapes& shapes);

// Writes the picture (PNG or SVG, by the name's extension) through a temporary beside it; the
// reason on failure, an empty text on success.
QString SaveSkyDiagramPicture(const QString& path, QSize size, int dpi, const SkyDiagramShapes& shapes);

} // namespace quorvel::render
