#pragma once

#include <vector>

#include <QDialog>
#include <QString>

class QButtonGroup;
class QPushButton;

namespace quorvel::gui {

// One radio button of an option dialog: the control number the program knows it by, the value it
// stands for, its text (empty for a picture alone) and its picture (a resource path, or empty).
struct OptionChoice {
    int controlId;
    int value;
    QString text;
    QString picture;
};

// Everything that tells one option dialog from another. Sizes are dialog units.
struct OptionDialogLayout {
    QString caption;
    int width;
    int height;
    QString prompt;
    int promptHeight;
    std::vector<OptionChoice> choices;
    int okId;
    bool okEnabledAtStart;
    bool hasCloseBox;
    int pictureWidth; // the size of each choice's picture, when it has one
    int pictureHeight;
    // For choices without text: the accessible name is this word and the value ("明度 3").
    QString unlabelledName;
};

// A modal dialog with a prompt, a frame of radio buttons and OK. Choosing a button stores its value
// and enables OK; OK closes with the stored value; Esc (and the close box where there is one), and
// OK before any choice, close with nothing stored, and the asking command then changes nothing. A
// picture beside a button chooses it when clicked.
class COptionDlg : public QDialog {
    Q_OBJECT
public:
    COptionDlg(const OptionDialogLayout& layout, QWidget* parent);

    // The value of the chosen button; 0 while none is chosen.
    int Value() const { return m_value; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetValue(int value) { m_value = value; }

private:
    int m_value = 0;
    QButtonGroup* m_buttons = nullptr;
    QPushButton* m_ok = nullptr;
};

// "明度入力": five grey samples, 1 (white) to 5 (black). OK never closes with 0: it becomes 1.
class CBrightnessDlg final : public COptionDlg {
    Q_OBJECT
public:
    explicit CBrightnessDlg(QWidget* parent = nullptr);
    void accept() override;
};

// "直角の凹み入力": how many edges of the face are right-angle recess lines, 0..4.
class CRecessDlg final : public COptionDlg {
    Q_OBJECT
public:
    explicit CRecessDlg(QWidget* parent = nullptr);
};

// "凹部入力": what the concave part is like, 1 (slightly brighter than the wall) to 5 (an opening).
class CConcaveDlg final : public COptionDlg {
    Q_OBJECT
public:
    explicit CConcaveDlg(QWidget* parent = nullptr);
};

// "凹部の上部形状": 0 a right-angled top, 1 a top without a right angle (an arch).
class CTopShapeDlg final : public COptionDlg {
    Q_OBJECT
public:
    explicit CTopShapeDlg(QWidget* parent = nullptr);
};

// "凸部入力": what the convex part is like, 1 (much brighter than the wall) to 5 (much darker).
class CConvexDlg final : public COptionDlg {
    Q_OBJECT
public:
    explicit CConvexDlg(QWidget* parent = nullptr);
};

// "湾曲設定": five wall faces whose corner curves from slight (1) to a quarter circle (5). Its OK is
// enabled from the start; before a choice it closes the dialog as Esc does.
class CCurvatureDlg final : public COptionDlg {
    Q_OBJECT
public:
    explicit CCurvatureDlg(QWidget* parent = nullptr);
};

} // namespace quorvel::gui
