#pragma once

#include <QObject>

namespace quorvel::gui {

class CKuoberuView;
class CommandActions;

// Keeps the edit commands enabled exactly while they can act: "元に戻す" and "やり直し" while the
// view has a step that way (their status prompts name it; a drag under way is undone as a step), "切り取り" and "ｺﾋﾟｰ"
// while figures are selected, "貼り付け" while the clipboard offers figures; and "カメラ設定" while a
// photograph is placed (every placement passes the history, or replaces the document).
class EditCommandState : public QObject {
    Q_OBJECT

public:
    EditCommandState(const CommandActions& actions, const CKuoberuView& view, QObject* parent);

public slots:
    void Update();
    // Asked of the clipboard only when it changes: on X11 each question may go to another program.
    void UpdatePaste();

private:
    const CommandActions& m_actions;
    const CKuoberuView& m_view;
};

} // namespace quorvel::gui
