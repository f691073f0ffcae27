#pragma once

#include "gui/common/choice_radio_button.h"

namespace quorvel::gui {

// A radio button whose text wraps at the button's width, as dialog templates' multi-line buttons
// do; the text stays whole (for screen readers and tests), only its painting breaks it. The whole
// button, text included, takes the click; the arrow keys choose.
class WrappingRadioButton final : public ChoiceRadioButton {
    Q_OBJECT
public:
    WrappingRadioButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace quorvel::gui
