#pragma once

#include <cstdint>
#include <optional>

#include "gui/tools/geometry_edit.h"
#include "gui/tools/tool.h"

namespace quorvel {
class NSobject;
}

namespace quorvel::gui {

class ToolEnvironment;

// The default tool. A click on a figure adds the smallest figure under the point to the selection;
// a click on a handle of a selected figure grabs it, mouse moves reshape the figure and a second
// click lets go, which is one edit when the figure changed. "ESC" instead puts the figure back
// exactly as it was when grabbed and records no edit; EndInteraction and "DEL" let go as the second
// click does (the delete is an edit of its own, after the reshape). While no handle is grabbed it
// nudges the selection. It never finishes.
class CSelectTool : public CTool {
public:
    explicit CSelectTool(ToolEnvironment& env) : m_env(env) {}

    int OnEvent(const std::string& event) override;
    int OnMouseMove(const Point& point) override;
    int OnLButtonDown(const Point& point) override;

    // Selects the smallest figure (one element's area for a group) under the point; the earliest
    // in document order wins a tie. False when no figure is there.
    bool PickAt(const Point& point);

    bool IsInteracting() const override { return m_nState == kGrabbed; }
    void EndInteraction() override
    {
        if (IsInteracting())
            LetGo();
    }
    std::optional<EditKind> PendingEdit() const override
    {
        return IsInteracting() ? std::optional(EditKind::HandleDrag) : std::nullopt;
    }
    bool Nudge(int32_t dx, int32_t dy) override;

private:
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kGrabbed = 2;

    // The selected figure whose handle lies under the point, first in selection order; it records
    // the grabbed handle. Its index in the selection, or -1.
    int32_t FindGrip(const Point& point);
    // The grabbed figure; null (and back to idle) when the grip no longer names one.
    NSobject* GrippedFigure();
    void LetGo();
    void CancelDrag();
    void SelectAll();
    void DeleteSelection();

    ToolEnvironment& m_env;
    int32_t m_nState = kIdle;
    int32_t m_nGrip = -1; // index into the selection of the figure whose handle is grabbed
    std::optional<GeometryEdit> m_drag; // the figure as it was when grabbed, while grabbed
};

} // namespace quorvel::gui
