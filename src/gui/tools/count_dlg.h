#pragma once

#include <functional>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace quorvel::gui {

// "個数入力": asks how many elements a periodic group has. The edit box starts at 2; OK accepts
// only a whole number from 2 to 10000 (otherwise a warning, and the dialog stays open with the
// focus in the edit box); Esc closes it without reading the box, so Value() stays 2.
class CCountDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCountDlg(QWidget* parent = nullptr);

    int Value() const { return m_value; }

    // Where refusals go; a warning message box over the dialog unless replaced (tests).
    void SetMessageSink(std::function<void(const QString&)> sink) { m_showMessage = std::move(sink); }

    // Validates the edit box and closes the dialog only for a valid count.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int steps);

    int m_value = 2;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPushButton* m_ok = nullptr;
    std::function<void(const QString&)> m_showMessage;
};

} // namespace quorvel::gui
