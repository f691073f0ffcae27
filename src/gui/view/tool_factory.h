#pragma once

#include <memory>

#include "gui/tools/tool.h"

namespace quorvel::gui {

class ComparisonWindows;
class ToolEnvironment;

// Makes the view's tools and one-shot commands. Each operation deletes the object in `slot` (the
// view's current tool) first, then stores the new one there; it does not start it. Every further
// tool or command (attribute input, registration, result) has an operation of the same shape.
class CToolFactory {
public:
    // The result command opens its windows in `comparisons`, which must outlive the factory's tools.
    CToolFactory(ToolEnvironment& env, const ComparisonWindows& comparisons) : m_env(env), m_comparisons(comparisons) {}

    void MakeSelectTool(std::unique_ptr<CTool>& slot) const;
    void MakeRectTool(std::unique_ptr<CTool>& slot) const;
    void MakeKyomeiRectTool(std::unique_ptr<CTool>& slot) const;
    void MakeMoveTool(std::unique_ptr<CTool>& slot) const;
    // One-shot commands: they do their work in Start and finish.
    void MakeBrightnessCommand(std::unique_ptr<CTool>& slot) const;
    void MakeTiltCommand(std::unique_ptr<CTool>& slot) const;
    void MakeRecessCommand(std::unique_ptr<CTool>& slot) const;
    void MakeConcaveCommand(std::unique_ptr<CTool>& slot) const;
    void MakeConvexCommand(std::unique_ptr<CTool>& slot) const;
    void MakeCurvatureCommand(std::unique_ptr<CTool>& slot) const;
    void MakeRegisterCommand(std::unique_ptr<CTool>& slot) const;
    void MakeResultCommand(std::unique_ptr<CTool>& slot) const;

private:
    template <typename Tool, typename... More> void Replace(std::unique_ptr<CTool>& slot, More&... more) const
    {
        // The old tool goes before the new one exists: never two tools at once.
        slot.reset();
        slot = std::make_unique<Tool>(m_env, more...);
    }

    ToolEnvironment& m_env;
    const ComparisonWindows& m_comparisons;
};

// A factory operation, as the view's tool-installing commands name them.
using ToolMaker = void (CToolFactory::*)(std::unique_ptr<CTool>&) const;

} // namespace quorvel::gui
