/*
 * Turns a command's tool-bar icon into a fixed-size square picture and can put it in a label on a
 * widget. The label takes its icon name and accessible name from the command table.
 */
#include "gui/common/button_picture.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>

#include "gui/common/command_table.h"
#include "gui/common/resources.h"

namespace quorvel::gui {

QPixmap ButtonPicture(const QString& icon)
{
    constexpr int kSide = kButtonPictureSide;
    EnsureResources();
    QPixmap square(kSide, kSide);
    // A new pixmap's contents are undefined until filled.
    square.fill(Qt::transparent);
    const QPixmap drawing =
        QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)).pixmap(QSize(kSide, kSide), QIcon::Normal, QIcon::Off);
    if (!drawing.isNull()) {
        QPainter painter(&square);
        // Halves are whole numbers: a 48 x 45 drawing lands at x = 0, y = 3 / 2 = 1.
        painter.drawPixmap((kSide - drawing.width()) / 2, (kSide - drawing.height()) / 2, drawing);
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
