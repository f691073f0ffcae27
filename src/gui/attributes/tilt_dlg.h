#pragma once

#include <functional>

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quorvel::gui {

// What tells the two tilt dialogs apart.
struct TiltDialogLayout {
    QString caption;
    int editId;
    int okId;
    QString picture; // the slanted line against its axis
    QString pictureName; // what the picture shows, for screen readers
};

// A modal dialog asking a tilt in degrees: an edit box followed by "度", a picture and OK. OK reads
// the box and closes only for a number from 0 to 90; otherwise it warns and keeps the dialog open
// with the focus in the box. Esc closes it without reading, and the asking command changes nothing.
class CTiltDlg : public QDialog {
    Q_OBJECT
public:
    CTiltDlg(const TiltDialogLayout& layout, QWidget* parent);

    float Value() const { return m_value; }

    // Where refusals go; a warning message box over the dialog unless replaced (tests).
    void SetMessageSink(std::function<void(const QString&)> sink) { m_showMessage = std::move(sink); }

    void accept() override;

private:
    float m_value = 0.0f;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    std::function<void(const QString&)> m_showMessage;
};

// "垂直方向の傾斜": the angle against a vertical axis.
class CVerticalTiltDlg final : public CTiltDlg {
    Q_OBJECT
public:
    explicit CVerticalTiltDlg(QWidget* parent = nullptr);
};

// "水平方向の傾斜": the angle against a horizontal axis.
class CHorizontalTiltDlg final : public CTiltDlg {
    Q_OBJECT
public:
    explicit CHorizontalTiltDlg(QWidget* parent = nullptr);
};

} // namespace quorvel::gui
