#include "core/document/edit_history.h"

#include <algorithm>
#include <unordered_set>

#include "core/document/kuoberu_doc.h"
#include "core/model/figure_attributes.h"
#include "core/model/int_arith.h"

namespace quorvel {

namespace {

// How a step of each kind is kept.
enum class Shape { Insert, Remove, Geometry, Attributes, Register };

Shape ShapeOf(EditKind kind)
{
    switch (kind) {
    case EditKind::CreateRect:
    case EditKind::CreateRow:
    case EditKind::Paste:
        return Shape::Insert;
    case EditKind::Delete:
    case EditKind::Cut:
        return Shape::Remove;
    case EditKind::HandleDrag:
    case EditKind::Move:
    case EditKind::Nudge:
        return Shape::Geometry;
    case EditKind::Register:
        return Shape::Register;
    default:
        return Shape::Attributes;
    }
}

int Sign(int32_t value)
{
    return (value > 0) - (value < 0);
}

} // namespace

// The record of a step that is not a plain shift. Only the fields of its shape are filled.
class EditHistory::Detail {
public:
    // Insert and Remove: the figures in document order and where they stand in the document while
    // they are in it. While they are out of it, `held` owns them.
    std::vector<std::size_t> indices;
    FigureSet figures;
    FigureList held;
    // Geometry edits that are not one shift.
    std::vector<GeometryChange> geometry;
    // Attributes of `figures`; `after` holds one entry when every figure ended alike.
    std::vector<FigureAttributes> before;
    std::vector<FigureAttributes> after;
    // A registration while undone.
    std::unique_ptr<NSResultRecode> building;
};

EditHistory::EditHistory() = default;
EditHistory::~EditHistory() = default;

std::optional<EditKind> EditHistory::UndoKind() const
{
    if (!CanUndo())
        return std::nullopt;
    return m_steps[m_index - 1].kind;
}

std::optional<EditKind> EditHistory::RedoKind() const
{
    if (!CanRedo())
        return std::nullopt;
    return m_steps[m_index].kind;
}

bool EditHistory::HoldsBuilding(const NSResultRecode* building) const
{
    return building != nullptr && std::any_of(m_steps.begin(), m_steps.end(), [building](const Step& step) {
        return step.detail && step.detail->building.get() == building;
    });
}

void EditHistory::MarkClean()
{
    m_clean = m_index;
    m_mergeOpen = false;
    Notify();
}

void EditHistory::ForgetClean()
{
    m_clean.reset();
    Notify();
}

void EditHistory::Clear()
{
    m_steps.clear();
    m_index = 0;
    m_clean = 0;
    m_mergeOpen = false;
    Notify();
}

void EditHistory::Notify() const
{
    if (m_observer)
        m_observer();
}

void EditHistory::Changed(CKuoberuDoc& doc)
{
    doc.m_modified = !IsClean();
    Notify();
}

std::shared_ptr<const FigureSet> EditHistory::ShareSet(FigureSet set) const
{
    if (m_index > 0) {
        const Step& below = m_steps[m_index - 1];
        if (below.figures && *below.figures == set)
            return below.figures;
    }
    return std::make_shared<const FigureSet>(std::move(set));
}

bool EditHistory::TryMerge(const Step& step)
{
    if (!step.mergeable || !m_mergeOpen || m_index == 0 || m_index != m_steps.size() || IsClean())
        return false;
    Step& top = m_steps[m_index - 1];
    if (!top.mergeable || top.kind != step.kind || top.detail || step.detail || !top.figures || !step.figures)
        return false;
    if (top.figures != step.figures && *top.figures != *step.figures)
        return false;
    if (Sign(top.dx) != Sign(step.dx) || Sign(top.dy) != Sign(step.dy))
        return false;
    top.dx = WrapAdd(top.dx, step.dx);
    top.dy = WrapAdd(top.dy, step.dy);
    return true;
}

void EditHistory::Push(CKuoberuDoc& doc, Step step)
{
    const bool mergeable = step.mergeable;
    if (!TryMerge(step)) {
        // The steps undone so far can no longer be redone; nor can the saved state among them be
        // reached again.
        if (m_clean && *m_clean > m_index)
            m_clean.reset();
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_index), m_steps.end());
        m_steps.push_back(std::move(step));
        ++m_index;
    }
    m_mergeOpen = mergeable;
    Changed(doc);
}

