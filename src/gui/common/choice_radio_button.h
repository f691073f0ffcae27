#pragma once

#include <QRadioButton>

namespace quorvel::gui {

// A radio button of a dialog's choice: the arrow keys move to the next button of its group and
// choose it, as in every desktop dialog. Qt's own radio buttons choose with the arrows only once
// one of the group is checked, so a dialog that opens with none checked could be answered from the
// keyboard only with Space.
class ChoiceRadioButton : public QRadioButton {
    Q_OBJECT
public:
    ChoiceRadioButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quorvel::gui
