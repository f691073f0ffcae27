#pragma once

#include <functional>

#include <QString>

class QLineEdit;

namespace quorvel::gui {

// How a dialog refuses what was typed into its box on OK: the message, then the focus back in the
// box with its text selected, ready to be typed over. The dialog stays open.
void RefuseEditInput(QLineEdit& edit, const std::function<void(const QString&)>& showMessage, const QString& message);

} // namespace quorvel::gui
