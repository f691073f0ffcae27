/*
 * Lets the user edit a photograph's focal length and pitch and keeps the result as a camera. Each
 * box's text is remembered as it was shown, and a box still holding that text stands for the exact
 * stored value, so only edited text is parsed. ReadFocal applies this to the focal length both
 * when the unit is switched and on OK, and ShowFocal renews the remembered text and pixels after a
 * switch. accept replaces m_camera only once both values have been read.
 */
#include "gui/evaluation/camera_dlg.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "gui/common/choice_radio_button.h"
#include "gui/common/dialog_units.h"
#include "gui/common/edit_refusal.h"
#include "gui/common/message_box.h"
#include "gui/evaluation/camera_input.h"

namespace quorvel::gui {

namespace {

// The box's name in messages and for screen readers.
QString FocalName(FocalUnit unit)
{
    return unit == FocalUnit::Equivalent35mm ? QStringLiteral("焦点距離 (35 mm 換算)")
                                             : QStringLiteral("焦点距離 (水平画角)");
}

QString FocalUnitText(FocalUnit unit)
{
    return unit == FocalUnit::Equivalent35mm ? QStringLiteral("mm") : QStringLiteral("度");
}

const QString kPitchName = QStringLiteral("仰角");

} // namespace

CCameraDlg::CCameraDlg(const PlacedPhotograph& placed, QWidget* parent) :
    QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
    m_camera(placed.camera),
    m_width(placed.width),
    m_height(placed.height)
{
    setWindowTitle(QStringLiteral("カメラ設定"));
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.Size(206, 123));

    // Created in the order Tab visits them: the unit, the focal length, the pitch, the buttons.
    auto* focalLabel = new QLabel(QStringLiteral("焦点距離(&F):"), this);
    focalLabel->setGeometry(du.Rect(7, 10, 50, 10));
    m_equivalent = new ChoiceRadioButton(QStringLiteral("35 mm 換算(&M)"), this);
    m_equivalent->setObjectName(QStringLiteral("equivalent35mm"));
    m_equivalent->setGeometry(du.Rect(60, 8, 68, 12));
    m_horizontalView = new ChoiceRadioButton(QStringLiteral("水平画角(&H)"), this);
    m_horizontalView->setObjectName(QStringLiteral("horizontalView"));
    m_horizontalView->setGeometry(du.Rect(130, 8, 70, 12));
    m_units = new QButtonGroup(this);
    m_units->addButton(m_equivalent, int(FocalUnit::Equivalent35mm));
    m_units->addButton(m_horizontalView, int(FocalUnit::HorizontalView));
    // Matches the initial m_unit, and is done before idToggled is connected so that no conversion
    // runs during construction.
    m_equivalent->setChecked(true);

