#pragma once

#include <vector>

#include "core/document/edit_history.h"
#include "core/model/figure_geometry.h"

namespace quorvel {
class NSobject;
}

namespace quorvel::gui {

// One handle drag, one move or one nudge, from its start to its end: the one place where such an
// interaction becomes an edit. It either finishes or cancels, never both: Cancel puts every figure
// back exactly as it was at the start; Finish records where they ended as one undo step.
//
// ASSUMPTION: the figures outlive the edit; a tool that deletes one mid-interaction drops the edit.
class GeometryEdit {
public:
    using Change = GeometryChange;

    // Notes every figure's geometry as it is now.
    explicit GeometryEdit(const std::vector<NSobject*>& figures);

    void Cancel();
    // Notes where every figure ended and, when any ended elsewhere than it started, records the
    // interaction in `history` as one step of `kind` (`mergeable` as EditHistory::RecordGeometry
    // has it). True when it recorded.
    bool Finish(EditHistory& history, EditKind kind, bool mergeable = false);

private:
    std::vector<Change> m_changes;
};

} // namespace quorvel::gui
