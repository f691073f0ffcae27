/*
 * Paints a radio button in two parts, the style's indicator and then the wrapped label, and widens
 * the clickable area to the whole widget.
 */
#include "gui/guide/wrapping_radio_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace quorvel::gui {

WrappingRadioButton::WrappingRadioButton(const QString& text, QWidget* parent) : ChoiceRadioButton(text, parent)
{}

void WrappingRadioButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString text = option.text;
    // The style draws the indicator alone; the text follows, wrapped, where the style puts labels.
    option.text.clear();
    // Without this the style could draw its own focus mark for the emptied label; the frame below
    // follows the wrapped text instead.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_RadioButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contents, flags, text);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Measuring with the flags used for drawing makes the frame fit the wrapped lines; the
        // intersection keeps it inside the widget when the text is taller.
        focus.rect = painter.fontMetrics().boundingRect(contents, flags, text).adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingRadioButton::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

} // namespace quorvel::gui
