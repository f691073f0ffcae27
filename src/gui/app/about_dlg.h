#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::gui {

// The version box: the program's icon, its name and version, one line about it, and OK.
// Laid out in dialog units, so it keeps its proportions with the dialog font.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* IconLabel() const { return m_icon; }
    QLabel* VersionLabel() const { return m_version; }
    QLabel* NoteLabel() const { return m_note; }
    QPushButton* OkButton() const { return m_ok; }

private:
    QLabel* m_icon;
    QLabel* m_version;
    QLabel* m_note;
    QPushButton* m_ok;
};

} // namespace quorvel::gui
