#pragma once

#include <memory>

#include "gui/tools/tool.h"

namespace quorvel::gui {

class ComparisonWindows;
class ToolEnvironment;

// Makes the view's tools and one-shot commands. Each operation ends what `current`, the view's
// current tool, is doing (CTool::EndInteraction) and deletes it, then stores the new one there; it
// does not start it. Every further tool or command (attribute input, registration, result) has an
// operation of the same shape. `current` may be null: a tool whose figures went with their document
// is deleted without ending anything.
class CToolFactory {
public:
    // The result command opens its windows in `comparisons`, which must outlive the factory's tools.
    CToolFactory(ToolEnvironment& env, const ComparisonWindows& comparisons) : m_env(env), m_comparisons(comparisons) {}

    void MakeSelectTool(std::unique_ptr<CTool>& current) const;
    void MakeRectTool(std::unique_ptr<CTool>& current) const;
    void MakeKyomeiRectTool(std::unique_ptr<CTool>& current) const;
    void MakeMoveTool(std::unique_ptr<CTool>& current) const;
    // One-shot commands: they do their work in Start and finish.
    void MakeBrightnessCommand(std::unique_ptr<CTool>& current) const;
    void MakeTiltCommand(std::unique_ptr<CTool>& current) const;
    void MakeRecessCommand(std::unique_ptr<CTool>& current) const;
    void MakeConcaveCommand(std::unique_ptr<CTool>& current) const;
    void MakeConvexCommand(std::unique_ptr<CTool>& current) const;
    void MakeCurvatureCommand(std::unique_ptr<CTool>& current) const;
    void MakeRegisterCommand(std::unique_ptr<CTool>& current) const;
    void MakeResultCommand(std::unique_ptr<CTool>& current) const;
    void MakeRecomputeCommand(std::unique_ptr<CTool>& current) const;

private:
    template <typename Tool, typename... More> void Replace(std::unique_ptr<CTool>& current, More&... more) const
    {
        // What the person was doing is finished or dropped as that tool decides, never silently
        // abandoned: a reshape left on screen but in no undo step would be lost on save.
        if (current)
            current->EndInteraction();
        // The old tool goes before the new one exists: never two tools at once.
        current.reset();
        current = std::make_unique<Tool>(m_env, more...);
    }

    ToolEnvironment& m_env;
    const ComparisonWindows& m_comparisons;
};

// A factory operation, as the view's tool-installing commands name them.
using ToolMaker = void (CToolFactory::*)(std::unique_ptr<CTool>&) const;

} // namespace quorvel::gui
