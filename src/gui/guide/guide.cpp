#include "gui/guide/guide.h"

#include <memory>

#include "gui/guide/mode_select_dlg.h"

namespace quorvel::gui {

void StartGuide(GuideStateSlot& slot, QWidget* owner)
{
    slot = std::make_unique<CGuideState>();
    CModeSelectDlg choice(owner);
    choice.SetGuideLink(&slot);
    choice.exec();
}

} // namespace quorvel::gui
