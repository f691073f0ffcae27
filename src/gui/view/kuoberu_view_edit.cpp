// The view's editing commands: undo and redo, the clipboard, nudging with the arrow keys, stepping
// through the figures with Tab.
#include <algorithm>
#include <iterator>
#include <unordered_set>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include "core/document/kuoberu_doc.h"
#include "core/model/figure_extent.h"
#include "core/model/figure_geometry.h"
#include "core/model/ns_object.h"
#include "gui/tools/selection.h"
#include "gui/view/figure_clipboard.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

namespace {

inline const QString kUndoRefusedMessage = QStringLiteral("元に戻せませんでした。");
inline const QString kRedoRefusedMessage = QStringLiteral("やり直せませんでした。");

// Drawing pixels by which each further paste of the same bytes moves right and down: the third
// lands 30 from the originals.
constexpr int32_t kPasteOffset = 10;
constexpr int32_t kNudgeStep = 1;
constexpr int32_t kShiftNudgeStep = 10;

} // namespace

// True means the command is one of these, not that it changed anything: an undo with nothing to
// undo still returns true. False leaves the command to the caller.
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

// An edit the tool still has pending comes before the newest step of the history, being the later
// of the two.
std::optional<EditKind> CKuoberuView::UndoKind() const
{
    if (const std::optional<EditKind> pending = m_pTool->PendingEdit())
        return pending;
    return m_doc->History().UndoKind();
}

// While the tool has an edit pending no redo is offered, whatever the history still holds.
std::optional<EditKind> CKuoberuView::RedoKind() const
{
    if (m_pTool->PendingEdit())
        return std::nullopt;
    return m_doc->History().RedoKind();
}

// Keeps the list and the figures' own selected flags in step: the old selection is cleared first,
// then each figure is both listed and flagged. The caller must pass no figure twice, since a
// repeat would be listed twice.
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
    // Read before the step is taken: afterwards the history's next kind belongs to another step,
    // and the test for Register below needs the one just undone.
    const std::optional<EditKind> kind = undo ? history.UndoKind() : history.RedoKind();
    if (!kind)
        return;
    // The tool and the selection let go of their figures before the history moves any in or out,
    // as g_selection holds plain pointers. A refused step therefore ends with nothing selected.
    ResetTool();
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

// g_selection is in the order of picking, so the document's list is walked instead and the set
// answers which figures are in it. With A, B, C in the document and C picked before A, the result
// is A, C.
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
    // Remembering the bytes with a count of 0 makes the first paste of this copy land at 10, even
    // when the same figures were copied and pasted before.
    m_pasteSource = data->data(kFiguresMimeType);
    m_pasteCount = 0;
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void CKuoberuView::OnEditCut()
{
    if (!CanCopy())
        return;
    ResetTool();
    // Copied while g_selection is still filled; the swap below empties it before the figures leave
    // the document, so that it keeps no pointer to them.
    OnEditCopy();
    SelectionList doomed;
    doomed.swap(g_selection);
    m_doc->History().RemoveFigures(EditKind::Cut, doomed);
    repaint();
}

void CKuoberuView::OnEditPaste()
{
    const QByteArray bytes = FigureBytes(QGuiApplication::clipboard()->mimeData());
    // Without figures on the clipboard the command ends silently. If they are offered but come as
    // no bytes, the decoding below decides.
    if (bytes.isEmpty() && !CanPaste())
        return;
    std::optional<FigureList> figures = FiguresFromBytes(bytes);
    if (!figures) {
        emit StatusMessage(kPasteRefusedMessage);
        return;
    }
    if (figures->empty())
        return;
    // The same bytes again go one step further, at 10, 20, 30; other bytes, such as a copy made
    // elsewhere, start again at 10.
    m_pasteCount = bytes == m_pasteSource ? m_pasteCount + 1 : 1;
    m_pasteSource = bytes;
    const int32_t offset = kPasteOffset * m_pasteCount;
    FigureSet pasted;
    pasted.reserve(figures->size());
    for (const auto& figure : *figures) {
        // Shifted before the history receives them, so the paste is a single step with the figures
        // already in place. The pointers are gathered here because the list is moved away below.
        ShiftGeometry(*figure, offset, offset);
        pasted.push_back(figure.get());
    }
    ResetTool();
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
    // Arrow keys may carry the keypad flag, which must not count as a modifier. Shift+Left gives
    // -10, 0; Ctrl or Alt leaves the key unhandled.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    const int32_t step = modifiers == Qt::ShiftModifier ? kShiftNudgeStep : kNudgeStep;
    return m_pTool->Nudge(dx * step, dy * step);
}

// Returns false just for keys that are not a plain Tab or its reverse; an empty document still
// uses up the key.
bool CKuoberuView::StepThroughFigures(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    bool forward = true;
    // Qt usually reports Shift+Tab as Key_Backtab, so both forms are taken as backward.
    if (event.key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        forward = true;
    else if (event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        forward = false;
    else
        return false;
    ResetTool();
    const auto& figures = m_doc->GetFigures();
    if (figures.empty())
        return true;
    // From the figure selected last, the one the person is at; with none, from the first or the last.
    const auto count = static_cast<std::ptrdiff_t>(figures.size());
    std::ptrdiff_t next = forward ? 0 : count - 1;
    if (!g_selection.empty()) {
        const auto at = std::find_if(
            figures.begin(), figures.end(), [&](const auto& figure) { return figure.get() == g_selection.back(); });
        // Going back adds count - 1 rather than subtracting 1, which keeps the remainder from
        // turning negative: of four figures, back from index 0 is (0 + 3) % 4 = 3, and forward
        // from 3 is 0. A figure not found keeps the starting index chosen above.
        if (at != figures.end())
            next = (std::distance(figures.begin(), at) + (forward ? 1 : count - 1)) % count;
    }
    NSobject* figure = figures[static_cast<std::size_t>(next)].get();
    ClearSelection(g_selection);
    AddToSelection(g_selection, figure);
    ScrollIntoView(CoveredArea(*figure));
    repaint();
    return true;
}

} // namespace quorvel::gui
