#pragma once

#include <QDialog>

#include "gui/guide/guide_steps.h"

namespace quorvel::gui {

// "入力例": a small modeless window over a step with its input example. It closes with its own
// close box, or goes with the step that opened it.
class CGuideExampleWnd final : public QDialog {
    Q_OBJECT
public:
    CGuideExampleWnd(GuideExample example, QWidget* step);
};

} // namespace quorvel::gui
