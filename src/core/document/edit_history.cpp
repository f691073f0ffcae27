/*
 * Keeps the document's edits as a list of steps that can be undone and redone. Steps before
 * m_index are in effect; those from it on wait for redo. Most edit methods change the document
 * themselves and then Push a record, while RecordGeometry records a change already made. Undo and
 * Redo replay a step through Apply and move the index only if that succeeds. Steps refer to
 * figures by address, so figures taken out of the document are held here, not destroyed. m_clean
 * is the index at which the document counts as saved.
 */
#include "core/document/edit_history.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <variant>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/reevaluation.h"
#include "core/model/figure_attributes.h"
#include "core/model/int_arith.h"

namespace quorvel {

namespace {

// Gives -1, 0 or 1, so TryMerge can compare directions without regard to distance: for -5 it is 0
// - 1.
int Sign(int32_t value)
{
    return (value > 0) - (value < 0);
}

// Joins several lambdas into one callable, from which std::visit picks the arm by the record's
// type. A record type without an arm does not compile.
template <typename... Arms> struct Overloaded : Arms... {
    using Arms::operator()...;
};
// Clang 14 does not deduce an aggregate's arguments by itself.
template <typename... Arms> Overloaded(Arms...) -> Overloaded<Arms...>;

} // namespace

// Figures in document order and where they stand in the document while they are in it. While they are
// out of it, `held` owns them.
struct EditHistory::Placement {
    // Ascending, and counted in the list with these figures in it. TakeAt, PutAt and FitsBack all
    // depend on that order.
    std::vector<std::size_t> indices;
    // Parallel to `indices`. The addresses stay valid while ownership moves between the document
    // and `held`.
    FigureSet figures;
    FigureList held;
};

// The record of a step that is not a plain shift; which record it holds says how it is undone.
class EditHistory::Detail {
public:
    // Figures the step brought into the document.
    struct Added : Placement {};
    // Figures the step took out of the document.
    struct Removed : Placement {};
    // Geometry edits that are not one shift.
    struct Reshaped {
        // Both the start and the end are stored for each figure, so replaying sets a state instead
        // of computing one.
        std::vector<GeometryChange> changes;
    };
    struct Restyled {
        FigureSet figures;
        // One entry for each figure, in the order of `figures`.
        std::vector<FigureAttributes> before;
        // One entry when every figure ended alike.
        std::vector<FigureAttributes> after;
    };
    // Needs no position: registering appends, and steps are undone in reverse order, so the
    // building to take back is the last one.
    struct Registration {
        // The building while the step is undone.
        std::unique_ptr<NSResultRecode> building;
    };

    // Buildings whose values were exchanged with the records beside them: undo and redo exchange
    // them again, so either way the values come back bit for bit.
    struct Reevaluated {
        // The three lists run parallel: buildings[i] is expected at positions[i], and values[i] is
        // what it does not hold now.
        std::vector<std::size_t> positions;
        std::vector<NSResultRecode*> buildings;
        std::vector<std::unique_ptr<NSResultRecode>> values;
    };

    // The placed photograph and pixels the document does not hold now: undo and redo exchange them
    // with the document's.
    struct Rephotographed {
        // Empty when the other side of the step had no photograph placed.
        std::optional<PlacedPhotograph> placed;
        std::shared_ptr<const BackgroundImage> pixels;
    };

    // The camera of the placed photograph the document does not hold now. Only the camera: the
    // photograph's pixels may arrive after the step (a document opened with its photograph still
    // decoding), and undo must not take them away.
    struct Recameraed {
        PhotographCamera camera;
    };

    explicit Detail(auto record) : shape(std::move(record)) {}

