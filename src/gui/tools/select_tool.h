#pragma once

#include <cstdint>

#include "gui/tools/tool.h"

namespace quorvel {
class NSobject;
}

namespace quorvel::gui {

class ToolEnvironment;

// The default tool. A click on a figure adds the smallest figure under the point to the selection;
// a click on a handle of a selected figure grabs it, mouse moves reshape the figure and a second
// click lets go ("ESC" instead puts the handle back where it was grabbed). It never finishes.
class CSelectTool : public CTool {
public:
    explicit CSelectTool(ToolEnvironment& env) : m_env(env) {}

    int OnEvent(const std::string& event) override;
    int OnMouseMove(const Point& point) override;
    int OnLButtonDown(const Point& point) override;

    // Selects the smallest figure (one element's area for a group) under the point; the earliest
    // in document order wins a tie. False when no figure is there.
    bool PickAt(const Point& point);

    bool IsHandleGrabbed() const { return m_nState == kGrabbed; }

private:
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kGrabbed = 2;

    // The selected figure whose handle lies under the point, first in selection order; it records
    // the grabbed handle. Its index in the selection, or -1.
    int32_t FindGrip(const Point& point);
    // The grabbed figure; null (and back to idle) when the grip no longer names one.
    NSobject* GrippedFigure();
    void SelectAll();
    void DeleteSelection();

    ToolEnvironment& m_env;
    int32_t m_nState = kIdle;
    Point m_ptLast; // where the handle was grabbed
    int32_t m_nGrip = -1; // index into g_selection of the figure whose handle is grabbed
};

} // namespace quorvel::gui
