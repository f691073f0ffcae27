#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include "gui/guide/guide_example_wnd.h"
#include "gui/guide/guide_state.h"
#include "gui/guide/guide_steps.h"

namespace quorvel::gui {

// One step of the guide: a heading, an instruction, the pictures of the tool-bar buttons it
// speaks of and its buttons, laid out from the step's row of the table. Modeless: it stays above
// the main window, which stays fully usable. A step that closes, by advancing, cancelling or
// finishing, deletes itself; its successor belongs to the main window, not to it, so a run holds
// only the step on screen.
class CGuideStepDlg final : public QDialog, public CGuideLink {
    Q_OBJECT
public:
    // Opens `step`, owned by the main window `owner` (may be null) and linked to `holder`, with its
    // frame's top left corner at `at`, moved back inside the screen of `owner` where it would
    // reach beyond it, and moved off the tool-bar buttons and menus of `owner` that it asks the
    // person to press. Shown at once.
    static CGuideStepDlg* Open(GuideStep step, GuideStateHolder* holder, QWidget* owner, QPoint at);

    GuideStep Step() const { return m_step; }

    // The buttons.
    void OnNext();
    void OnBuildingInput();
    void OnShowResult();
    void OnFinish();
    void OnCancel();
    void OnShowExample();

    // Esc: cancels the run, except on the last step, which has no cancel button and only closes.
    void reject() override;

    // The example window of this step while it is open.
    QWidget* ExampleWindow() const { return m_example; }

private:
    CGuideStepDlg(GuideStep step, QWidget* owner);

    // Moves the step's frame to `at`, then inside the screen and off what the step names.
    void Place(QPoint at);
    void OpenSuccessor(GuideStep successor);
    // Puts the example window beside this step, on the screen.
    void PlaceExample();
    // Hides the step and frees it once its handler has returned.
    void CloseStep(int result);

    GuideStep m_step;
    QPointer<CGuideExampleWnd> m_example;
};

} // namespace quorvel::gui