    // Added and Removed carry the same data but are separate types, since the type alone decides
    // whether undo takes the figures out or puts them back.
    std::variant<Added, Removed, Reshaped, Restyled, Registration, Reevaluated, Rephotographed, Recameraed> shape;
};

namespace {

using Added = EditHistory::Detail::Added;
using Removed = EditHistory::Detail::Removed;
using Reshaped = EditHistory::Detail::Reshaped;
using Restyled = EditHistory::Detail::Restyled;
using Registration = EditHistory::Detail::Registration;
using Reevaluated = EditHistory::Detail::Reevaluated;
using Rephotographed = EditHistory::Detail::Rephotographed;
using Recameraed = EditHistory::Detail::Recameraed;

} // namespace

EditHistory::EditHistory(CKuoberuDoc& doc) : m_doc(doc)
{}
EditHistory::~EditHistory() = default;

std::optional<EditKind> EditHistory::UndoKind() const
{
    if (!CanUndo())
        return std::nullopt;
    // With m_index at 2, step 1 is the next to undo and step 2 the next to redo.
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
    // A registration in effect has a null building here, its building being in the document, so a
    // null argument has to be ruled out first or it would match.
    return building != nullptr && std::any_of(m_steps.begin(), m_steps.end(), [building](const Step& step) {
        const auto* registration = step.detail ? std::get_if<Registration>(&step.detail->shape) : nullptr;
        return registration && registration->building.get() == building;
    });
}

void EditHistory::MarkClean()
{
    m_clean = m_index;
    // Closes merging, so the next small move gets a step of its own and undo can come back to the
    // saved state.
    m_mergeOpen = false;
    Notify();
}

void EditHistory::NoteUnrecordedEdit()
{
    // No step can lead back across a change the history does not know, so no index counts as saved
    // any longer.
    m_clean.reset();
    Notify();
}

void EditHistory::Clear()
{
    // Asked before the steps go, since the answer depends on the index. A saved document stays
    // saved without its history and an unsaved one stays unsaved.
    const bool clean = IsClean();
    m_steps.clear();
    m_index = 0;
    m_clean.reset();
    if (clean)
        m_clean = 0;
    m_mergeOpen = false;
    Notify();
}

// Unlike Clear, this declares the document saved whatever it was before.
void EditHistory::Restart()
{
    m_steps.clear();
    m_index = 0;
    m_clean = 0;
    m_mergeOpen = false;
    Notify();
}

EditHistory::ListenerId EditHistory::AddCleanListener(CleanListener listener)
{
    // Ids only count up, so an id kept after its removal does not hit a listener added later.
    const ListenerId id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void EditHistory::RemoveCleanListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void EditHistory::Notify() const
{
    // Listeners are called with the current state even if it has not changed. They must not add or
    // remove listeners meanwhile, because the loop runs over the live list.
    const bool clean = IsClean();
    for (const auto& [id, listener] : m_listeners)
        listener(clean);
}

std::shared_ptr<const FigureSet> EditHistory::ShareSet(FigureSet set) const
{
    // Repeated moves of the same selection then keep one list between them instead of a copy in
    // each step. A step with a detail has no figures here and is passed over.
    if (m_index > 0) {
        const Step& below = m_steps[m_index - 1];
        if (below.figures && *below.figures == set)
            return below.figures;
    }
    return std::make_shared<const FigureSet>(std::move(set));
}

bool EditHistory::TryMerge(const Step& step)
{
    // Merging needs the last step to be in effect with nothing left to redo. It is also refused in
    // the saved state, because growing that step would leave no index for what was saved.
    if (!step.mergeable || !m_mergeOpen || m_index == 0 || m_index != m_steps.size() || IsClean())
        return false;
    Step& top = m_steps[m_index - 1];
    if (!top.mergeable || top.kind != step.kind || top.detail || step.detail || !top.figures || !step.figures)
        return false;
    // Sets shared by ShareSet are recognised by address, which spares comparing them figure by
    // figure.
    if (top.figures != step.figures && *top.figures != *step.figures)
        return false;
    // Shifts of (5, 0) and (3, 0) become one of (8, 0). After (5, 0), a shift of (-2, 0) turns
    // back and one of (3, 1) adds a direction, so each stays a step of its own.
    if (Sign(top.dx) != Sign(step.dx) || Sign(top.dy) != Sign(step.dy))
        return false;
    top.dx = WrapAdd(top.dx, step.dx);
    top.dy = WrapAdd(top.dy, step.dy);
    return true;
}

// Expects the document to have been changed already; it only keeps the record.
void EditHistory::Push(Step step)
{
    const bool mergeable = step.mergeable;
    if (!TryMerge(step)) {
        // The steps undone so far can no longer be redone; nor can the saved state among them be
        // reached again.
        if (m_clean && *m_clean > m_index)
            m_clean.reset();
        // With five steps and m_index at 3, steps 3 and 4 go and the new one becomes step 3.
        // Figures held by the dropped steps are destroyed with them.
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_index), m_steps.end());
        m_steps.push_back(std::move(step));
        ++m_index;
    }
    // Taken from the newest step whether or not it was merged, so any step that is not mergeable
    // ends a run of merges.
    m_mergeOpen = mergeable;
    Notify();
}

