#pragma once

#include <vector>

#include "core/model/ns_object.h"

namespace quorvel::gui {

class CKuoberuView;

using SelectionList = std::vector<NSobject*>;

// The view's selection: the selected figures in the order they were selected. Non-owning: the
// document owns them, and every figure leaves this list before the document deletes it
// (ForgetFigure). Every figure in it has its selection flag set, so it draws its handles. Tools
// reach it through ToolEnvironment::Selection(), never by this name.
extern SelectionList g_selection;

// The program's current view, one of the process-wide names it keeps: set by the view when it is
// built and each time it installs a tool (before the tool's Start), null while no view exists.
// Nothing reads it to do its work: tools and commands reach their view and document through
// ToolEnvironment, so that a test can stand in for the view.
extern CKuoberuView* g_pCurrentView;

// Appends the figure and sets its flag, unless it is already selected.
void AddToSelection(SelectionList& selection, NSobject* figure);
// Clears the flag of every selected figure, then empties the list.
void ClearSelection(SelectionList& selection);
// Drops a figure that is about to be deleted; its flag is not touched.
void ForgetFigure(SelectionList& selection, const NSobject* figure);

} // namespace quorvel::gui
