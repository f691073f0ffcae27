#pragma once

#include <cstdint>
#include <optional>

#include "gui/tools/geometry_edit.h"
#include "gui/tools/tool.h"

namespace quorvel::gui {

class ToolEnvironment;

// Moves the selected figures: a click starts the move, mouse moves carry the selection along, a
// second click leaves it there and finishes (one edit when anything moved). "ESC" puts everything
// back exactly where the move began, records no edit and finishes. EndInteraction leaves the
// figures where they are, as the second click does, and waits for a new first click. With nothing
// selected it finishes at the first click or mouse move.
class CMoveTool : public CTool {
public:
    explicit CMoveTool(ToolEnvironment& env) : m_env(env) {}

    int OnEvent(const std::string& event) override;
    int OnMouseMove(const Point& point) override;
    int OnLButtonDown(const Point& point) override;

    bool IsInteracting() const override { return m_nState == kMoving; }
    void EndInteraction() override;
    std::optional<EditKind> PendingEdit() const override
    {
        return IsInteracting() ? std::optional(EditKind::Move) : std::nullopt;
    }

private:
    // Records the move as one edit (none when nothing moved) and waits for a new first click.
    void Finish();

    static constexpr int32_t kWaiting = 1;
    static constexpr int32_t kMoving = 2;

    ToolEnvironment& m_env;
    int32_t m_nState = kWaiting;
    Point m_ptLast; // the last mouse point seen
    Point m_ptStart; // where the move began
    std::optional<GeometryEdit> m_move; // the selection as it was when the move began, while moving
};

} // namespace quorvel::gui
