#pragma once

#include <QDialog>

#include "gui/guide/guide_state.h"

namespace quorvel::gui {

// "モード選択": the first, modal window of a run. Checking a mode's button (a click, the arrow keys, a
// screen reader's action) sets the mode of the view's current state at once; OK opens "手順1-1" whether or not a mode
// was chosen, and "ｷｬﾝｾﾙ" (or Esc) ends the run.
class CModeSelectDlg final : public QDialog, public CGuideLink {
    Q_OBJECT
public:
    // `owner` is the main window: the dialog and the first step appear at the top left of its
    // client area.
    explicit CModeSelectDlg(QWidget* owner);

    void OnModeA();
    void OnModeB();
    void accept() override; // OK
    void reject() override; // ｷｬﾝｾﾙ

private:
    void SetMode(int32_t mode);

    QWidget* m_owner;
};

} // namespace quorvel::gui