void EditHistory::AddFigures(CKuoberuDoc& doc, EditKind kind, FigureList figures)
{
    std::erase(figures, nullptr);
    if (figures.empty())
        return;
    auto detail = std::make_unique<Detail>();
    detail->indices.reserve(figures.size());
    detail->figures.reserve(figures.size());
    doc.m_figures.reserve(doc.m_figures.size() + figures.size());
    for (auto& figure : figures) {
        detail->indices.push_back(doc.m_figures.size());
        detail->figures.push_back(figure.get());
        doc.m_figures.push_back(std::move(figure));
    }
    Push(doc, Step{nullptr, std::move(detail), 0, 0, kind, false});
}

namespace {

// Takes the figures at the ascending indices out of the list in one pass, in index order.
FigureList TakeAt(FigureList& list, const std::vector<std::size_t>& indices)
{
    FigureList taken;
    taken.reserve(indices.size());
    std::size_t next = 0;
    std::size_t write = 0;
    for (std::size_t read = 0; read < list.size(); ++read) {
        if (next < indices.size() && indices[next] == read) {
            taken.push_back(std::move(list[read]));
            ++next;
        } else {
            list[write++] = std::move(list[read]);
        }
    }
    list.resize(write);
    return taken;
}

// Puts the figures back at the ascending indices they had, in one pass.
void PutAt(FigureList& list, const std::vector<std::size_t>& indices, FigureList& figures)
{
    FigureList merged;
    merged.reserve(list.size() + figures.size());
    std::size_t next = 0;
    std::size_t read = 0;
    while (merged.size() < list.size() + figures.size()) {
        if (next < indices.size() && indices[next] == merged.size())
            merged.push_back(std::move(figures[next++]));
        else
            merged.push_back(std::move(list[read++]));
    }
    list = std::move(merged);
    figures.clear();
}

// True when every figure stands at its index, so the step still matches the document.
bool StandAt(const FigureList& list, const std::vector<std::size_t>& indices, const FigureSet& figures)
{
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= list.size() || list[indices[i]].get() != figures[i])
            return false;
    }
    return true;
}

bool FitsBack(const FigureList& list, const std::vector<std::size_t>& indices)
{
    return indices.empty() || indices.back() < list.size() + indices.size();
}

} // namespace

std::size_t EditHistory::RemoveFigures(CKuoberuDoc& doc, EditKind kind, std::span<NSobject* const> figures)
{
    const std::unordered_set<const NSobject*> doomed(figures.begin(), figures.end());
    auto detail = std::make_unique<Detail>();
    for (std::size_t i = 0; i < doc.m_figures.size(); ++i) {
        if (doomed.contains(doc.m_figures[i].get())) {
            detail->indices.push_back(i);
            detail->figures.push_back(doc.m_figures[i].get());
        }
    }
    if (detail->indices.empty())
        return 0;
    for (NSobject* figure : detail->figures)
        doc.NotifyLeaving(*figure);
    detail->held = TakeAt(doc.m_figures, detail->indices);
    const std::size_t removed = detail->held.size();
    Push(doc, Step{nullptr, std::move(detail), 0, 0, kind, false});
    return removed;
}

bool EditHistory::Register(CKuoberuDoc& doc, const std::string& nameCp932)
{
    auto building = std::make_unique<NSResultRecode>();
    if (!building->Evaluate(doc.m_figures, nameCp932))
        return false;
    doc.m_registered.push_back(std::move(building));
    Push(doc, Step{nullptr, std::make_unique<Detail>(), 0, 0, EditKind::Register, false});
    return true;
}

void EditHistory::ChangeAttributes(
    CKuoberuDoc& doc, EditKind kind, std::span<NSobject* const> figures, const std::function<void(NSobject&)>& set)
{
    auto detail = std::make_unique<Detail>();
    detail->figures.assign(figures.begin(), figures.end());
    detail->before.reserve(figures.size());
    for (NSobject* figure : figures)
        detail->before.push_back(CaptureAttributes(*figure));
    for (NSobject* figure : figures)
        set(*figure);
    bool alike = true;
    detail->after.reserve(figures.size());
    for (NSobject* figure : figures) {
        detail->after.push_back(CaptureAttributes(*figure));
        alike = alike && detail->after.back() == detail->after.front();
    }
    if (alike && !detail->after.empty()) {
        detail->after.resize(1);
        detail->after.shrink_to_fit();
    }
    Push(doc, Step{nullptr, std::move(detail), 0, 0, kind, false});
}

