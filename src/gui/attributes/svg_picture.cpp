/*
 * Renders an SVG resource into a pixmap for a given screen scale.
 */
#include "gui/attributes/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

#include "gui/common/resources.h"

namespace quorvel::gui {

QPixmap SvgPicture(const QString& resource, QSize size, qreal devicePixelRatio)
{
    // A 40 x 22 picture at ratio 2 gets 80 x 44 device pixels but is still painted in 40 x 22
    // logical coordinates.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    EnsureResources();
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return pixmap;
}

} // namespace quorvel::gui
