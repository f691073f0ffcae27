#include "gui/tools/selection.h"

#include <algorithm>

namespace quorvel::gui {

SelectionList g_selection;
CKuoberuView* g_pCurrentView = nullptr;

void AddToSelection(NSobject* figure)
{
    if (std::find(g_selection.begin(), g_selection.end(), figure) == g_selection.end())
        g_selection.push_back(figure);
}

void ClearSelection()
{
    for (NSobject* figure : g_selection)
        figure->SetSelected(false);
    g_selection.clear();
}

void ForgetFigure(const NSobject* figure)
{
    std::erase(g_selection, figure);
}

} // namespace quorvel::gui
