#include "gui/common/choice_radio_button.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

namespace quorvel::gui {

namespace {

bool IsArrow(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

// Whether `other` is a button of the same exclusive choice as `button`.
bool SameChoice(const QAbstractButton& button, const QAbstractButton& other)
{
    if (button.group() != nullptr)
        return button.group() == other.group() && button.group()->exclusive();
    return other.group() == nullptr && button.autoExclusive() && other.autoExclusive() &&
        other.parentWidget() == button.parentWidget();
}

} // namespace

ChoiceRadioButton::ChoiceRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{}

void ChoiceRadioButton::keyPressEvent(QKeyEvent* event)
{
    if (!IsArrow(event->key()) || event->modifiers() != Qt::NoModifier) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // Qt moves the focus (and chooses, when this button was checked); the button the focus lands
    // on is chosen here when it was not.
    QRadioButton::keyPressEvent(event);
    auto* landed = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (landed != nullptr && landed != this && landed->isCheckable() && !landed->isChecked() &&
        SameChoice(*this, *landed))
        landed->click();
}

} // namespace quorvel::gui
