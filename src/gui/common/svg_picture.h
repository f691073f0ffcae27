#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include "gui/common/command_id.h"

class QLabel;
class QWidget;

// The program's pictures are SVG files among its resources: the attribute dialogs' choices and the
// tool-bar buttons' icons.
namespace quorvel::gui {

// The SVG picture at `resource` drawn into a pixmap of exactly `size` logical pixels, sharp on
// screens with `devicePixelRatio`. A picture that cannot be read gives a transparent pixmap.
QPixmap SvgPicture(const QString& resource, QSize size, qreal devicePixelRatio);

// A tool-bar button's picture is this many pixels square.
inline constexpr int kButtonPictureSide = 48;

// The picture of a tool-bar button, drawn from the same SVG file as the tool bar's icon
// (":/icons/<icon>.svg"): its 16 x 15 drawing scaled by three and centred. Transparent when the
// file cannot be read.
QPixmap ButtonPicture(const QString& icon);

// A label on `parent` at `topLeft` showing the picture of `command`'s button, named for the
// command as its menu names it.
QLabel* AddButtonPicture(QWidget* parent, CommandId command, QPoint topLeft);

} // namespace quorvel::gui
