#include "gui/evaluation/building_list.h"

#include <QKeyEvent>
#include <QLineEdit>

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

void BuildingList::keyPressEvent(QKeyEvent* event)
{
    const bool plainSpace = event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if (plainSpace && !SpaceContinuesAName()) {
        showPopup();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace quorvel::gui
