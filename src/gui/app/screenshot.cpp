#include "gui/app/screenshot.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPainter>

namespace quorvel::gui {

QPixmap ScreenshotWithDialog(QWidget& window, QDialog& dialog)
{
    dialog.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QPixmap picture = window.grab();
    const QPixmap inner = dialog.grab();
    constexpr int kTitleHeight = 24;
    constexpr int kBorder = 1;
    // Centred over the window, as the dialog opens.
    const QSize outer(inner.width() + 2 * kBorder, inner.height() + kTitleHeight + kBorder);
    const QPoint at((picture.width() - outer.width()) / 2, (picture.height() - outer.height()) / 2);

    QPainter painter(&picture);
    painter.fillRect(QRect(at, outer), QColor(0x3B, 0x5B, 0x8A));
    painter.setPen(Qt::white);
    painter.setFont(dialog.font());
    painter.drawText(
        QRect(at + QPoint(8, 0), QSize(outer.width() - 16, kTitleHeight)), Qt::AlignVCenter, dialog.windowTitle());
    painter.drawPixmap(at + QPoint(kBorder, kTitleHeight), inner);
    dialog.hide();
    return picture;
}

} // namespace quorvel::gui
