/*
 * Turns one dialog answer into one recorded change of the selected figures. COptionCommand::Start
 * asks the question, binds the answer to the setter given at construction and hands the result to
 * ApplyToSelection, which leaves the edit to the document's history. KindOf chooses the kind that
 * the edit is recorded under.
 */
#include "gui/attributes/attribute_command.h"

#include "core/document/kuoberu_doc.h"
#include "core/model/ns_object.h"
#include "gui/tools/tool_environment.h"

namespace quorvel::gui {

bool CAttributeCommand::NothingSelected() const
{
    return m_env.Selection().empty();
}

namespace {

EditKind KindOf(OptionDialog dialog)
{
    switch (dialog) {
    case OptionDialog::Brightness:
        return EditKind::Brightness;
    case OptionDialog::Recess:
        return EditKind::Recess;
    // The top shape describes the concave part, so both dialogs map to one kind.
    case OptionDialog::Concave:
    case OptionDialog::TopShape:
        return EditKind::Concave;
    case OptionDialog::Convex:
        return EditKind::Convex;
    case OptionDialog::Curvature:
        return EditKind::Curvature;
    }
    // Reached only by a value without a case above. As there is no default label, compilers can
    // warn when a new enumerator is left out.
    return EditKind::Brightness;
}

} // namespace

void CAttributeCommand::ApplyToSelection(EditKind kind, const std::function<void(NSobject&)>& set)
{
    m_env.Document().History().ChangeAttributes(kind, m_env.Selection(), set);
}

int COptionCommand::Start()
{
    if (NothingSelected())
        return kToolFinished;
    const std::optional<int> answer = m_env.Prompts().AskOption(m_dialog);
    if (!answer)
        return kToolFinished;
    const int32_t value = *answer;
    const auto set = m_set;
    // A named function object: GCC 12 (unoptimised, with sanitizers) takes the temporary one made
    // from a lambda for possibly uninitialised.
    const std::function<void(NSobject&)> apply = [set, value](NSobject& figure) { (figure.*set)(value); };
    ApplyToSelection(KindOf(m_dialog), apply);
    return kToolFinished;
}

} // namespace quorvel::gui
