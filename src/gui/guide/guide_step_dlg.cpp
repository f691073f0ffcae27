#include "gui/guide/guide_step_dlg.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "gui/common/command_places.h"
#include "gui/common/dialog_units.h"
#include "gui/common/svg_picture.h"
#include "gui/common/window_placement.h"
#include "gui/guide/guide_example_wnd.h"

namespace quorvel::gui {

CGuideStepDlg* CGuideStepDlg::Open(GuideStep step, GuideStateHolder* holder, QWidget* owner, QPoint at)
{
    auto* dialog = new CGuideStepDlg(step, owner);
    dialog->SetGuideLink(holder);
    dialog->Place(at);
    dialog->show();
    // The window system may add a frame only now: the step must still fit, and still stand clear.
    dialog->Place(dialog->frameGeometry().topLeft());
    return dialog;
}

void CGuideStepDlg::Place(QPoint at)
{
    QWidget* owner = parentWidget();
    PlaceOnScreen(*this, at, owner);
    const QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
    if (screen == nullptr)
        return;
    // Never over what the step asks the person to press: clear of the whole tool bars that hold its
    // buttons where there is room, else clear of the buttons themselves; clear of the titles of the
    // menus that hold them either way.
    std::vector<QRect> bars;
    std::vector<QRect> buttons;
    for (const GuidePicture& picture : StepInfo(m_step).pictures) {
        if (picture.command == CommandId::Separator)
            continue;
        for (const QRect& title : CommandMenuTitlePlaces(*owner, picture.command)) {
            bars.push_back(title);
            buttons.push_back(title);
        }
        for (const QRect& bar : CommandBarPlaces(*owner, picture.command))
            bars.push_back(bar);
        for (const QRect& button : CommandButtonPlaces(*owner, picture.command))
            buttons.push_back(button);
    }
    const QRect frame = frameGeometry();
    for (const std::vector<QRect>* keepClear : {&bars, &buttons}) {
        if (const std::optional<QPoint> clear =
                ClearOf(frame.topLeft(), frame.size(), *keepClear, screen->availableGeometry())) {
            move(*clear);
            return;
        }
    }
}

CGuideStepDlg::CGuideStepDlg(GuideStep step, QWidget* owner) :
    // A caption and a dialog frame, without a system menu and so without a close box.
    QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
    m_step(step)
{
    const GuideStepInfo& info = StepInfo(step);
    setObjectName(QStringLiteral("guideStep%1").arg(info.templateId));
    setWindowTitle(QString::fromUtf8(info.caption));
    setFont(DialogFont());
    setModal(false);
    const DialogUnits du(font());
    setFixedSize(du.Size(info.width, info.height));

    // The buttons first, the default one leading, so that the keyboard starts there.
    for (const GuideButton& entry : info.buttons) {
        if (entry.action == GuideAction::None)
            continue;
        auto* button = new QPushButton(QString::fromUtf8(entry.label), this);
        button->setObjectName(QStringLiteral("button%1").arg(entry.id));
        button->setGeometry(du.Rect(entry.x, entry.y, kGuideButtonWidth, kGuideButtonHeight));
        button->setDefault(entry.isDefault);
        // Without a default button (the last step) Enter presses the button that has the focus.
        button->setAutoDefault(true);
        void (CGuideStepDlg::*handler)() = nullptr;
        switch (entry.action) {
        case GuideAction::Next:
            handler = &CGuideStepDlg::OnNext;
            break;
        case GuideAction::BuildingInput:
            handler = &CGuideStepDlg::OnBuildingInput;
            break;
        case GuideAction::ShowResult:
            handler = &CGuideStepDlg::OnShowResult;
            break;
        case GuideAction::Finish:
            handler = &CGuideStepDlg::OnFinish;
            break;
        case GuideAction::Cancel:
            handler = &CGuideStepDlg::OnCancel;
            break;
        case GuideAction::ShowExample:
            handler = &CGuideStepDlg::OnShowExample;
            break;
        case GuideAction::None:
            break;
        }
        connect(button, &QPushButton::clicked, this, handler);
        if (entry.isDefault)
            button->setFocus();
    }

    auto* heading = new QLabel(QString::fromUtf8(info.heading), this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setGeometry(du.Rect(8, 8, info.width - 16, 10));

    for (const GuidePicture& entry : info.pictures) {
        if (entry.command == CommandId::Separator)
            continue;
        QLabel* picture = AddButtonPicture(this, entry.command, du.Point(entry.x, entry.y));
        picture->setObjectName(QStringLiteral("picture%1").arg(ToInt(entry.command)));
    }

    auto* text = new QLabel(QString::fromUtf8(info.text), this);
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(du.Rect(info.textX, info.textY, info.textWidth, info.textHeight));
}

void CGuideStepDlg::OnNext()
{
    OpenSuccessor(StepInfo(m_step).successor);
}

void CGuideStepDlg::OnBuildingInput()
{
    // Read through the link at the click: an earlier run's step sees the state of the latest.
    const CGuideState* state = CurrentState();
    if (state != nullptr && state->m_nMode == CGuideState::MODE_A)
        OpenSuccessor(GuideStep::Step1_1);
    else if (state != nullptr && state->m_nMode == CGuideState::MODE_B)
        OpenSuccessor(GuideStep::DesignChange);
    else
        CloseStep(Accepted);
}

void CGuideStepDlg::OnShowResult()
{
    OpenSuccessor(GuideStep::Step4_2);
}

void CGuideStepDlg::OnFinish()
{
    DiscardGuideState();
    CloseStep(Accepted);
}

void CGuideStepDlg::OnCancel()
{
    DiscardGuideState();
    CloseStep(Rejected);
}

void CGuideStepDlg::reject()
{
    if (m_step == GuideStep::Step4_2)
        CloseStep(Rejected);
    else
        OnCancel();
}

void CGuideStepDlg::OnShowExample()
{
    const GuideExample example = StepInfo(m_step).example;
    if (example == GuideExample::None)
        return;
    const bool isNew = m_example == nullptr;
    if (isNew) {
        m_example = new CGuideExampleWnd(example, this);
        PlaceExample();
    }
    m_example->show();
    // The window system may add a frame only now: the example must still stand clear of the step.
    if (isNew)
        PlaceExample();
    m_example->raise();
    m_example->activateWindow();
}

void CGuideStepDlg::PlaceExample()
{
    // Beside the step, never over its text and buttons; narrower when the screen is too small for
    // the whole example on either side.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        const QRect step = frameGeometry();
        m_example->FitWidth(std::max(available.right() - step.right(), step.left() - available.left()));
    }
    PlaceBeside(*m_example, *this);
}

void CGuideStepDlg::OpenSuccessor(GuideStep successor)
{
    // The successor's frame starts where this step's content starts, so a run drifts down and to
    // the right by one frame and caption a step.
    Open(successor, m_ppGuideState, parentWidget(), ClientTopLeft(*this));
    CloseStep(Accepted);
}

void CGuideStepDlg::CloseStep(int result)
{
    done(result);
    // Later, not now: this may run inside the handler of one of the step's own buttons.
    deleteLater();
}

} // namespace quorvel::gui
