/*
 * Builds the count dialog and routes its input: the spin arrows and the Up and Down keys both go
 * through Step(), which rewrites the edit box, while OK goes through accept(), which checks the
 * text. The stored value changes on a successful accept and until then serves as the starting
 * point for stepping from unreadable text.
 */
#include "gui/tools/count_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "gui/common/dialog_units.h"
#include "gui/common/edit_refusal.h"
#include "gui/common/message_box.h"
#include "gui/tools/count_input.h"

namespace quorvel::gui {

CCountDlg::CCountDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("個数入力"));
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(131, 127));

    auto* prompt =
        new QLabel(QStringLiteral("　周期的に並んでいるものはいくつありますか\n\n　その数を入力してください"), this);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prompt->setGeometry(du.Rect(7, 7, 117, 48));

    m_edit = new QLineEdit(QString::number(m_value), this);
    m_edit->setObjectName(QStringLiteral("edit1019"));
    m_edit->setGeometry(du.Rect(37, 62, 46, 14));
    // Lets eventFilter() see the arrow keys before the edit box does.
    m_edit->installEventFilter(this);

    // The spin arrows sit against the right edge of the edit box and write into it.
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("spinUp1011"));
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAutoRepeat(true);
    // Clicking an arrow leaves the focus, and so the selected number, in the edit box.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_up->setGeometry(du.Rect(83, 62, 10, 7));
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("spinDown1011"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    m_down->setFocusPolicy(Qt::NoFocus);
    // The two arrows share the edit box's height of 14: the upper covers 62 to 69, the lower 69 to
    // 76.
    m_down->setGeometry(du.Rect(83, 69, 10, 7));
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok1020"));
    m_ok->setDefault(true);
    m_ok->setGeometry(du.Rect(40, 100, 50, 14));
    connect(m_ok, &QPushButton::clicked, this, &CCountDlg::accept);

    m_showMessage = [this](const QString& text) { ShowMessage(this, text); };
    m_edit->setFocus();
    m_edit->selectAll();
}

void CCountDlg::accept()
{
    const CountInput input = CheckCountInput(m_edit->text());
    if (!input.value) {
        // Returning without calling the base class keeps the dialog open and the stored value
        // unchanged.
        RefuseEditInput(*m_edit, m_showMessage, input.message);
        return;
    }
    m_value = *input.value;
    QDialog::accept();
}

void CCountDlg::Step(int steps)
{
    // With the initial value 2, stepping up from "abc" gives 3 and from "7" gives 8.
    m_edit->setText(StepCountInput(m_edit->text(), steps, m_value));
    m_edit->selectAll();
}

bool CCountDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Consumes the key, so the edit box does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel::gui
