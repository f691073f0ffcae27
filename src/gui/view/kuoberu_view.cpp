#include "gui/view/kuoberu_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/document/kuoberu_doc.h"
#include "gui/common/command_id.h"
#include "gui/guide/guide.h"
#include "gui/tools/selection.h"
#include "gui/tools/tool_environment.h"
#include "gui/view/dialog_prompts.h"
#include "gui/view/key_event.h"
#include "gui/view/photograph_texts.h"
#include "gui/view/pointer_position.h"
#include "gui/view/view_photograph.h"

namespace quorvel::gui {

// What the tools see of the view.
class CKuoberuView::Environment final : public ToolEnvironment {
public:
    explicit Environment(CKuoberuView& view) : m_view(view) {}

    CKuoberuDoc& Document() override { return *m_view.m_doc; }
    SelectionList& Selection() override { return g_selection; }
    void Redraw() override { m_view.repaint(); }
    double Zoom() const override { return m_view.m_transform.Zoom(); }
    void ShowRubberBand(const Rect& band) override
    {
        m_view.SetRubberBand(QRect(band.left, band.top, band.Width(), band.Height()));
    }
    void HideRubberBand() override { m_view.SetRubberBand(std::nullopt); }
    ToolPrompts& Prompts() override { return *m_view.m_prompts; }

private:
    CKuoberuView& m_view;
};

CKuoberuView::CKuoberuView(CKuoberuDoc* doc, QWidget* parent) :
    QWidget(parent),
    m_doc(doc),
    m_env(std::make_unique<Environment>(*this)),
    m_dialogPrompts(std::make_unique<DialogPrompts>(this)),
    m_prompts(m_dialogPrompts.get()),
    m_comparisons(this,
        [this] {
            render::ReportBackdrop backdrop;
            backdrop.documentName = m_documentTitle;
            backdrop.photographOf = [this](const NSResultRecode& building) {
                return m_reportPhotographs.Of(building, *m_doc);
            };
            return backdrop;
        }),
    m_toolFactory(*m_env, m_comparisons)
{
    // Every repaint covers the whole view, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The selection refers to figures it does not own: each one leaves it before it is deleted,
    // whatever deletes it (the delete command, New, Open, a dropped file).
    m_doc->SetFigureLeavingObserver([](const NSobject& figure) { ForgetFigure(g_selection, &figure); });
    Install(&CToolFactory::MakeSelectTool);
    ConnectPhotographLoads();
    m_comparisons.SetRecompute([this] { HandleCommand(CommandId::RecomputeAll); });
    m_historyListener = m_doc->History().AddCleanListener([this](bool) {
        // Re-evaluation and its undo change the values the comparisons show.
        m_comparisons.RefreshAll();
        emit EditStateChanged();
        // What can be scrolled to follows the figures.
        AfterTransformChange();
    });
}

CKuoberuView::~CKuoberuView()
{
    m_pTool.reset();
    if (m_doc != nullptr)
        m_doc->History().RemoveCleanListener(m_historyListener);
    // The document may already be gone with its figures: only the list is dropped.
    g_selection.clear();
    if (g_pCurrentView == this)
        g_pCurrentView = nullptr;
}

namespace {

// Commands that leave the current tool at its work: the zoom changes only how the drawing is shown,
// and "解除" is Esc, which cancels instead.
bool KeepsInteraction(CommandId id)
{
    switch (id) {
    case CommandId::ZoomIn:
    case CommandId::ZoomOut:
    case CommandId::ZoomToFit:
    case CommandId::ZoomActualSize:
    case CommandId::Deselect:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CKuoberuView::HandleCommand(CommandId id)
{
    m_doc->History().BreakMerge();
    if (!KeepsInteraction(id))
        EndInteraction();
    if (HandleZoomCommand(id))
        return true;
    if (HandleEditCommand(id)) {
        emit EditStateChanged();
        return true;
    }
    const bool handled = HandleViewCommand(id);
    emit EditStateChanged();
    return handled;
}

bool CKuoberuView::HandleViewCommand(CommandId id)
{
    switch (id) {
    case CommandId::Rectangle:
        InstallTool(&CToolFactory::MakeRectTool);
        return true;
    case CommandId::PeriodicRectangles:
        InstallTool(&CToolFactory::MakeKyomeiRectTool);
        return true;
    case CommandId::Move:
        InstallTool(&CToolFactory::MakeMoveTool);
        return true;
    case CommandId::Brightness:
        InstallTool(&CToolFactory::MakeBrightnessCommand);
        return true;
    case CommandId::Tilt:
        InstallTool(&CToolFactory::MakeTiltCommand);
        return true;
    case CommandId::RightAngleRecess:
        InstallTool(&CToolFactory::MakeRecessCommand);
        return true;
    case CommandId::Concave:
        InstallTool(&CToolFactory::MakeConcaveCommand);
        return true;
    case CommandId::Convex:
        InstallTool(&CToolFactory::MakeConvexCommand);
        return true;
    case CommandId::CurvedPart:
        InstallTool(&CToolFactory::MakeCurvatureCommand);
        return true;
    case CommandId::RegisterAll:
        InstallTool(&CToolFactory::MakeRegisterCommand);
        return true;
    case CommandId::Result:
        InstallTool(&CToolFactory::MakeResultCommand);
        return true;
    case CommandId::RecomputeAll:
        InstallTool(&CToolFactory::MakeRecomputeCommand);
        return true;
    case CommandId::VariantsTable:
        m_comparisons.OpenVariants(*m_doc, *m_prompts);
        return true;
    case CommandId::Deselect:
        SendEvent(kEventEsc, false);
        return true;
    case CommandId::Delete:
        SendEvent(kEventDel, false);
        return true;
    case CommandId::SelectAll:
        SendEvent(kEventSelectAll, false);
        return true;
    case CommandId::OpenImage:
        OnOpenImage();
        return true;
    case CommandId::CameraSettings:
        OnCameraSettings();
        return true;
    case CommandId::ShowGuide:
        OnShowGuide();
        return true;
    default:
        return false;
    }
}

void CKuoberuView::OnShowGuide()
{
    StartGuide(m_pGuideState, window());
}

void CKuoberuView::Install(ToolMaker make)
{
    (m_toolFactory.*make)(m_pTool);
    g_pCurrentView = this;
}

void CKuoberuView::InstallTool(ToolMaker make)
{
    SetRubberBand(std::nullopt);
    Install(make);
    AfterToolCall(m_pTool->Start());
}

int CKuoberuView::ResetTool()
{
    SetRubberBand(std::nullopt);
    Install(&CToolFactory::MakeSelectTool);
    return m_pTool->Start();
}

void CKuoberuView::EndInteraction()
{
    if (!m_pTool->IsInteracting())
        return;
    m_pTool->EndInteraction();
    // An interaction that changed nothing records nothing, yet undo no longer has it to take back.
    emit EditStateChanged();
}

void CKuoberuView::AfterToolCall(int result)
{
    if (result != kToolContinues)
        ResetTool();
}

void CKuoberuView::SendEvent(const std::string& event, bool honourResult)
{
    const int result = m_pTool->OnEvent(event);
    if (honourResult)
        AfterToolCall(result);
}

void CKuoberuView::OnDocumentReplaced()
{
    // The figures are gone and have left the selection on their way out; the list is dropped
    // anyway so that no pointer to them can survive.
    g_selection.clear();
    // A photograph still being decoded was chosen for the document that has gone.
    CancelPhotographLoad();
    // Whoever replaced the document ended the interaction first; anything the tool still holds
    // refers to figures that are gone, so it is deleted without ending anything.
    m_pTool.reset();
    ResetTool();
    CloseBuildingWindows();
    repaint();
    emit EditStateChanged();
}

void CKuoberuView::CloseBuildingWindows()
{
    m_comparisons.CloseAll();
}

void CKuoberuView::SetPrompts(ToolPrompts* prompts)
{
    m_prompts = prompts ? prompts : m_dialogPrompts.get();
}

void CKuoberuView::SetRubberBand(const std::optional<QRect>& band)
{
    if (!band && !m_rubberBand)
        return;
    m_rubberBand = band;
    repaint();
}

void CKuoberuView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (StartPan(*event))
        return;
    m_doc->History().BreakMerge();
    if (event->button() == Qt::LeftButton)
        AfterToolCall(m_pTool->OnLButtonDown(m_transform.PixelAt(PointerPosition(*this, *event))));
    emit EditStateChanged();
}

void CKuoberuView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pan) {
        const auto& [from, offset] = *m_pan;
        const QPointF moved = PointerPosition(*this, *event) - from;
        ScrollTo(offset - moved.toPoint());
        return;
    }
    AfterToolCall(m_pTool->OnMouseMove(m_transform.PixelAt(PointerPosition(*this, *event))));
}

void CKuoberuView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pan && (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) == Qt::NoButton)
        m_pan.reset();
}

