#pragma once

#include <QPixmap>
#include <QString>

namespace quorvel::gui {

// The picture of a tool-bar button at 48 x 48 pixels, drawn from the same SVG file as the tool
// bar's icon (":/icons/<icon>.svg"): its 16 x 15 drawing scaled by three and centred. Transparent
// when the file cannot be read.
QPixmap ButtonPicture(const QString& icon);

} // namespace quorvel::gui
