#pragma once

#include "gui/tools/tool.h"

namespace quorvel::gui {

class ComparisonWindows;
class ToolEnvironment;

// "結果": opens a new comparison window of the document's registered buildings in `comparisons`
// each time it is chosen; with fewer than two registered buildings it shows the notice
// instead. Figures play no part: a document of registered buildings alone is compared as well.
// Finishes at once.
class CResultCommand final : public COneShotCommand {
public:
    CResultCommand(ToolEnvironment& env, const ComparisonWindows& comparisons) : m_env(env), m_comparisons(comparisons)
    {}

    int Start() override;

private:
    ToolEnvironment& m_env;
    const ComparisonWindows& m_comparisons;
};

} // namespace quorvel::gui
