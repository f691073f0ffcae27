/*
 * Changes the selection list and the figures' selected flags together, except when a figure is
 * being forgotten.
 */
#include "gui/tools/selection.h"

#include <algorithm>

namespace quorvel::gui {

SelectionList g_selection;
CKuoberuView* g_pCurrentView = nullptr;

void AddToSelection(SelectionList& selection, NSobject* figure)
{
    // A second entry would make CMoveTool shift the figure twice per mouse step.
    if (std::find(selection.begin(), selection.end(), figure) == selection.end())
        selection.push_back(figure);
    figure->SetSelected(true);
}

void ClearSelection(SelectionList& selection)
{
    for (NSobject* figure : selection)
        figure->SetSelected(false);
    selection.clear();
}

void ForgetFigure(SelectionList& selection, const NSobject* figure)
{
    std::erase(selection, figure);
}

} // namespace quorvel::gui
