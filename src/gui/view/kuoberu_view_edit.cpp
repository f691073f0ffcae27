// The view's editing commands: undo and redo, the clipboard, nudging with the arrow keys.
#include <unordered_set>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include "core/document/kuoberu_doc.h"
#include "core/model/figure_extent.h"
#include "core/model/figure_geometry.h"
#include "gui/tools/selection.h"
#include "gui/view/figure_clipboard.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

namespace {

inline const QString kUndoRefusedMessage = QStringLiteral("元に戻せませんでした。");
inline const QString kRedoRefusedMessage = QStringLiteral("やり直せませんでした。");

constexpr int32_t kPasteOffset = 10;
constexpr int32_t kNudgeStep = 1;
constexpr int32_t kShiftNudgeStep = 10;

} // namespace

bool CKuoberuView::HandleEditCommand(CommandId id)
{
    switch (id) {
    case CommandId::EditUndo:
        StepHistory(true);
        return true;
    case CommandId::EditRedo:
        StepHistory(false);
        return true;
    case CommandId::EditCut:
        OnEditCut();
        return true;
    case CommandId::EditCopy:
        OnEditCopy();
        return true;
    case CommandId::EditPaste:
        OnEditPaste();
        return true;
    default:
        return false;
    }
}

bool CKuoberuView::CanCopy() const
{
    return !g_selection.empty();
}

bool CKuoberuView::CanPaste() const
{
    return OffersFigures(QGuiApplication::clipboard()->mimeData());
}

void CKuoberuView::EndInteraction()
{
    // Cancel puts a dragged figure back exactly; an idle selection tool keeps its selection.
    if (m_pTool->IsInteracting())
        m_pTool->Cancel();
    ResetTool();
}

void CKuoberuView::SelectOnly(const FigureSet& figures)
{
    ClearSelection(g_selection);
    // The figures are distinct: no search for duplicates, which a step of many figures cannot afford.
    g_selection.reserve(figures.size());
    for (NSobject* figure : figures) {
        g_selection.push_back(figure);
        figure->SetSelected(true);
    }
}

void CKuoberuView::StepHistory(bool undo)
{
    EditHistory& history = m_doc->History();
    const std::optional<EditKind> kind = undo ? history.UndoKind() : history.RedoKind();
    if (!kind)
        return;
    EndInteraction();
    ClearSelection(g_selection);
    FigureSet touched;
    const bool done = undo ? history.Undo(&touched) : history.Redo(&touched);
    if (!done) {
        emit StatusMessage(undo ? kUndoRefusedMessage : kRedoRefusedMessage);
        repaint();
        return;
    }
    // A graph window holds its building; an undone registration's building is the step's now and
    // goes when the step does.
    if (undo && *kind == EditKind::Register)
        CloseBuildingWindows();
    SelectOnly(touched);
    repaint();
}

std::vector<const NSobject*> CKuoberuView::SelectedInDocumentOrder() const
{
    const std::unordered_set<const NSobject*> selected(g_selection.begin(), g_selection.end());
    std::vector<const NSobject*> figures;
    figures.reserve(g_selection.size());
    for (const auto& figure : m_doc->GetFigures())
        if (selected.contains(figure.get()))
            figures.push_back(figure.get());
    return figures;
}

void CKuoberuView::OnEditCopy()
{
    if (!CanCopy())
        return;
    const std::vector<const NSobject*> figures = SelectedInDocumentOrder();
    std::unique_ptr<QMimeData> data = FiguresMimeData(figures);
    m_pasteSource = data->data(kFiguresMimeType);
    m_pasteCount = 0;
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void CKuoberuView::OnEditCut()
{
    if (!CanCopy())
        return;
    // A drag ends first, so that what is copied is what the document holds.
    EndInteraction();
    OnEditCopy();
    SelectionList doomed;
    doomed.swap(g_selection);
    m_doc->History().RemoveFigures(EditKind::Cut, doomed);
    repaint();
}

void CKuoberuView::OnEditPaste()
{
    const QByteArray bytes = FigureBytes(QGuiApplication::clipboard()->mimeData());
    if (bytes.isEmpty() && !CanPaste())
        return;
    std::optional<FigureList> figures = FiguresFromBytes(bytes);
    if (!figures) {
        emit StatusMessage(kPasteRefusedMessage);
        return;
    }
    if (figures->empty())
        return;
    m_pasteCount = bytes == m_pasteSource ? m_pasteCount + 1 : 1;
    m_pasteSource = bytes;
    const int32_t offset = kPasteOffset * m_pasteCount;
    FigureSet pasted;
    pasted.reserve(figures->size());
    for (const auto& figure : *figures) {
        ShiftGeometry(*figure, offset, offset);
        pasted.push_back(figure.get());
    }
    EndInteraction();
    ClearSelection(g_selection);
    m_doc->History().AddFigures(EditKind::Paste, std::move(*figures));
    SelectOnly(pasted);
    // The copies land beside their originals, which may be anywhere by now: the user sees them.
    CoveredExtent area;
    for (const NSobject* figure : pasted)
        area.Add(CoveredArea(*figure));
    ScrollIntoView(area);
    repaint();
}

bool CKuoberuView::Nudge(const QKeyEvent& event)
{
    int32_t dx = 0;
    int32_t dy = 0;
    switch (event.key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    const int32_t step = modifiers == Qt::ShiftModifier ? kShiftNudgeStep : kNudgeStep;
    return m_pTool->Nudge(dx * step, dy * step);
}

} // namespace quorvel::gui
