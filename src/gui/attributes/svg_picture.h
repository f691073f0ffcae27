#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace quorvel::gui {

// The SVG picture at `resource` drawn into a pixmap of exactly `size` logical pixels, sharp on
// screens with `devicePixelRatio`. A picture that cannot be read gives a transparent pixmap.
QPixmap SvgPicture(const QString& resource, QSize size, qreal devicePixelRatio);

} // namespace quorvel::gui
