/*
 * Turns the view's edit state into the enabled state and status tips of the edit actions. Update
 * runs on each EditStateChanged from the view and refreshes undo, redo, cut, copy and the camera
 * command together; UpdatePaste runs apart from it, when the clipboard changes. The constructor
 * calls both once, so the actions are right before the first signal arrives.
 */
#include "gui/app/edit_command_state.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "gui/app/command_actions.h"
#include "gui/common/command_table.h"
#include "gui/common/edit_step_names.h"
#include "gui/view/kuoberu_view.h"

namespace quorvel::gui {

namespace {

void Follow(QAction* action, CommandId id, const std::optional<EditKind>& step, const QString& named)
{
    action->setEnabled(step.has_value());
    // Without a step the tip returns to the table's prompt, so a name shown earlier does not
    // linger. The id must be in the command table, as the entry is used unchecked.
    action->setStatusTip(step ? named.arg(EditStepName(*step)) : QString::fromUtf8(FindCommand(id)->prompt));
}

} // namespace

EditCommandState::EditCommandState(const CommandActions& actions, const CKuoberuView& view, QObject* parent) :
    QObject(parent),
    m_actions(actions),
    m_view(view)
{
    connect(&view, &CKuoberuView::EditStateChanged, this, &EditCommandState::Update);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditCommandState::UpdatePaste);
    Update();
    UpdatePaste();
}

void EditCommandState::Update()
{
    Follow(m_actions.Get(CommandId::EditUndo), CommandId::EditUndo, m_view.UndoKind(),
        QStringLiteral("直前に行った動作を元に戻す: %1"));
    Follow(m_actions.Get(CommandId::EditRedo), CommandId::EditRedo, m_view.RedoKind(),
        QStringLiteral("元に戻した動作をやり直す: %1"));
    m_actions.Get(CommandId::EditCut)->setEnabled(m_view.CanCopy());
    m_actions.Get(CommandId::EditCopy)->setEnabled(m_view.CanCopy());
    m_actions.Get(CommandId::CameraSettings)->setEnabled(m_view.CanSetCamera());
}

void EditCommandState::UpdatePaste()
{
    m_actions.Get(CommandId::EditPaste)->setEnabled(m_view.CanPaste());
}

} // namespace quorvel::gui
