/*
 * Refuses typed input: the message comes first, so a modal box cannot take the focus afterwards.
 */
#include "gui/common/edit_refusal.h"

#include <QLineEdit>

namespace quorvel::gui {

void RefuseEditInput(QLineEdit& edit, const std::function<void(const QString&)>& showMessage, const QString& message)
{
    showMessage(message);
    edit.setFocus();
    edit.selectAll();
}

} // namespace quorvel::gui
