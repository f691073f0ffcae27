/*
 * Lays out a small notice of fixed size in dialog units: the picture on the left, the explanation
 * beside it, and an OK button that accepts the dialog.
 */
#include "gui/evaluation/few_buildings_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "gui/common/dialog_units.h"
#include "gui/common/svg_picture.h"

namespace quorvel::gui {

CFewBuildingsDlg::CFewBuildingsDlg(QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("建造物の登録数が足りません"));
    setFont(DialogFont());
    // The units are measured from the dialog's font, so the font has to be set first.
    const DialogUnits du(font());
    setFixedSize(du.Size(187, 93));

    // The register button's own picture, from the same drawing as the tool bar's.
    QLabel* picture = AddButtonPicture(this, CommandId::RegisterAll, du.Point(17, 27));
    picture->setObjectName(QStringLiteral("picture"));

    auto* text = new QLabel(
        QStringLiteral("　結果を表示するためには\n一通り入力を終えた建造物の登録を\n２つ以上行う必要があります\n\n"
                       "( 左の図と同じものをツールバーから\n探しクリックすれば登録できます )"),
        this);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The width is what the window leaves: 187 - 58 - 4 = 125 units, ending 4 short of the right
    // edge.
    text->setGeometry(du.Rect(58, 17, 187 - 58 - 4, 52));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok1"));
    ok->setDefault(true);
    ok->setGeometry(du.Rect(130, 72, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quorvel::gui
