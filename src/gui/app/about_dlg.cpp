/*
 * Builds a version box of fixed size in its constructor: icon, version line, note and an OK button
 * that accepts the dialog. The child widgets are created with the dialog as parent, so Qt deletes
 * them with it. There is no layout object; each widget is placed by hand.
 */
#include "gui/app/about_dlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "gui/app/app_texts.h"
#include "gui/common/dialog_units.h"
#include "quorvel_version.h"

namespace quorvel::gui {

CAboutDlg::CAboutDlg(QWidget* parent) :
    QDialog(parent),
    m_icon(new QLabel(this)),
    m_version(new QLabel(this)),
    m_note(new QLabel(this)),
    m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Taf Quorvel ﾊﾞｰｼﾞｮﾝ情報"));
    setFont(DialogFont());
    // The units are taken from the dialog's own font, so setFont has to come first, or the box
    // would be measured for another font.
    const DialogUnits du(font());
    setFixedSize(du.Size(235, 55));

    // A standard icon is 32 pixels whatever the font; its box starts where the layout puts it.
    constexpr int kIconPixels = 32;
    m_icon->setPixmap(AppIcon().pixmap(kIconPixels, kIconPixels));
    m_icon->setGeometry(QRect(du.Point(11, 17), QSize(kIconPixels, kIconPixels)));

    m_version->setText(QStringLiteral("Taf Quorvel " QUORVEL_VERSION));
    m_version->setTextFormat(Qt::PlainText);
    m_version->setGeometry(du.Rect(40, 10, 119, 8));

    m_note->setText(QStringLiteral("建物の圧迫感を評価します"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setGeometry(du.Rect(40, 25, 119, 8));

    m_ok->setGeometry(du.Rect(178, 7, 50, 14));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quorvel::gui
