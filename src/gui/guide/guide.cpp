/*
 * Begins a run by filling the caller's holder before the modal mode choice is linked to it.
 */
#include "gui/guide/guide.h"

#include <memory>

#include "gui/guide/mode_select_dlg.h"

namespace quorvel::gui {

void StartGuide(GuideStateHolder& holder, QWidget* owner)
{
    holder = std::make_unique<CGuideState>();
    CModeSelectDlg choice(owner);
    choice.SetGuideLink(&holder);
    choice.exec();
}

} // namespace quorvel::gui
