#pragma once

#include <functional>

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quorvel::gui {

// "登録名入力": asks the name to register a building under, starting from the name the command
// proposes. The box takes at most 20 bytes of code page 932 while typing; OK checks the name again
// (length, and characters code page 932 cannot hold) and keeps the dialog open with a warning when
// it is refused. "ｷｬﾝｾﾙ" and Esc close it without reading the box.
class CRegisterNameDlg final : public QDialog {
    Q_OBJECT
public:
    CRegisterNameDlg(const QString& proposed, QWidget* parent = nullptr);

    // The accepted name (UTF-8 for the screen; its code page 932 form fits in 20 bytes).
    const QString& Name() const { return m_name; }

    // Where refusals go; a warning message box over the dialog unless replaced (tests).
    void SetMessageSink(std::function<void(const QString&)> sink) { m_showMessage = std::move(sink); }

    void accept() override;

private:
    QString m_name;
    QLineEdit* m_edit = nullptr;
    std::function<void(const QString&)> m_showMessage;
};

} // namespace quorvel::gui
