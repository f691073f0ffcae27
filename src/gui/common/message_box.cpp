#include "gui/common/message_box.h"

namespace quorvel::gui {

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, kMessageCaption, text, QMessageBox::Ok, parent);
    // Messages name the user's files and buildings, which are text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace quorvel::gui
