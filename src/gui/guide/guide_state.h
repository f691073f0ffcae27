#pragma once

#include <cstdint>
#include <memory>

namespace quorvel::gui {

// The state of one run of the guide: the mode chosen at its start, which decides where "手順4-1"
// leads. Nothing else is remembered; the step on screen is the rest of the state.
class CGuideState {
public:
    static constexpr int32_t MODE_A = 1; // two different buildings are compared
    static constexpr int32_t MODE_B = 2; // one building before and after a design change
    static constexpr int32_t kNoMode = 0;

    virtual ~CGuideState() = default;

    int32_t m_nMode = kNoMode;
};

// What holds the current run's state, in the view; empty when no run is going on.
using GuideStateHolder = std::unique_ptr<CGuideState>;

// What every guide dialog holds of the run: the address of the view's holder, never the state
// itself, so that a dialog of an earlier run works on whatever state the view holds now.
class CGuideLink {
public:
    virtual ~CGuideLink() = default;

    void SetGuideLink(GuideStateHolder* holder) { m_ppGuideState = holder; }
    GuideStateHolder* GuideLink() const { return m_ppGuideState; }

protected:
    // The current state, or null when there is none (or no link).
    CGuideState* CurrentState() const { return m_ppGuideState != nullptr ? m_ppGuideState->get() : nullptr; }
    // Ends the run: deletes the state, if any, and empties the view's holder.
    void DiscardGuideState()
    {
        if (m_ppGuideState != nullptr)
            m_ppGuideState->reset();
    }

    GuideStateHolder* m_ppGuideState = nullptr;
};

} // namespace quorvel::gui
