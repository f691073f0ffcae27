#pragma once

#include <functional>

#include "core/document/edit_history.h"
#include "gui/tools/tool.h"
#include "gui/tools/tool_prompts.h"

namespace quorvel {
class NSobject;
}

namespace quorvel::gui {

class ToolEnvironment;

// A one-shot command of the "オブジェクトに" menu: Start asks its dialogs, writes the answers into
// every selected figure in selection order, and finishes; mouse and key input never reach it. With
// nothing selected it finishes at once without a dialog. It never changes the selection, and a
// dismissed dialog changes nothing.
class CAttributeCommand : public COneShotCommand {
protected:
    explicit CAttributeCommand(ToolEnvironment& env) : m_env(env) {}

    bool NothingSelected() const;
    // Calls `set` on every selected figure and reports the change as one edit: one undo step of
    // this kind.
    void ApplyToSelection(EditKind kind, const std::function<void(NSobject&)>& set);

    ToolEnvironment& m_env;
};

// A command with one option dialog whose value goes into one attribute.
class COptionCommand : public CAttributeCommand {
public:
    int Start() override;

protected:
    using Setter = void (NSobject::*)(int32_t);
    COptionCommand(ToolEnvironment& env, OptionDialog dialog, Setter set) :
        CAttributeCommand(env),
        m_dialog(dialog),
        m_set(set)
    {}

private:
    OptionDialog m_dialog;
    Setter m_set;
};

} // namespace quorvel::gui
