#pragma once

#include <vector>

#include "core/model/ns_object.h"

namespace quorvel::gui {

class CKuoberuView;

using SelectionList = std::vector<NSobject*>;

// The selected figures in the order they were selected. Non-owning: the document owns them, and
// every figure leaves this list before the document deletes it (ForgetFigure). Every figure in it
// has its selection flag set, so it draws its handles.
extern SelectionList g_selection;

// The view tools and commands draw in; set by the view when it is built and each time it installs
// a tool (before the tool's Start). Null while no view exists.
extern CKuoberuView* g_pCurrentView;

// Appends the figure unless it is already selected. The flag is the caller's to set.
void AddToSelection(NSobject* figure);
// Clears the flag of every selected figure, then empties the list.
void ClearSelection();
// Drops a figure that is about to be deleted; its flag is not touched.
void ForgetFigure(const NSobject* figure);

} // namespace quorvel::gui