    m_focal = new QLineEdit(this);
    m_focal->setObjectName(QStringLiteral("focal"));
    m_focal->setGeometry(du.Rect(60, 24, 48, 14));
    focalLabel->setBuddy(m_focal);
    m_focalUnit = new QLabel(this);
    m_focalUnit->setGeometry(du.Rect(111, 26, 20, 10));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("focalNote"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_note->setGeometry(du.Rect(60, 41, 139, 18));

    auto* pitchLabel = new QLabel(QStringLiteral("仰角(&P):"), this);
    pitchLabel->setGeometry(du.Rect(7, 64, 50, 10));
    // Kept so that accept can tell an edited pitch from a rounded one: 12.34 is shown as 12.3, and
    // if left alone it stays 12.34.
    m_shownPitch = SettingText(m_camera.pitchDegrees);
    m_pitch = new QLineEdit(m_shownPitch, this);
    m_pitch->setObjectName(QStringLiteral("pitch"));
    m_pitch->setAccessibleName(QStringLiteral("仰角 (度)"));
    m_pitch->setGeometry(du.Rect(60, 62, 48, 14));
    pitchLabel->setBuddy(m_pitch);
    auto* degrees = new QLabel(QStringLiteral("度"), this);
    degrees->setGeometry(du.Rect(111, 64, 20, 10));
    auto* pitchMeaning = new QLabel(QStringLiteral("上向きが正、0 で水平 (%1 から %2)")
                                        .arg(SettingText(kPitchRange.lowest), SettingText(kPitchRange.highest)),
        this);
    pitchMeaning->setWordWrap(true);
    pitchMeaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pitchMeaning->setGeometry(du.Rect(60, 79, 139, 18));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    ok->setGeometry(du.Rect(94, 102, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CCameraDlg::accept);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(du.Rect(149, 102, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Writes to the box, the unit label and the note, so it has to come after all three are
    // created.
    ShowFocal(m_camera.focalPx);
    // idToggled fires for the button being left as well as for the one chosen; only the checked
    // one is a choice.
    connect(m_units, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            OnUnitChosen(FocalUnit(id));
    });
    connect(m_focal, &QLineEdit::textChanged, this, &CCameraDlg::UpdateNote);

    m_showMessage = [this](const QString& text) { ShowMessage(this, text); };
    m_focal->setFocus();
    m_focal->selectAll();
}

void CCameraDlg::ShowFocal(std::optional<double> focalPx)
{
    // Both remembered values are set before setText, because the textChanged signal it raises runs
    // UpdateNote, which compares against them.
    m_shownPx = focalPx;
    m_shownFocal = focalPx ? SettingText(FocalInUnit(m_unit, *focalPx, m_width, m_height)) : QString();
    m_focal->setText(m_shownFocal);
    m_focal->setAccessibleName(m_unit == FocalUnit::Equivalent35mm ? QStringLiteral("焦点距離 (35 mm 換算、mm)")
                                                                   : QStringLiteral("焦点距離 (水平画角、度)"));
    m_focalUnit->setText(FocalUnitText(m_unit));
    // setText raises no signal when the text stays the same, so the note is brought up to date
    // here as well.
    UpdateNote();
}

std::optional<std::optional<double>> CCameraDlg::ReadFocal()
{
    // Left as shown: exactly the value it stands for, not the rounded number on the screen.
    if (m_focal->text() == m_shownFocal)
        return m_shownPx;
    // A box emptied by the user ends up here and is refused as no number; one that was shown empty
    // has already returned "unknown" above.
    const SettingInput input = ReadSetting(m_focal->text(), FocalRange(m_unit), FocalName(m_unit));
    if (!input.value) {
        RefuseEditInput(*m_focal, m_showMessage, input.message);
        return std::nullopt;
    }
    return FocalPxFromUnit(m_unit, *input.value, m_width, m_height);
}

void CCameraDlg::OnUnitChosen(FocalUnit unit)
{
    if (unit == m_unit)
        return;
    const std::optional<std::optional<double>> focal = ReadFocal();
    if (!focal) {
        // What was typed cannot be converted: the unit stays, so the number keeps its meaning.
        const QSignalBlocker blocker(m_units);
        // The blocker keeps this from raising idToggled. m_unit has not changed yet, so it still
        // names the button to go back to.
        m_units->button(int(m_unit))->setChecked(true);
        return;
    }
    // Changed only after ReadFocal, which has to interpret the text in the old unit. The pixels
    // are passed on unrounded, so switching back and forth does not make the value drift.
    m_unit = unit;
    ShowFocal(*focal);
}

void CCameraDlg::UpdateNote()
{
    // The text alone is not enough: after a typed number is converted by a unit switch, the box
    // again holds m_shownFocal, but m_shownPx is no longer the camera's value.
    const bool asGiven = m_focal->text() == m_shownFocal && m_shownPx == m_camera.focalPx;
    QString note;
    if (!asGiven)
        note = kFocalEntered;
    else if (!m_camera.focalPx)
        note = kFocalUnrecorded;
    else
        note = m_camera.source == FocalSource::User ? kFocalEntered : kFocalFromFile;
    m_note->setText(note);
}

void CCameraDlg::accept()
{
    const std::optional<std::optional<double>> focal = ReadFocal();
    if (!focal)
        return;
    // The pitch is read second, so if both boxes are bad only the focal length is reported. A
    // refusal of either returns with m_camera untouched.
    double pitch = m_camera.pitchDegrees;
    if (m_pitch->text() != m_shownPitch) {
        const SettingInput input = ReadSetting(m_pitch->text(), kPitchRange, kPitchName);
        if (!input.value) {
            RefuseEditInput(*m_pitch, m_showMessage, input.message);
            return;
        }
        pitch = *input.value;
    }
    m_camera = WithSettings(m_camera, *focal, pitch);
    QDialog::accept();
}

} // namespace quorvel::gui
