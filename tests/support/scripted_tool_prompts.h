#pragma once

// The questions of tools and view commands, answered by the test: a count, a photograph path.

#include <optional>

#include <QStringList>

#include "gui/tools/tool_prompts.h"

namespace quorvel::gui::testing {

class ScriptedToolPrompts final : public ToolPrompts {
public:
    int AskCount() override
    {
        ++countQuestions;
        return count;
    }
    void ShowMessage(const QString& text) override { messages << text; }
    std::optional<QString> AskPhotographPath() override
    {
        ++pathQuestions;
        return path;
    }

    int count = 2;
    std::optional<QString> path;
    int countQuestions = 0;
    int pathQuestions = 0;
    QStringList messages;
};

} // namespace quorvel::gui::testing
