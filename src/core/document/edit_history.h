#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/figure_geometry.h"
#include "core/model/figure_list.h"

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
};

using FigureSet = std::vector<NSobject*>;

// The document's undo history: one step per finished edit, each holding what it changed and never a
// copy of the document. The edits that add or remove something are carried out here, so that the
// history and the document cannot disagree; geometry edits are made interactively by the tools and
// recorded when they finish.
//
// Steps are compact records rather than one heap object each: a move keeps a reference to its set
// of figures (shared with the step before it when that one moved the same set) and its offset, so
// long runs of moves of large selections cost a few dozen bytes a step. Figures that leave the
// document (deleted, or created and then undone) are owned by their step, so every pointer a step
// holds stays valid for as long as the step exists.
//
// The clean state is the step index of the last save. The document's modified mark follows it:
// undoing back to it clears the mark, leaving it sets the mark.
class EditHistory {
public:
    EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;
    ~EditHistory();

    // Appends the figures to the document (in this order) as one step.
    void AddFigures(CKuoberuDoc& doc, EditKind kind, FigureList figures);
    // Removes the figures that are in the document as one step; the others are ignored. The count
    // removed; nothing is recorded when it is 0.
    std::size_t RemoveFigures(CKuoberuDoc& doc, EditKind kind, std::span<NSobject* const> figures);
    // Registers the figures under the name as one step; false (nothing recorded) when the document
    // has no figures to register.
    bool Register(CKuoberuDoc& doc, const std::string& nameCp932);
    // Calls `set` on each figure and records what changed as one step, even when nothing did (the
    // command was given; the document is marked modified all the same).
    void ChangeAttributes(
        CKuoberuDoc& doc, EditKind kind, std::span<NSobject* const> figures, const std::function<void(NSobject&)>& set);
    // Records a geometry edit already made (a handle drag, a move, a nudge). A change that is a plain
    // shift of every figure by one offset is kept as that offset. With `mergeable`, it joins the step
    // before when that one is of the same kind, was itself mergeable, moved the same figures in the
    // same direction, and nothing else happened in between; it never joins the saved step.
    void RecordGeometry(
        CKuoberuDoc& doc, EditKind kind, std::span<const GeometryChange> changes, bool mergeable = false);
    // The next mergeable record starts a step of its own.
    void BreakMerge() { m_mergeOpen = false; }

    bool CanUndo() const { return m_index > 0; }
    bool CanRedo() const { return m_index < m_steps.size(); }
    std::optional<EditKind> UndoKind() const;
    std::optional<EditKind> RedoKind() const;
    // Takes back the last step done, or does again the last step undone. `touched`, when given,
    // receives the step's figures that are in the document afterwards. False, changing nothing, when
    // there is no such step or the document no longer matches it (an edit made past the history).
    bool Undo(CKuoberuDoc& doc, FigureSet* touched = nullptr);
    bool Redo(CKuoberuDoc& doc, FigureSet* touched = nullptr);

    // True while an undone registration's step keeps `building`, to be put back by redo.
    bool HoldsBuilding(const NSResultRecode* building) const;

    std::size_t StepCount() const { return m_steps.size(); }
    bool IsClean() const { return m_clean && *m_clean == m_index; }
    // The document as it is now is the saved one.
    void MarkClean();
    // The saved state can no longer be reached (an edit that was not recorded).
    void ForgetClean();
    // Drops every step (a new or opened document); the empty history is clean.
    void Clear();

    // Called after every change of the steps, the index or the clean state.
    void SetChangeObserver(std::function<void()> observer) { m_observer = std::move(observer); }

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

    // Drops the steps above the index, then appends.
    void Push(CKuoberuDoc& doc, Step step);
    bool TryMerge(const Step& step);
    std::shared_ptr<const FigureSet> ShareSet(FigureSet set) const;
    void Changed(CKuoberuDoc& doc);
    void Notify() const;
    // The figures a step brought into the document or took out of it.
    struct Placement;
    // The halves that undo and redo run one way or the other: a step's figures taken out of the
    // document (false when they no longer stand where the step left them), and put back where
    // they stood (false when they no longer fit there).
    static bool TakeOut(CKuoberuDoc& doc, Placement& placement);
    static bool PutBack(CKuoberuDoc& doc, Placement& placement, FigureSet* touched);
    enum class Direction : bool { Back, Forward };
    // Undo (back) and redo (forward) of one step; false, changing nothing, when the document no
    // longer matches the step. `touched`, when given, receives the step's figures in the document.
    static bool Apply(CKuoberuDoc& doc, Step& step, Direction direction, FigureSet* touched);

    std::deque<Step> m_steps;
    std::size_t m_index = 0;
    std::optional<std::size_t> m_clean = 0;
    bool m_mergeOpen = false;
    std::function<void()> m_observer;
};

} // namespace quorvel
