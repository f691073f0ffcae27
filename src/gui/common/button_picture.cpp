#include "gui/common/button_picture.h"

#include <QIcon>
#include <QPainter>

#include "gui/common/resources.h"

namespace quorvel::gui {

QPixmap ButtonPicture(const QString& icon)
{
    constexpr int kSide = 48;
    EnsureResources();
    QPixmap square(kSide, kSide);
    square.fill(Qt::transparent);
    const QPixmap drawing =
        QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)).pixmap(QSize(kSide, kSide), QIcon::Normal, QIcon::Off);
    if (!drawing.isNull()) {
        QPainter painter(&square);
        painter.drawPixmap((kSide - drawing.width()) / 2, (kSide - drawing.height()) / 2, drawing);
    }
    return square;
}

} // namespace quorvel::gui
