/*
 * Builds a fixed-size dialog of radio buttons from an OptionDialogLayout and keeps the value of
 * the chosen one. The constructor works out the frame and rows in dialog units and registers each
 * button in the group under its choice's value. A press on a picture is turned into a click on its
 * button by eventFilter, and a newly checked button reaches m_value through the group's idToggled
 * signal. On OK, accept closes the dialog as accepted only if a button is checked.
 */
#include "gui/attributes/option_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "gui/common/choice_radio_button.h"
#include "gui/common/dialog_units.h"
#include "gui/common/svg_picture.h"

namespace quorvel::gui {

namespace {

constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kRadioHeight = 10;
// A radio button without text is only its circle.
constexpr int kBareRadioWidth = 12;

Qt::WindowFlags FlagsFor(bool hasCloseBox)
{
    // CustomizeWindowHint turns off the default title bar hints, so the close box appears only
    // when its flags are added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (hasCloseBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

} // namespace

COptionDlg::COptionDlg(const OptionDialogLayout& layout, QWidget* parent) :
    QDialog(parent, FlagsFor(layout.hasCloseBox))
{
    setWindowTitle(layout.caption);
    setFont(DialogFont());
    // The units are taken from the dialog's font, so setFont has to come first.
    const DialogUnits du(font());
    setFixedSize(du.Size(layout.width, layout.height));

    auto* prompt = new QLabel(layout.prompt, this);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prompt->setGeometry(du.Rect(kMargin, kMargin, layout.width - 2 * kMargin, layout.promptHeight));

    const int okTop = layout.height - kMargin - kButtonHeight;
    const int frameTop = kMargin + layout.promptHeight + 3;
    // The frame fills what is left between prompt and OK. For the brightness layout (height 222,
    // prompt 28): okTop = 222 - 7 - 14 = 201, frameTop = 7 + 28 + 3 = 38, frameHeight = 201 - 6 -
    // 38 = 157.
    const int frameHeight = okTop - 6 - frameTop;
    auto* frame = new QGroupBox(this);
    frame->setGeometry(du.Rect(kMargin, frameTop, layout.width - 2 * kMargin, frameHeight));
    frame->setAccessibleName(layout.prompt);

    // The rows share the frame's height evenly.
    const int rows = static_cast<int>(layout.choices.size());
    const int innerTop = 6;
    // The layout must have at least one choice, since rows is the divisor. The division drops the
    // remainder: (157 - 6 - 4) / 5 gives 29 units for each brightness row.
    const int rowHeight = (frameHeight - innerTop - 4) / rows;
    const int textWidth = layout.width - 2 * kMargin - 16 - (layout.pictureWidth > 0 ? layout.pictureWidth + 6 : 0);
    m_buttons = new QButtonGroup(this);
    for (int row = 0; row < rows; ++row) {
        const OptionChoice& choice = layout.choices[static_cast<std::size_t>(row)];
        const int rowTop = innerTop + row * rowHeight;
        auto* radio = new ChoiceRadioButton(choice.text, frame);
        radio->setObjectName(QStringLiteral("radio%1").arg(choice.controlId));
        const int radioWidth = choice.text.isEmpty() ? kBareRadioWidth : textWidth;
        // Centred in its row: with 29-unit rows the first button starts at 6 + (29 - 10) / 2 = 15.
        radio->setGeometry(du.Rect(8, rowTop + (rowHeight - kRadioHeight) / 2, radioWidth, kRadioHeight));
        if (choice.text.isEmpty())
            radio->setAccessibleName(QStringLiteral("%1 %2").arg(layout.unlabelledName).arg(choice.value));
        // The value doubles as the group id: idToggled delivers it and eventFilter looks the
        // button up by it. Values must therefore differ within a layout, and -1 is not usable
        // because Qt then assigns an id of its own.
        m_buttons->addButton(radio, choice.value);
        if (!choice.picture.isEmpty()) {
            auto* picture = new QLabel(frame);
            picture->setObjectName(QStringLiteral("picture%1").arg(choice.controlId));
            const QRect box = du.Rect(8 + radioWidth + 4, rowTop + (rowHeight - layout.pictureHeight) / 2,
                layout.pictureWidth, layout.pictureHeight);
            picture->setGeometry(box);
            picture->setPixmap(SvgPicture(choice.picture, box.size(), devicePixelRatioF()));
            picture->setAccessibleName(radio->accessibleName().isEmpty() ? radio->text() : radio->accessibleName());
            // Ties the picture to its button; eventFilter reads this property back.
            picture->setProperty("choice", choice.value);
            picture->installEventFilter(this);
        }
    }
    // Toggled, not clicked: a screen reader's action checks a button without clicking it.
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int value, bool checked) {
        // Changing the choice emits the signal twice, once for the button that goes off and once
        // for the one that goes on. Only the latter carries the new value.
        if (!checked)
            return;
        m_value = value;
        // m_ok is created further down; nothing in the constructor checks a button before that.
        m_ok->setEnabled(true);
    });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok%1").arg(layout.okId));
    m_ok->setDefault(true);
    m_ok->setEnabled(layout.okEnabledAtStart);
    m_ok->setGeometry(du.Rect((layout.width - kButtonWidth) / 2, okTop, kButtonWidth, kButtonHeight));
    connect(m_ok, &QPushButton::clicked, this, &COptionDlg::accept);

    if (QAbstractButton* first = m_buttons->buttons().value(0))
        first->setFocus();
}

void COptionDlg::accept()
{
    // OK before any choice (the curvature dialog's OK is enabled from the start) answers nothing,
    // as Esc does: no button stands for the initial 0, and writing it would wipe the selection's
    // values.
    if (m_buttons->checkedButton() == nullptr) {
        QDialog::reject();
        return;
    }
    QDialog::accept();
}

bool COptionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only the pictures are given this property. For a widget without it the variant is
        // invalid, and the event goes on to the base class.
        const QVariant choice = watched->property("choice");
        if (choice.isValid()) {
            if (QAbstractButton* radio = m_buttons->button(choice.toInt())) {
                radio->setFocus();
                // click() checks the button, so m_value and OK are updated through idToggled just
                // as for a direct click. Returning true then consumes the press.
                radio->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel::gui