void EditHistory::AddFigures(EditKind kind, FigureList figures)
{
    // Null entries are dropped first; if nothing is left, no step is made and the steps waiting
    // for redo survive.
    std::erase(figures, nullptr);
    if (figures.empty())
        return;
    Added added;
    added.indices.reserve(figures.size());
    added.figures.reserve(figures.size());
    m_doc.m_figures.reserve(m_doc.m_figures.size() + figures.size());
    for (auto& figure : figures) {
        // Taken before the append, so it is the figure's own index: two figures added to a
        // document of four get 4 and 5.
        added.indices.push_back(m_doc.m_figures.size());
        added.figures.push_back(figure.get());
        m_doc.m_figures.push_back(std::move(figure));
    }
    Push(Step{nullptr, std::make_unique<Detail>(std::move(added)), 0, 0, kind, false});
}

namespace {

// Takes the figures at the ascending indices out of the list in one pass, in index order.
FigureList TakeAt(FigureList& list, const std::vector<std::size_t>& indices)
{
    FigureList taken;
    taken.reserve(indices.size());
    // `next` walks the indices while `write` trails `read` to close the gaps. From A B C D with
    // indices 1 and 3, B and D are taken and A C remains.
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
    // The size of `merged` is the index being filled. With A C in the list and B D for indices 1
    // and 3, the result is A B C D. The caller must have checked FitsBack, or `read` would run
    // past the list.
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
        // The bound is tested before the access, as the list may have become shorter since the
        // step was made.
        if (indices[i] >= list.size() || list[indices[i]].get() != figures[i])
            return false;
    }
    return true;
}

// The indices ascend, so testing the last one is enough: two figures going back into a list of two
// need a last index below 4.
bool FitsBack(const FigureList& list, const std::vector<std::size_t>& indices)
{
    return indices.empty() || indices.back() < list.size() + indices.size();
}

} // namespace

std::size_t EditHistory::RemoveFigures(EditKind kind, std::span<NSobject* const> figures)
{
    // The set drops repeated pointers, and the loop below looks only at the document's own
    // figures, so strangers and nulls are ignored. The record ends up in document order, whatever
    // the order of the selection.
    const std::unordered_set<const NSobject*> doomed(figures.begin(), figures.end());
    Removed removed;
    for (std::size_t i = 0; i < m_doc.m_figures.size(); ++i) {
        if (doomed.contains(m_doc.m_figures[i].get())) {
            removed.indices.push_back(i);
            removed.figures.push_back(m_doc.m_figures[i].get());
        }
    }
    if (removed.indices.empty())
        return 0;
    // Told while the figures are still in the list; TakeAt moves them out afterwards.
    for (NSobject* figure : removed.figures)
        m_doc.NotifyLeaving(*figure);
    removed.held = TakeAt(m_doc.m_figures, removed.indices);
    const std::size_t count = removed.held.size();
    Push(Step{nullptr, std::make_unique<Detail>(std::move(removed)), 0, 0, kind, false});
    return count;
}

bool EditHistory::Register(const std::string& nameCp932)
{
    auto building = std::make_unique<NSResultRecode>();
    // Evaluated on a building not yet in the document, so a failure leaves both document and
    // history unchanged.
    if (!building->Evaluate(m_doc.m_figures, nameCp932))
        return false;
    // Traced over the photograph placed now: the building keeps where it lay.
    building->SetPlacedPhotograph(m_doc.m_placed);
    m_doc.m_registered.push_back(std::move(building));
    // The record starts empty because the document owns the building; undo moves it in here.
    Push(Step{nullptr, std::make_unique<Detail>(Registration{}), 0, 0, EditKind::Register, false});
    return true;
}

bool EditHistory::RecomputeRegistered(std::vector<std::size_t>* kept)
{
    Reevaluation reevaluation = ReevaluateInOneRun(m_doc.m_registered);
    // Filled in before the success is known, so the caller learns of the kept buildings even when
    // false is returned.
    if (kept)
        *kept = reevaluation.kept;
    Reevaluated reevaluated;
    for (std::size_t i = 0; i < reevaluation.values.size(); ++i) {
        // A null entry means this building got no new values; it keeps its own and is left out of
        // the step.
        if (!reevaluation.values[i])
            continue;
        NSResultRecode& building = *m_doc.m_registered[i];
        // The values are exchanged inside the building, which keeps its address. What came from
        // the evaluation now holds the old values, and those become the undo record.
        building.SwapValues(*reevaluation.values[i]);
        reevaluated.positions.push_back(i);
        reevaluated.buildings.push_back(&building);
        reevaluated.values.push_back(std::move(reevaluation.values[i]));
    }
    if (reevaluated.buildings.empty())
        return false;
    Push(Step{nullptr, std::make_unique<Detail>(std::move(reevaluated)), 0, 0, EditKind::RecomputeAll, false});
    return true;
}