void EditHistory::RecordGeometry(
    CKuoberuDoc& doc, EditKind kind, std::span<const GeometryChange> changes, bool mergeable)
{
    if (changes.empty())
        return;
    const int32_t dx = WrapSub(changes.front().after.bounds.left, changes.front().before.bounds.left);
    const int32_t dy = WrapSub(changes.front().after.bounds.top, changes.front().before.bounds.top);
    const bool shift = std::all_of(changes.begin(), changes.end(),
        [&](const GeometryChange& change) { return change.after == Shifted(change.before, dx, dy); });
    if (shift) {
        FigureSet set;
        set.reserve(changes.size());
        for (const GeometryChange& change : changes)
            set.push_back(change.figure);
        Push(doc, Step{ShareSet(std::move(set)), nullptr, dx, dy, kind, mergeable});
        return;
    }
    auto detail = std::make_unique<Detail>();
    detail->geometry.assign(changes.begin(), changes.end());
    Push(doc, Step{nullptr, std::move(detail), 0, 0, kind, false});
}

bool EditHistory::TakeOut(CKuoberuDoc& doc, Detail& detail)
{
    if (!StandAt(doc.m_figures, detail.indices, detail.figures))
        return false;
    for (NSobject* figure : detail.figures)
        doc.NotifyLeaving(*figure);
    detail.held = TakeAt(doc.m_figures, detail.indices);
    return true;
}

bool EditHistory::PutBack(CKuoberuDoc& doc, Detail& detail, FigureSet* touched)
{
    if (!FitsBack(doc.m_figures, detail.indices))
        return false;
    PutAt(doc.m_figures, detail.indices, detail.held);
    if (touched)
        *touched = detail.figures;
    return true;
}

void EditHistory::ReplayGeometry(const Step& step, bool back, FigureSet* touched)
{
    if (step.detail) {
        for (const GeometryChange& change : step.detail->geometry) {
            RestoreGeometry(*change.figure, back ? change.before : change.after);
            if (touched)
                touched->push_back(change.figure);
        }
        return;
    }
    const int32_t dx = back ? WrapSub(0, step.dx) : step.dx;
    const int32_t dy = back ? WrapSub(0, step.dy) : step.dy;
    for (NSobject* figure : *step.figures)
        ShiftGeometry(*figure, dx, dy);
    if (touched)
        *touched = *step.figures;
}

bool EditHistory::Undo(CKuoberuDoc& doc, FigureSet* touched)
{
    if (!CanUndo())
        return false;
    Step& step = m_steps[m_index - 1];
    Detail* detail = step.detail.get();
    if (touched)
        touched->clear();
    switch (step.detail ? ShapeOf(step.kind) : Shape::Geometry) {
    case Shape::Insert:
        if (!TakeOut(doc, *detail))
            return false;
        break;
    case Shape::Remove:
        if (!PutBack(doc, *detail, touched))
            return false;
        break;
    case Shape::Geometry:
        ReplayGeometry(step, true, touched);
        break;
    case Shape::Attributes:
        for (std::size_t i = 0; i < detail->figures.size(); ++i)
            RestoreAttributes(*detail->figures[i], detail->before[i]);
        if (touched)
            *touched = detail->figures;
        break;
    case Shape::Register:
        if (doc.m_registered.empty())
            return false;
        detail->building = std::move(doc.m_registered.back());
        doc.m_registered.pop_back();
        break;
    }
    --m_index;
    m_mergeOpen = false;
    Changed(doc);
    return true;
}

bool EditHistory::Redo(CKuoberuDoc& doc, FigureSet* touched)
{
    if (!CanRedo())
        return false;
    Step& step = m_steps[m_index];
    Detail* detail = step.detail.get();
    if (touched)
        touched->clear();
    switch (step.detail ? ShapeOf(step.kind) : Shape::Geometry) {
    case Shape::Insert:
        if (!PutBack(doc, *detail, touched))
            return false;
        break;
    case Shape::Remove:
        if (!TakeOut(doc, *detail))
            return false;
        break;
    case Shape::Geometry:
        ReplayGeometry(step, false, touched);
        break;
    case Shape::Attributes:
        for (std::size_t i = 0; i < detail->figures.size(); ++i)
            RestoreAttributes(*detail->figures[i], detail->after[detail->after.size() == 1 ? 0 : i]);
        if (touched)
            *touched = detail->figures;
        break;
    case Shape::Register:
        if (!detail->building)
            return false;
        doc.m_registered.push_back(std::move(detail->building));
        break;
    }
    ++m_index;
    m_mergeOpen = false;
    Changed(doc);
    return true;
}

} // namespace quorvel
