#pragma once

#include "gui/guide/guide_state.h"

class QWidget;

namespace quorvel::gui {

// Starts a run of the guide: a fresh state without a mode replaces whatever `holder` held (steps of
// an earlier run still on screen go on with the fresh one), then the mode choice is shown modally
// over the main window `owner`. Returns once the mode choice has closed; the steps go on.
void StartGuide(GuideStateHolder& holder, QWidget* owner);

} // namespace quorvel::gui
