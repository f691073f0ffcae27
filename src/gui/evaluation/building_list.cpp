/*
 * An editable combo box in which Space either types a character or opens the list. keyPressEvent
 * decides by asking SpaceContinuesAName, which tries the space on a copy of the text; showPopup
 * widens the list before the base class opens it.
 */
#include "gui/evaluation/building_list.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace quorvel::gui {

BuildingList::BuildingList(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

bool BuildingList::SpaceContinuesAName() const
{
    const QLineEdit* edit = lineEdit();
    QString typed = edit->text();
    // A selection is replaced, as typing would do: "Plan B" with " B" selected is tried as "Plan
    // ".
    if (edit->hasSelectedText())
        typed.replace(edit->selectionStart(), edit->selectedText().size(), QLatin1Char(' '));
    else
        typed.insert(edit->cursorPosition(), QLatin1Char(' '));
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void BuildingList::showPopup()
{
    // The box keeps the window's fixed size; its list need not cut the names it offers.
    QAbstractItemView* list = view();
    const int names = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(0);
    list->setMinimumWidth(
        names + 2 * list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    QComboBox::showPopup();
}

void BuildingList::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored, but Space with Shift, Ctrl or Alt goes to the base class.
    const bool plainSpace = event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if (plainSpace && !SpaceContinuesAName()) {
        showPopup();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace quorvel::gui
