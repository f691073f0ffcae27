#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/model/background_image.h"
#include "core/model/figure_geometry.h"
#include "core/model/figure_list.h"
#include "core/model/placed_photograph.h"

namespace quorvel {

class CKuoberuDoc;
class NSResultRecode;

// What an undo step did, for its name on the screen.
enum class EditKind : uint8_t {
    CreateRect,
    CreateRow,
    HandleDrag,
    Move,
    Delete,
    Brightness,
    Tilt,
    Recess,
    Concave,
    Convex,
    Curvature,
    Register,
    Paste,
    Cut,
    Nudge,
    RecomputeAll,
    OpenImage,
    CameraSettings,
};

using FigureSet = std::vector<NSobject*>;

// The document's undo history: one step per finished edit, each holding what it changed and never a
// copy of the document. The edits that add or remove something are carried out here, so that the
// history and the document cannot disagree; geometry edits are made interactively by the tools and
// recorded when they finish. The recording functions are the one way an edit reaches the undo
// commands, the modified mark and the autosave: each records its step and then tells the listeners.
//
// Steps are compact records rather than one heap object each: a move keeps a reference to its set
// of figures (shared with the step before it when that one moved the same set) and its offset, so
// long runs of moves of large selections cost a few dozen bytes a step. Figures that leave the
// document (deleted, or created and then undone) are owned by their step, so every pointer a step
// holds stays valid for as long as the step exists.
//
// The clean state is the step index of the last save; the document is modified whenever the
// history is not at it. Undoing back to it clears the mark, leaving it sets the mark.
class EditHistory {
public:
    // Told after every change of the steps, the index or the clean state, once per change, with
    // whether the document is now the saved one. The shape of QUndoStack::cleanChanged, but told
    // of every change and not only of a flip, because the autosave counts each edit and the undo
    // commands name each step.
    using CleanListener = std::function<void(bool clean)>;
    using ListenerId = std::size_t;

    // The history of `doc`, which holds it.
    explicit EditHistory(CKuoberuDoc& doc);
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;
    ~EditHistory();

    // Appends the figures to the document (in this order) as one step.
    void AddFigures(EditKind kind, FigureList figures);
    // Removes the figures that are in the document as one step; the others are ignored. The count
    // removed; nothing is recorded when it is 0.
    std::size_t RemoveFigures(EditKind kind, std::span<NSobject* const> figures);
    // Calls `set` on each figure and records what changed as one step, even when nothing did (the
    // command was given; the document is marked modified all the same).
    void ChangeAttributes(EditKind kind, std::span<NSobject* const> figures, const std::function<void(NSobject&)>& set);
    // Records a geometry edit already made (a handle drag, a move, a nudge). A change that is a plain
    // shift of every figure by one offset is kept as that offset. With `mergeable`, it joins the step
    // before when that one is of the same kind, was itself mergeable, moved the same figures in the
    // same direction, and nothing else happened in between; it never joins the saved step.
    void RecordGeometry(EditKind kind, std::span<const GeometryChange> changes, bool mergeable = false);
    // Places a photograph (none takes it away) with its pixels as one step: undo puts back the one
    // placed before, pixels and all.
    void PlacePhotograph(
        EditKind kind, std::optional<PlacedPhotograph> placed, std::shared_ptr<const BackgroundImage> pixels);
    // Gives the placed photograph `camera` as one step; false, nothing recorded, when no photograph
    // is placed or its camera is that one already.
    bool ChangeCamera(const PhotographCamera& camera);
    // An edit made past the history (a figure or building added directly): the saved state can no
    // longer be reached by undoing.
    void NoteUnrecordedEdit();
    // The next mergeable record starts a step of its own.
    void BreakMerge() { m_mergeOpen = false; }

    bool CanUndo() const { return m_index > 0; }
    bool CanRedo() const { return m_index < m_steps.size(); }
    std::optional<EditKind> UndoKind() const;
    std::optional<EditKind> RedoKind() const;
    // Takes back the last step done, or does again the last step undone. `touched`, when given,
    // receives the step's figures that are in the document afterwards. False, changing nothing, when
    // there is no such step or the document no longer matches it (an edit made past the history).
    bool Undo(FigureSet* touched = nullptr);
    bool Redo(FigureSet* touched = nullptr);

    // True while an undone registration's step keeps `building`, to be put back by redo.
    bool HoldsBuilding(const NSResultRecode* building) const;

    std::size_t StepCount() const { return m_steps.size(); }
    bool IsClean() const { return m_clean && *m_clean == m_index; }
    // The document as it is now is the saved one.
    void MarkClean();
    // Drops every step. A clean document stays clean; a modified one can no longer reach its saved
    // state.
    void Clear();
    // Drops every step and takes the document as it is now for the saved one (a new or opened
    // document): one notice.
    void Restart();

    // Listeners are told in the order they were added. They must not add or remove listeners while
    // being told.
    ListenerId AddCleanListener(CleanListener listener);
    void RemoveCleanListener(ListenerId id);

    class Detail;

private:
    struct Step {
        std::shared_ptr<const FigureSet> figures; // a shift's figures
        std::unique_ptr<Detail> detail; // everything else; null for a shift
        int32_t dx = 0;
        int32_t dy = 0;
        EditKind kind = EditKind::Move;
        bool mergeable = false;
    };
    // Long runs of moves cost little because a step is this small: the detail, whatever its kind,
    // lives behind its pointer.
    static_assert(sizeof(Step) <= sizeof(std::shared_ptr<const FigureSet>) + sizeof(std::unique_ptr<Detail>) +
            2 * sizeof(int32_t) + alignof(std::unique_ptr<Detail>));

    // The document's Register is the one way to register; it records its step here.
    friend class CKuoberuDoc;
    // Registers the figures under the name as one step; false (nothing recorded) when the document
    // has no figures to register.
    bool Register(const std::string& nameCp932);
    // Re-evaluates every registered building from its figure copies in this run as one step.
    // `kept`, when given, receives the positions of the buildings kept as stored. False (nothing
    // recorded) when no building could be re-evaluated.
    bool RecomputeRegistered(std::vector<std::size_t>* kept);

    // Drops the steps above the index, then appends.
    void Push(Step step);
    bool TryMerge(const Step& step);
    std::shared_ptr<const FigureSet> ShareSet(FigureSet set) const;
    void Notify() const;
    // The figures a step brought into the document or took out of it.
    struct Placement;
    // The halves that undo and redo run one way or the other: a step's figures taken out of the
    // document (false when they no longer stand where the step left them), and put back where
    // they stood (false when they no longer fit there).
    bool TakeOut(Placement& placement);
    bool PutBack(Placement& placement, FigureSet* touched);
    enum class Direction : bool { Back, Forward };
    // Undo (back) and redo (forward) of one step; false, changing nothing, when the document no
    // longer matches the step. `touched`, when given, receives the step's figures in the document.
    bool Apply(Step& step, Direction direction, FigureSet* touched);

    CKuoberuDoc& m_doc;
    std::deque<Step> m_steps;
    std::size_t m_index = 0;
    std::optional<std::size_t> m_clean = 0;
    bool m_mergeOpen = false;
    std::vector<std::pair<ListenerId, CleanListener>> m_listeners;
    ListenerId m_nextListener = 0;
};

} // namespace quorvel
