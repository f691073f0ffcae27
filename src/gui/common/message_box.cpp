#include "gui/common/message_box.h"

namespace quorvel::gui {

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, kMessageCaption, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace quorvel::gui
