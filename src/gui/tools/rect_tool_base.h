#pragma once

#include <cstdint>
#include <memory>

#include "core/model/ns_object.h"
#include "gui/tools/tool.h"

namespace quorvel::gui {

class ToolEnvironment;

// Two clicks make a figure: the first fixes one corner, mouse moves drag out a rubber band, the
// second click fixes the opposite corner, adds the new figure to the end of the document
// (unselected) as one edit and finishes. "ESC" drops the half-drawn rectangle and finishes;
// EndInteraction drops it too, since nothing was made yet, and waits for a new first corner. No
// minimum size: two clicks on one point make a figure of zero size.
class CRectToolBase : public CTool {
public:
    int OnEvent(const std::string& event) override;
    int OnMouseMove(const Point& point) override;
    int OnLButtonDown(const Point& point) override;

    bool IsInteracting() const override { return m_nState == kSecondCorner; }
    void EndInteraction() override;

protected:
    explicit CRectToolBase(ToolEnvironment& env) : m_env(env) {}

    // The new figure with the two clicked corners, in the order clicked.
    virtual std::unique_ptr<NSobject> MakeFigure(const Point& first, const Point& second) = 0;

    ToolEnvironment& m_env;

private:
    static constexpr int32_t kFirstCorner = 1;
    static constexpr int32_t kSecondCorner = 2;

    int32_t m_nState = kFirstCorner;
    Point m_ptFirst;
};

} // namespace quorvel::gui
