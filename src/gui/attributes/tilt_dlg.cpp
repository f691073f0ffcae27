/*
 * Asks for one angle in a small dialog with a picture beside the box. CTiltDlg does all the work
 * from a TiltDialogLayout, and the two derived classes only supply the wording, control numbers
 * and picture. On OK, accept has CheckTiltInput read the text, then either stores the degrees and
 * closes or reports through m_showMessage and stays open.
 */
#include "gui/attributes/tilt_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/attributes/tilt_input.h"
#include "gui/common/dialog_units.h"
#include "gui/common/edit_refusal.h"
#include "gui/common/message_box.h"
#include "gui/common/svg_picture.h"

namespace quorvel::gui {

CTiltDlg::CTiltDlg(const TiltDialogLayout& layout, QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(layout.caption);
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(143, 93));

    // The box shows the starting angle as the program has always written it: 0.
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("edit%1").arg(layout.editId));
    m_edit->setAccessibleName(layout.caption);
    m_edit->setGeometry(du.Rect(14, 26, 40, 14));

    auto* unit = new QLabel(QStringLiteral("度"), this);
    unit->setGeometry(du.Rect(57, 28, 12, 10));
    unit->setBuddy(m_edit);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    // The same box sizes the label and the pixmap, so the picture fills the label without being
    // scaled.
    const QRect box = du.Rect(80, 7, 56, 52);
    picture->setGeometry(box);
    picture->setPixmap(SvgPicture(layout.picture, box.size(), devicePixelRatioF()));
    picture->setAccessibleName(layout.pictureName);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok%1").arg(layout.okId));
    m_ok->setDefault(true);
    m_ok->setGeometry(du.Rect(46, 70, 50, 14));
    connect(m_ok, &QPushButton::clicked, this, &CTiltDlg::accept);

    m_showMessage = [this](const QString& text) { ShowMessage(this, text); };
    m_edit->setFocus();
    // The starting 0 is selected, so typing an angle replaces it.
    m_edit->selectAll();
}

void CTiltDlg::accept()
{
    const TiltInput input = CheckTiltInput(m_edit->text().toStdString());
    // No degrees means the text was refused. The dialog stays open with m_value unchanged, and the
    // reason goes to the message sink.
    if (!input.degrees) {
        RefuseEditInput(*m_edit, m_showMessage, input.message);
        return;
    }
    m_value = *input.degrees;
    QDialog::accept();
}

// The braces fill TiltDialogLayout by position, so the order must follow its members, here and in
// the horizontal dialog.
CVerticalTiltDlg::CVerticalTiltDlg(QWidget* parent) :
    CTiltDlg({QStringLiteral("垂直方向の傾斜"), 1009, 1023, QStringLiteral(":/attributes/vertical-tilt.svg"),
                 QStringLiteral("垂直軸に対する傾斜の角度")},
        parent)
{}

CHorizontalTiltDlg::CHorizontalTiltDlg(QWidget* parent) :
    CTiltDlg({QStringLiteral("水平方向の傾斜"), 1008, 1022, QStringLiteral(":/attributes/horizontal-tilt.svg"),
                 QStringLiteral("水平軸に対する傾斜の角度")},
        parent)
{}

} // namespace quorvel::gui
