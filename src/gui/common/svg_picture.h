#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The program's pictures are SVG files among its resources: the attribute dialogs' choices and the
// tool-bar buttons' icons.
namespace quorvel::gui {

// The SVG picture at `resource` drawn into a pixmap of exactly `size` logical pixels, sharp on
// screens with `devicePixelRatio`. A picture that cannot be read gives a transparent pixmap.
QPixmap SvgPicture(const QString& resource, QSize size, qreal devicePixelRatio);

// The picture of a tool-bar button at 48 x 48 pixels, drawn from the same SVG file as the tool
// bar's icon (":/icons/<icon>.svg"): its 16 x 15 drawing scaled by three and centred. Transparent
// when the file cannot be read.
QPixmap ButtonPicture(const QString& icon);

} // namespace quorvel::gui
