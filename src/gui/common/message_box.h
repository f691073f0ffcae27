#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace quorvel::gui {

// The caption of every message box the program shows.
inline const QString kMessageCaption = QStringLiteral("Quorvel");

// A modal message box with the program's caption and an OK button; the text is shown as plain text.
void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Warning);

} // namespace quorvel::gui