void CKuoberuView::SetCommandKeys(const QList<QKeySequence>& keys)
{
    m_commandKeys.clear();
    for (const QKeySequence& key : keys)
        if (key.count() == 1)
            m_commandKeys.append(key[0]);
}

void CKuoberuView::keyPressEvent(QKeyEvent* event)
{
    // Space held turns a left drag into a pan; the key itself still reaches the tool as before.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_spaceHeld = true;
    // While a photograph is being decoded, Esc stops that and nothing else.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && IsLoadingPhotograph()) {
        CancelPhotographLoad();
        emit StatusMessage(kPhotographLoadCancelled);
        event->accept();
        return;
    }
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    if (m_commandKeys.contains(pressed)) {
        event->ignore();
        return;
    }
    if (Nudge(*event) || StepThroughFigures(*event)) {
        event->accept();
        emit EditStateChanged();
        return;
    }
    // A modifier pressed between two arrows does not end a run of nudges.
    const int key = event->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
        m_doc->History().BreakMerge();
    SendEvent(EventForKey(key), true);
    event->accept();
    emit EditStateChanged();
}

void CKuoberuView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_spaceHeld = false;
    QWidget::keyReleaseEvent(event);
}

bool CKuoberuView::focusNextPrevChild(bool)
{
    return false;
}

void CKuoberuView::focusOutEvent(QFocusEvent* event)
{
    // Space let go in another window never comes back here as a release.
    m_spaceHeld = false;
    QWidget::focusOutEvent(event);
}

} // namespace quorvel::gui
