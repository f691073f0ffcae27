#include "gui/guide/mode_select_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "gui/common/dialog_units.h"
#include "gui/common/window_placement.h"
#include "gui/guide/guide_step_dlg.h"
#include "gui/guide/wrapping_radio_button.h"

namespace quorvel::gui {

CModeSelectDlg::CModeSelectDlg(QWidget* owner) :
    QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
    m_owner(owner)
{
    setObjectName(QStringLiteral("guideModeSelect"));
    setWindowTitle(QStringLiteral("モード選択"));
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(299, 179));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    ok->setGeometry(du.Rect(242, 158, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CModeSelectDlg::accept);

    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("button2"));
    cancel->setGeometry(du.Rect(179, 158, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &CModeSelectDlg::reject);

    auto* question = new QLabel(
        QStringLiteral("このソフトには、A、B二つのモードがあります。A、Bどちらかのモードを選んでください"), this);
    question->setObjectName(QStringLiteral("question"));
    question->setWordWrap(true);
    question->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    question->setGeometry(du.Rect(14, 12, 271, 24));

    // Neither mode is checked when the dialog opens.
    auto* modeA = new WrappingRadioButton(
        QStringLiteral("Aモードは2種類の異なる建物の写真を入力して、その比較を行うモードです"), this);
    modeA->setObjectName(QStringLiteral("radio1002"));
    modeA->setGeometry(du.Rect(14, 43, 247, 30));
    // Checked, not clicked: a screen reader's toggle action checks a mode without clicking it.
    connect(modeA, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            OnModeA();
    });

    auto* noteA = new QLabel(QStringLiteral("( 比較のために、二つの建物を案内にそって入力します )"), this);
    noteA->setObjectName(QStringLiteral("noteA"));
    noteA->setGeometry(du.Rect(29, 73, 262, 10));

    auto* modeB = new WrappingRadioButton(
        QStringLiteral("Bモードは１種類の写真を入力して、その上でデザインの変更による変化を調べるモードです"), this);
    modeB->setObjectName(QStringLiteral("radio1003"));
    modeB->setGeometry(du.Rect(14, 101, 274, 24));
    connect(modeB, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            OnModeB();
    });

    auto* noteB = new QLabel(
        QStringLiteral("( 一つの建物を案内にそって入力し、それに改良を加え改良前と改良後を比較します )"), this);
    noteB->setObjectName(QStringLiteral("noteB"));
    noteB->setWordWrap(true);
    noteB->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noteB->setGeometry(du.Rect(31, 127, 260, 20));

    // The keyboard starts at the first mode, then goes on to the other and the buttons.
    setTabOrder(modeA, modeB);
    setTabOrder(modeB, ok);
    setTabOrder(ok, cancel);
    modeA->setFocus();

    if (owner != nullptr)
        PlaceOnScreen(*this, ClientTopLeft(*owner), owner);
}

void CModeSelectDlg::OnModeA()
{
    SetMode(CGuideState::MODE_A);
}

void CModeSelectDlg::OnModeB()
{
    SetMode(CGuideState::MODE_B);
}

void CModeSelectDlg::SetMode(int32_t mode)
{
    // No state (another run's cancel discarded it): the click changes nothing.
    if (CGuideState* state = CurrentState())
        state->m_nMode = mode;
}

void CModeSelectDlg::accept()
{
    // The mode is not checked: a run without one goes on and stops only at "建造物入力".
    const QPoint at = m_owner != nullptr ? ClientTopLeft(*m_owner) : ClientTopLeft(*this);
    CGuideStepDlg::Open(GuideStep::Step1_1, m_ppGuideState, m_owner, at);
    QDialog::accept();
}

void CModeSelectDlg::reject()
{
    DiscardGuideState();
    QDialog::reject();
}

} // namespace quorvel::gui