void EditHistory::PlacePhotograph(
    EditKind kind, std::optional<PlacedPhotograph> placed, std::shared_ptr<const BackgroundImage> pixels)
{
    // The present photograph and pixels are moved into the record before the new ones replace
    // them.
    Rephotographed before{std::move(m_doc.m_placed), std::move(m_doc.m_background)};
    m_doc.RestorePlacedPhotograph(std::move(placed), std::move(pixels));
    Push(Step{nullptr, std::make_unique<Detail>(std::move(before)), 0, 0, kind, false});
}

bool EditHistory::ChangeCamera(const PhotographCamera& camera)
{
    // An equal camera makes no step, which matters because a step would discard everything waiting
    // for redo.
    if (!m_doc.m_placed || m_doc.m_placed->camera == camera)
        return false;
    Recameraed before{std::exchange(m_doc.m_placed->camera, camera)};
    Push(Step{nullptr, std::make_unique<Detail>(std::move(before)), 0, 0, EditKind::CameraSettings, false});
    return true;
}

void EditHistory::ChangeAttributes(
    EditKind kind, std::span<NSobject* const> figures, const std::function<void(NSobject&)>& set)
{
    Restyled restyled;
    restyled.figures.assign(figures.begin(), figures.end());
    restyled.before.reserve(figures.size());
    // All figures are captured before the first is changed, so a figure listed twice has its
    // original attributes in both entries.
    for (NSobject* figure : figures)
        restyled.before.push_back(CaptureAttributes(*figure));
    for (NSobject* figure : figures)
        set(*figure);
    bool alike = true;
    restyled.after.reserve(figures.size());
    for (NSobject* figure : figures) {
        restyled.after.push_back(CaptureAttributes(*figure));
        alike = alike && restyled.after.back() == restyled.after.front();
    }
    // A style given to 200 figures is then stored once rather than 200 times; Apply recognises
    // this by the single entry.
    if (alike && !restyled.after.empty()) {
        restyled.after.resize(1);
        restyled.after.shrink_to_fit();
    }
    Push(Step{nullptr, std::make_unique<Detail>(std::move(restyled)), 0, 0, kind, false});
}

void EditHistory::RecordGeometry(EditKind kind, std::span<const GeometryChange> changes, bool mergeable)
{
    if (changes.empty())
        return;
    // The shift is guessed from the first figure and then tested on all of them. A left edge going
    // from 10 to 15 and a top from 20 to 18 give (5, -2). If any figure differs from its old
    // geometry shifted by that, as after a resize, the full record below is used.
    const int32_t dx = WrapSub(changes.front().after.bounds.left, changes.front().before.bounds.left);
    const int32_t dy = WrapSub(changes.front().after.bounds.top, changes.front().before.bounds.top);
    const bool shift = std::all_of(changes.begin(), changes.end(),
        [&](const GeometryChange& change) { return change.after == Shifted(change.before, dx, dy); });
    if (shift) {
        FigureSet set;
        set.reserve(changes.size());
        for (const GeometryChange& change : changes)
            set.push_back(change.figure);
        // Only this form can merge with the step before; a reshaped step is pushed as not
        // mergeable.
        Push(Step{ShareSet(std::move(set)), nullptr, dx, dy, kind, mergeable});
        return;
    }
    Reshaped reshaped{{changes.begin(), changes.end()}};
    Push(Step{nullptr, std::make_unique<Detail>(std::move(reshaped)), 0, 0, kind, false});
}

bool EditHistory::TakeOut(Placement& placement)
{
    // Checked before anything moves, so a refusal leaves the document alone.
    if (!StandAt(m_doc.m_figures, placement.indices, placement.figures))
        return false;
    for (NSobject* figure : placement.figures)
        m_doc.NotifyLeaving(*figure);
    placement.held = TakeAt(m_doc.m_figures, placement.indices);
    return true;
}

bool EditHistory::PutBack(Placement& placement, FigureSet* touched)
{
    if (!FitsBack(m_doc.m_figures, placement.indices))
        return false;
    // Empties `held`, as the document owns the figures again. The indices and addresses stay for
    // the next TakeOut.
    PutAt(m_doc.m_figures, placement.indices, placement.held);
    if (touched)
        *touched = placement.figures;
    return true;
}

