#pragma once

#include <vector>

#include "core/model/figure_geometry.h"

namespace quorvel {
class NSobject;
}

namespace quorvel::gui {

// One handle drag or one move, from its start to its end. It either finishes or cancels, never
// both: Cancel puts every figure back exactly as it was at the start; Finish notes where they ended.
// Figures, before and after together are what an undo step of the interaction holds.
//
// ASSUMPTION: the figures outlive the edit; a tool that deletes one mid-interaction drops the edit.
class GeometryEdit {
public:
    using Change = GeometryChange;

    // Notes every figure's geometry as it is now.
    explicit GeometryEdit(const std::vector<NSobject*>& figures);

    void Cancel();
    // True when any figure ended elsewhere than it started: the interaction is one edit.
    bool Finish();

    const std::vector<Change>& Changes() const { return m_changes; }

private:
    std::vector<Change> m_changes;
};

} // namespace quorvel::gui
