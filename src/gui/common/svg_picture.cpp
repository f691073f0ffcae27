/*
 * Turns SVG resources into pixmaps of a requested size and puts a command's icon on a widget as a
 * label. AddButtonPicture looks up the command's entry and hands its icon name to ButtonPicture,
 * which fits the drawing into a square and has SvgPicture paint it. Both drawing functions
 * register the resources before they open one.
 */
#include "gui/common/svg_picture.h"

#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

#include "gui/common/command_table.h"
#include "gui/common/resources.h"

namespace quorvel::gui {

QPixmap SvgPicture(const QString& resource, QSize size, qreal devicePixelRatio)
{
    // The pixmap holds device pixels but is painted in logical ones: 20 x 10 at ratio 2 gets 40 x
    // 20 pixels and is still drawn as 20 x 10.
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

QPixmap ButtonPicture(const QString& icon)
{
    constexpr int kSide = kButtonPictureSide;
    const QString resource = QStringLiteral(":/icons/%1.svg").arg(icon);
    EnsureResources();
    QPixmap square(kSide, kSide);
    square.fill(Qt::transparent);
    // The drawing keeps its proportions: 16 x 15 fills 48 x 45 of the square.
    const QSize drawing = QSvgRenderer(resource).defaultSize().scaled(kSide, kSide, Qt::KeepAspectRatio);
    if (!drawing.isEmpty()) {
        QPainter painter(&square);
        // Centred in whole pixels: a 48 x 45 drawing goes at x 0, y 1, because (48 - 45) / 2
        // rounds down.
        painter.drawPixmap(
            (kSide - drawing.width()) / 2, (kSide - drawing.height()) / 2, SvgPicture(resource, drawing, 1.0));
    }
    return square;
}

QLabel* AddButtonPicture(QWidget* parent, CommandId command, QPoint topLeft)
{
    const CommandEntry* entry = FindCommand(command);
    auto* picture = new QLabel(parent);
    picture->setPixmap(ButtonPicture(QString::fromLatin1(entry->icon)));
    picture->setGeometry(QRect(topLeft, QSize(kButtonPictureSide, kButtonPictureSide)));
    picture->setAccessibleName(QString::fromUtf8(entry->text));
    return picture;
}

} // namespace quorvel::gui