namespace {

// A geometry step replayed: back to where it started, or on to where it ended.
void ReplayGeometry(const Reshaped& reshaped, bool back, FigureSet* touched)
{
    for (const GeometryChange& change : reshaped.changes) {
        RestoreGeometry(*change.figure, back ? change.before : change.after);
        if (touched)
            touched->push_back(change.figure);
    }
}

void ReplayShift(const FigureSet& figures, int32_t dx, int32_t dy, bool back, FigureSet* touched)
{
    // A plain -dx would overflow for the lowest int32_t, so the sign is turned with WrapSub.
    const int32_t x = back ? WrapSub(0, dx) : dx;
    const int32_t y = back ? WrapSub(0, dy) : dy;
    for (NSobject* figure : figures)
        ShiftGeometry(*figure, x, y);
    if (touched)
        *touched = figures;
}

} // namespace

// Replays one step in either direction. False means the document no longer matches the record;
// each arm finds that out before it changes anything. `touched` is optional and receives the
// figures now in the document that the replay affected, so it stays empty when figures are taken
// out.
bool EditHistory::Apply(Step& step, Direction direction, FigureSet* touched)
{
    const bool back = direction == Direction::Back;
    if (touched)
        touched->clear();
    // A step without a detail is a plain shift, and its `figures` must be set.
    if (!step.detail) {
        ReplayShift(*step.figures, step.dx, step.dy, back, touched);
        return true;
    }
    const auto replay = Overloaded{
        [&](Added& added) { return back ? TakeOut(added) : PutBack(added, touched); },
        [&](Removed& removed) { return back ? PutBack(removed, touched) : TakeOut(removed); },
        [&](Reshaped& reshaped) {
            ReplayGeometry(reshaped, back, touched);
            return true;
        },
        [&](Restyled& restyled) {
            // A single entry serves all figures. With just one figure the test holds too, and
            // index 0 is right either way.
            const bool alike = restyled.after.size() == 1;
            for (std::size_t i = 0; i < restyled.figures.size(); ++i)
                RestoreAttributes(*restyled.figures[i], back ? restyled.before[i] : restyled.after[alike ? 0 : i]);
            if (touched)
                *touched = restyled.figures;
            return true;
        },
        [&](Registration& registration) {
            if (back) {
                if (m_doc.m_registered.empty())
                    return false;
                registration.building = std::move(m_doc.m_registered.back());
                m_doc.m_registered.pop_back();
            } else {
                // The building is here only after an undo, so without it there is nothing to put
                // back.
                if (!registration.building)
                    return false;
                m_doc.m_registered.push_back(std::move(registration.building));
            }
            return true;
        },
        [&](Reevaluated& reevaluated) {
            // The buildings must still stand where they stood (an edit past the history may have
            // replaced them); only their addresses are compared.
            const auto& registered = m_doc.m_registered;
            // All buildings are checked before the first exchange, or a mismatch halfway would
            // leave some with new values and some with old.
            for (std::size_t i = 0; i < reevaluated.positions.size(); ++i) {
                const std::size_t at = reevaluated.positions[i];
                if (at >= registered.size() || registered[at].get() != reevaluated.buildings[i])
                    return false;
            }
            for (std::size_t i = 0; i < reevaluated.buildings.size(); ++i)
                reevaluated.buildings[i]->SwapValues(*reevaluated.values[i]);
            return true;
        },
        [&](Rephotographed& rephotographed) {
            // An exchange is its own reverse, so the direction does not matter: after undo the
            // record holds what redo needs.
            std::swap(rephotographed.placed, m_doc.m_placed);
            std::swap(rephotographed.pixels, m_doc.m_background);
            return true;
        },
        [&](Recameraed& recameraed) {
            if (!m_doc.m_placed)
                return false;
            std::swap(recameraed.camera, m_doc.m_placed->camera);
            return true;
        },
    };
    return std::visit(replay, step.detail->shape);
}

bool EditHistory::Undo(FigureSet* touched)
{
    // The step is replayed before the index moves. With m_index at 3, step 2 is undone and the
    // index becomes 2; if Apply refuses, it stays 3.
    if (!CanUndo() || !Apply(m_steps[m_index - 1], Direction::Back, touched))
        return false;
    --m_index;
    m_mergeOpen = false;
    Notify();
    return true;
}

bool EditHistory::Redo(FigureSet* touched)
{
    // The index already names the step to redo, so nothing is subtracted here, unlike in Undo.
    if (!CanRedo() || !Apply(m_steps[m_index], Direction::Forward, touched))
        return false;
    ++m_index;
    // A move made after a redo starts a new step instead of growing the one just redone.
    m_mergeOpen = false;
    Notify();
    return true;
}

} // namespace quorvel
