// The nine attribute and registration dialogs, each on its own: captions, sizes, buttons and their
// values, the keyboard, accessible names, and the checks OK makes.
#include <functional>
#include <memory>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/attributes/option_dlg.h"
#include "gui/attributes/register_command.h"
#include "gui/attributes/register_name_dlg.h"
#include "gui/attributes/register_name_input.h"
#include "gui/attributes/tilt_dlg.h"
#include "gui/attributes/tilt_input.h"
#include "support/dialog_font.h"

using namespace quorvel::gui;

namespace {

// Sizes in pixels, worked out for the dialog font (support/dialog_font.h): a horizontal unit is
// 1.77306 px, a vertical one 1.61328 px. Each size is rounded.
struct OptionDialogCase {
    // Makes a new dialog on each call, so that no test starts from the choice or the result
    // another one left behind.
    std::function<std::unique_ptr<COptionDlg>()> make;
    QString caption;
    QSize size;
    // Part of the OK button's object name: 1018 is looked up as "ok1018". The dialogs use
    // different numbers, so the tests cannot assume a common one.
    int okId;
    bool okEnabledAtStart;
    bool hasCloseBox;
    QList<QPair<int, int>> buttons; // control number -> value
    QStringList texts; // the buttons' texts; empty for pictures
    // For buttons that show a picture in place of a text. Their accessible name is this word, a
    // space and the value, as in "明度 4".
    QString unlabelledName;
};

// Numbers and values rise together: Buttons(1013, 1, 5) gives (1013, 1) up to (1017, 5), and
// Buttons(1002, 0, 2) gives (1002, 0) and (1003, 1).
QList<QPair<int, int>> Buttons(int firstId, int firstValue, int count)
{
    QList<QPair<int, int>> buttons;
    for (int i = 0; i < count; ++i)
        buttons.append({firstId + i, firstValue + i});
    return buttons;
}

// Built on the first call and kept until the program ends, so references into it stay valid. It
// stores recipes and not dialogs, since a widget may not be created before the application object
// exists.
const QList<OptionDialogCase>& OptionCases()
{
    static const QList<OptionDialogCase> kCases = {
        // 154 x 222 units = 273.05 x 358.15 px
        {[] { return std::make_unique<CBrightnessDlg>(); }, QStringLiteral("明度入力"), QSize(273, 358), 1018, false,
            false, Buttons(1013, 1, 5), {}, QStringLiteral("明度")},
        // 182 x 165 units = 322.70 x 266.19 px
        {[] { return std::make_unique<CRecessDlg>(); }, QStringLiteral("直角の凹み入力"), QSize(323, 266), 1021, false,
            false, Buttons(1002, 0, 5),
            {QStringLiteral("直角の凹みのラインなし"), QStringLiteral("辺の一つが直角の凹みのライン"),
                QStringLiteral("辺の二つが直角の凹みライン"), QStringLiteral("辺の三つが直角の凹みのライン"),
                QStringLiteral("辺の四つが直角の凹みのライン")},
            {}},
        // 134 x 179 units = 237.59 x 288.78 px
        {[] { return std::make_unique<CConcaveDlg>(); }, QStringLiteral("凹部入力"), QSize(238, 289), 1025, false,
            false, Buttons(1002, 1, 5),
            {QStringLiteral("周囲の壁よりやや明るい"), QStringLiteral("周囲の壁と同一色"),
                QStringLiteral("周囲の壁よりやや暗い"), QStringLiteral("周囲の壁より非常に暗い"),
                QStringLiteral("完全な穴ないし開口部")},
            {}},
        // 187 x 169 units = 331.56 x 272.64 px
        {[] { return std::make_unique<CTopShapeDlg>(); }, QStringLiteral("凹部の上部形状"), QSize(332, 273), 1026,
            false, true, Buttons(1002, 0, 2),
            {QStringLiteral("上部に直角を持つ形状"), QStringLiteral("上部に直角を持たない形状")}, {}},
        // 139 x 165 units = 246.46 x 266.19 px
        {[] { return std::make_unique<CConvexDlg>(); }, QStringLiteral("凸部入力"), QSize(246, 266), 1024, false, false,
            Buttons(1002, 1, 5),
            {QStringLiteral("周囲の壁より非常に明るい"), QStringLiteral("周囲の壁よりやや明るい"),
                QStringLiteral("周囲の壁と同一色"), QStringLiteral("周囲の壁よりやや暗い"),
                QStringLiteral("周囲の壁より非常に暗い")},
            {}},
        // 206 x 282 units = 365.25 x 454.95 px; its OK (the standard 1) is enabled from the start.
        {[] { return std::make_unique<CCurvatureDlg>(); }, QStringLiteral("湾曲設定"), QSize(365, 455), 1, true, true,
            Buttons(1002, 1, 5), {}, QStringLiteral("湾曲")},
    };
    return kCases;
}

// Finds a child by type and object name. It gives null, with a warning naming the child, when
// there is none: QVERIFY can leave only the function it stands in, so the caller has to check.
template <typename T> T* Child(QWidget& dialog, const QString& name)
{
    T* child = dialog.findChild<T*>(name);
    if (child == nullptr)
        qWarning("no child %s", qPrintable(name));
    return child;
}

} // namespace

// The three groups of slots follow the three kinds of dialog: options, tilts and the name. Each
// test makes its own dialogs, so the slots can be run singly or in another order.
class AttributesDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The sizes are worked out for the dialog font.
    void initTestCase() { QUORVEL_REQUIRE_DIALOG_FONT(); }

    // This table is shared: the tests below that need one row for each option dialog call it from
    // their own _data slots.
    void optionDialogLooksAsGiven_data();
    void optionDialogLooksAsGiven();
    void eachButtonGivesItsValue_data();
    void eachButtonGivesItsValue();
    void escGivesNothing_data();
    void escGivesNothing();
    void confirmingBeforeAChoiceGivesNothing_data();
    void confirmingBeforeAChoiceGivesNothing();
    void keyboardAloneChoosesAndConfirms_data();
    void keyboardAloneChoosesAndConfirms();
    void arrowKeysChoose_data();
    void arrowKeysChoose();
    void accessibleActionChooses_data();
    void accessibleActionChooses();
    void clickingAPictureChoosesItsButton();
    void brightnessSamplesShowTheirGreys();
    void curvatureSamplesAreAllDifferent();
    void dialogOpensCentredOverItsWindow();

    void tiltInputRule_data();
    void tiltInputRule();
    void tiltDialogsLookAsGiven();
    void tiltDialogKeepsRefusedInputOpen_data();
    void tiltDialogKeepsRefusedInputOpen();

    void nameDialogLooksAsGiven();
    void nameBoxTakesTwentyBytesWhileTyping_data();
    void nameBoxTakesTwentyBytesWhileTyping();
    void nameDialogRefusals_data();
    void nameDialogRefusals();
    void nameDialogCancelAndEscReadNothing();
};

// A row carries an index into OptionCases and not the case itself, which would need its type
// registered with Qt. The caption serves as the row's name in the test log.
void AttributesDialogsTest::optionDialogLooksAsGiven_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < OptionCases().size(); ++i)
        QTest::newRow(qPrintable(OptionCases()[i].caption)) << i;
}

// Looks at a dialog that has not been shown, so the size, the flags and the disabled OK must all
// be settled by the constructor.
void AttributesDialogsTest::optionDialogLooksAsGiven()
{
    QFETCH(int, index);
    const OptionDialogCase& c = OptionCases()[index];
    const std::unique_ptr<COptionDlg> dialog = c.make();

    QCOMPARE(dialog->windowTitle(), c.caption);
    QCOMPARE(dialog->size(), c.size);
    // The close box and the system menu go together: both are present for the top shape and the
    // curvature, and both are absent for the other four dialogs.
    QCOMPARE(bool(dialog->windowFlags() & Qt::WindowCloseButtonHint), c.hasCloseBox);
    QCOMPARE(bool(dialog->windowFlags() & Qt::WindowSystemMenuHint), c.hasCloseBox);
    auto* ok = Child<QPushButton>(*dialog, QStringLiteral("ok%1").arg(c.okId));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->isEnabled(), c.okEnabledAtStart);
    // The default button is the one Enter presses while another control has the focus; the
    // keyboard tests below depend on it.
    QVERIFY(ok->isDefault());

    // The buttons in their order, which is the tab and arrow order, inside one frame.
    const QList<QRadioButton*> radios = dialog->findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), c.buttons.size());
    for (int i = 0; i < radios.size(); ++i) {
        QCOMPARE(radios[i]->objectName(), QStringLiteral("radio%1").arg(c.buttons[i].first));
        // Qt makes radio buttons with the same parent exclude one another, so the frame they stand
        // in is also what allows just one of them to be checked.
        QVERIFY(qobject_cast<QGroupBox*>(radios[i]->parentWidget()));
        QVERIFY(!radios[i]->isChecked());
        if (c.texts.isEmpty()) {
            QVERIFY(radios[i]->text().isEmpty());
            QCOMPARE(
                radios[i]->accessibleName(), QStringLiteral("%1 %2").arg(c.unlabelledName).arg(c.buttons[i].second));
        } else {
            QCOMPARE(radios[i]->text(), c.texts[i]);
        }
        // Each lies inside the dialog.
        QVERIFY(QRect(QPoint(0, 0), dialog->size())
                    .contains(radios[i]->geometry().translated(radios[i]->parentWidget()->pos())));
    }
    // Before a choice the value is 0. The recess and top shape dialogs also have a button that
    // stands for 0, so the value alone does not tell whether something was chosen; the dialog's
    // result does.
    QCOMPARE(dialog->Value(), 0);
}

// One row for each button of each dialog: five dialogs with five buttons and the top shape with
// two make 27 rows, named by caption and control number.
void AttributesDialogsTest::eachButtonGivesItsValue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("controlId");
    QTest::addColumn<int>("value");
    for (int i = 0; i < OptionCases().size(); ++i) {
        for (const auto& [id, value] : OptionCases()[i].buttons)
            QTest::addRow("%s %d", qPrintable(OptionCases()[i].caption), id) << i << id << value;
    }
}

// The value must be there as soon as the button is checked and must still be the same after OK has
// closed the dialog, which is when a caller reads it.
void AttributesDialogsTest::eachButtonGivesItsValue()
{
    QFETCH(int, index);
    QFETCH(int, controlId);
    QFETCH(int, value);
    const OptionDialogCase& c = OptionCases()[index];
    const std::unique_ptr<COptionDlg> dialog = c.make();
    dialog->show();
    auto* ok = Child<QPushButton>(*dialog, QStringLiteral("ok%1").arg(c.okId));
    auto* radio = Child<QRadioButton>(*dialog, QStringLiteral("radio%1").arg(controlId));
    QVERIFY(ok && radio);

    // Clicks four pixels from the left edge, on the round indicator. The middle of a button
    // without text may lie outside the area that reacts to the mouse.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
    QVERIFY(radio->isChecked());
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog->Value(), value);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->Value(), value);
}

void AttributesDialogsTest::escGivesNothing_data()
{
    optionDialogLooksAsGiven_data();
}

// Esc rejects the dialog and leaves the value at 0. This holds for the dialogs without a close box
// too, so there is always a way out by keyboard.
void AttributesDialogsTest::escGivesNothing()
{
    QFETCH(int, index);
    const std::unique_ptr<COptionDlg> dialog = OptionCases()[index].make();
    dialog->show();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->Value(), 0);
}

void AttributesDialogsTest::confirmingBeforeAChoiceGivesNothing_data()
{
    optionDialogLooksAsGiven_data();
}

void AttributesDialogsTest::confirmingBeforeAChoiceGivesNothing()
{
    // Enter at once either does nothing (OK is still disabled) or closes the dialog as Esc does; it
    // never answers the value no button stands for.
    QFETCH(int, index);
    const std::unique_ptr<COptionDlg> dialog = OptionCases()[index].make();
    dialog->show();
    // No child may have the focus yet; the key then goes to the dialog itself, which handles Enter
    // for its default button.
    QWidget* focus = dialog->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : dialog.get(), Qt::Key_Return);
    QVERIFY(dialog->result() != int(QDialog::Accepted));
    // Where OK starts disabled, Enter has nothing to press and the dialog stays open. In the
    // curvature dialog OK is enabled from the start, so Enter closes it, but as a rejection.
    QCOMPARE(dialog->isVisible(), !OptionCases()[index].okEnabledAtStart);
    // Calls accept directly, past the disabled button. The dialog itself must turn an acceptance
    // without a choice into a rejection, so the rule does not rest on the button's state alone.
    dialog->accept();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
}

void AttributesDialogsTest::keyboardAloneChoosesAndConfirms_data()
{
    optionDialogLooksAsGiven_data();
}

// Walks through the whole dialog without a mouse. For brightness the value goes 1 after Space and
// 2 after the down arrow, and Enter then accepts 2.
void AttributesDialogsTest::keyboardAloneChoosesAndConfirms()
{
    QFETCH(int, index);
    const OptionDialogCase& c = OptionCases()[index];
    const std::unique_ptr<COptionDlg> dialog = c.make();
    dialog->show();
    // Until the window is active the application has no focus widget, and the key presses below
    // would have no target.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

    // The first button has the focus; Space chooses it, the down arrow then moves to the second and
    // chooses that, and Enter presses OK.
    auto* first = Child<QRadioButton>(*dialog, QStringLiteral("radio%1").arg(c.buttons[0].first));
    QVERIFY(first);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(dialog->Value(), c.buttons[0].second);
    // Needs a second button in each case. The top shape has exactly two, the smallest number that
    // works here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(dialog->Value(), c.buttons[1].second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->Value(), c.buttons[1].second);
}

void AttributesDialogsTest::arrowKeysChoose_data()
{
    optionDialogLooksAsGiven_data();
}

void AttributesDialogsTest::arrowKeysChoose()
{
    // As in every desktop dialog, the arrow keys choose as they move, from the first press on: no
    // Space is needed before OK can be pressed.
    QFETCH(int, index);
    const OptionDialogCase& c = OptionCases()[index];
    const std::unique_ptr<COptionDlg> dialog = c.make();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* ok = Child<QPushButton>(*dialog, QStringLiteral("ok%1").arg(c.okId));
    QVERIFY(ok);
    // Collected by control number in table order, so radios[i] and c.buttons[i] describe the same
    // button in the checks below.
    QList<QRadioButton*> radios;
    for (const auto& [id, value] : c.buttons)
        radios << Child<QRadioButton>(*dialog, QStringLiteral("radio%1").arg(id));
    // Child puts a null into the list for a button it cannot find, so one check here covers them
    // all before the list is used.
    QVERIFY(!radios.contains(nullptr));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(radios[0]));
    QCOMPARE(dialog->Value(), 0);
    QCOMPARE(ok->isEnabled(), c.okEnabledAtStart);

    // 4 for the dialogs with five buttons and 1 for the top shape, whose loop then runs once. The
    // step back up reaches last - 1, which is 0 there and still a valid index.
    const qsizetype last = radios.size() - 1;
    // Each press must move the focus, check the new button, update the value and leave OK enabled.
    // Starting at 1 is right because the first button has the focus without being checked.
    for (qsizetype i = 1; i <= last; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(radios[i]));
        QVERIFY(radios[i]->isChecked());
        QCOMPARE(dialog->Value(), c.buttons[i].second);
        QVERIFY(ok->isEnabled());
    }
    // Past the last there is nowhere to go: the choice stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(dialog->Value(), c.buttons[last].second);
    // The up arrow moves the choice back by one and releases the last button, so exactly the
    // neighbour's value is what Enter confirms below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY(radios[last - 1]->isChecked());
    QVERIFY(!radios[last]->isChecked());
    QCOMPARE(dialog->Value(), c.buttons[last - 1].second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->Value(), c.buttons[last - 1].second);
}

void AttributesDialogsTest::accessibleActionChooses_data()
{
    optionDialogLooksAsGiven_data();
}

// The value and the OK button have to follow the button's checked state. A dialog that listened
// for clicks alone would keep OK disabled for someone using a screen reader.
void AttributesDialogsTest::accessibleActionChooses()
{
    // A screen reader checks a button through its accessible action, which does not click it.
    QFETCH(int, index);
    const OptionDialogCase& c = OptionCases()[index];
    const std::unique_ptr<COptionDlg> dialog = c.make();
    dialog->show();
    // The last button is taken because its value differs from the initial 0 in each dialog: it is
    // 1 for the top shape, 4 for the recess and 5 for the others.
    auto* last = Child<QRadioButton>(*dialog, QStringLiteral("radio%1").arg(c.buttons.back().first));
    QVERIFY(last);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(last);
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(last->isChecked());
    QCOMPARE(dialog->Value(), c.buttons.back().second);
    auto* ok = Child<QPushButton>(*dialog, QStringLiteral("ok%1").arg(c.okId));
    QVERIFY(ok && ok->isEnabled());
    // A programmatic click on a disabled button does nothing, so OK was checked for being enabled
    // first.
    ok->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->Value(), c.buttons.back().second);
}

// The picture belongs to the button with the same control number. The numbers start at 1013 with
// value 1, so 1016 stands for 1 + 3 = 4, and a click on the picture must check that button and
// enable OK.
void AttributesDialogsTest::clickingAPictureChoosesItsButton()
{
    CBrightnessDlg dialog;
    dialog.show();
    auto* picture = Child<QLabel>(dialog, QStringLiteral("picture1016"));
    QVERIFY(picture);
    QCOMPARE(picture->accessibleName(), QStringLiteral("明度 4"));
    QTest::mouseClick(picture, Qt::LeftButton);
    QVERIFY(Child<QRadioButton>(dialog, QStringLiteral("radio1016"))->isChecked());
    QCOMPARE(dialog.Value(), 4);
    QVERIFY(Child<QPushButton>(dialog, QStringLiteral("ok1018"))->isEnabled());
}

void AttributesDialogsTest::brightnessSamplesShowTheirGreys()
{
    CBrightnessDlg dialog;
    // From the lightest to the darkest: sample 1 is white and sample 5 is black, matching the
    // values 1 to 5 the buttons give.
    const int greys[] = {255, 192, 128, 64, 0};
    for (int i = 0; i < 5; ++i) {
        auto* picture = Child<QLabel>(dialog, QStringLiteral("picture%1").arg(1013 + i));
        QVERIFY(picture);
        const QImage image = picture->pixmap().toImage();
        // A sample must be large enough to be seen, and its centre must lie well inside the
        // border, since the next check reads the grey from there.
        QVERIFY(image.width() >= 40 && image.height() >= 24);
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        QCOMPARE(centre, QColor(greys[i], greys[i], greys[i]));
        // A thin border frames even the white sample.
        QVERIFY(qGray(image.pixel(0, image.height() / 2)) < 128);
    }
}

// The buttons have no text, so the pictures are all a sighted user has to tell them apart; two
// equal ones would make the choice a guess.
void AttributesDialogsTest::curvatureSamplesAreAllDifferent()
{
    CCurvatureDlg dialog;
    QList<QImage> images;
    for (int i = 0; i < 5; ++i) {
        auto* picture = Child<QLabel>(dialog, QStringLiteral("picture%1").arg(1002 + i));
        QVERIFY(picture);
        images.append(picture->pixmap().toImage());
        QVERIFY(!images.back().isNull());
        // Compares each picture with those before it, so five samples give ten pairs and none is
        // compared with itself. A failure names the two samples counting from 1, as their values
        // do.
        for (int j = 0; j < i; ++j)
            QVERIFY2(images[j] != images[i], qPrintable(QStringLiteral("samples %1 and %2").arg(j + 1).arg(i + 1)));
    }
}

// The window is much larger than the dialog, about 246 x 266 pixels, so the centred position lies
// well within it.
void AttributesDialogsTest::dialogOpensCentredOverItsWindow()
{
    QWidget window;
    window.setGeometry(100, 80, 900, 700);
    window.show();
    CConvexDlg dialog(&window);
    dialog.show();
    // Frame geometry is used on both sides, so title bars and borders count in the same way for
    // the window and the dialog.
    const QPoint offset = dialog.frameGeometry().center() - window.frameGeometry().center();
    // Up to four pixels, across and down together, are allowed, because odd sizes cannot be halved
    // evenly and frames may differ a little.
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

// The refusals come with two messages: text that does not read as a finite number gets one, and a
// number outside 0 to 90 gets the other. Both ends of the range are accepted.
void AttributesDialogsTest::tiltInputRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("degrees"); // -1: refused
    QTest::addColumn<QString>("message");

    const QString number = kTiltNotANumberMessage;
    const QString range = QStringLiteral("0 から 90 までの数字を入力してください。");
    QTest::newRow("30") << "30" << 30.0f << QString();
    QTest::newRow("0, the lower end") << "0" << 0.0f << QString();
    QTest::newRow("90, the upper end") << "90" << 90.0f << QString();
    QTest::newRow("30.5") << "30.5" << 30.5f << QString();
    QTest::newRow("spaces around") << " 45 " << 45.0f << QString();
    QTest::newRow("an exponent") << "4.5e1" << 45.0f << QString();
    QTest::newRow("-0 is 0") << "-0" << 0.0f << QString();
    QTest::newRow("91") << "91" << -1.0f << range;
    QTest::newRow("-1") << "-1" << -1.0f << range;
    // Just above the limit, but still different from 90 when held as a float, so it must be
    // refused and not rounded into the range.
    QTest::newRow("90.0001") << "90.0001" << -1.0f << range;
    QTest::newRow("letters") << "abc" << -1.0f << number;
    QTest::newRow("a comma") << "30,5" << -1.0f << number;
    QTest::newRow("a number then letters") << "30度" << -1.0f << number;
    QTest::newRow("nan") << "nan" << -1.0f << number;
    QTest::newRow("inf") << "inf" << -1.0f << number;
    // No double can hold it, so it is answered as not being a number, and not as one out of range.
    QTest::newRow("too large for a double") << "1e999" << -1.0f << number;
    QTest::newRow("empty") << "" << -1.0f << number;
    QTest::newRow("only spaces") << "   " << -1.0f << number;
    QTest::newRow("full-width digits") << "３０" << -1.0f << number;
}

// Tests the rule by itself, without a dialog. A result holds either degrees or a message for the
// refusal, and a negative expectation in the table selects which of the two is checked.
void AttributesDialogsTest::tiltInputRule()
{
    QFETCH(QString, text);
    QFETCH(float, degrees);
    QFETCH(QString, message);
    const TiltInput input = CheckTiltInput(text.toStdString());
    if (degrees < 0) {
        QVERIFY(!input.degrees);
        QCOMPARE(input.message, message);
    } else {
        QVERIFY(input.degrees);
        QCOMPARE(*input.degrees, degrees);
        // Negative zero compares equal to zero, so the comparison above cannot see it. The sign
        // bit can, and this makes sure that the input "-0" ends as plain 0.
        QVERIFY(!std::signbit(*input.degrees));
    }
}

// The vertical and horizontal dialogs share size, layout and behaviour; just the caption and the
// two control numbers differ, so one loop checks both.
void AttributesDialogsTest::tiltDialogsLookAsGiven()
{
    // 143 x 93 units = 253.55 x 150.03 px
    const struct {
        std::function<std::unique_ptr<CTiltDlg>()> make;
        QString caption;
        int editId;
        int okId;
    } cases[] = {
        {[] { return std::make_unique<CVerticalTiltDlg>(); }, QStringLiteral("垂直方向の傾斜"), 1009, 1023},
        {[] { return std::make_unique<CHorizontalTiltDlg>(); }, QStringLiteral("水平方向の傾斜"), 1008, 1022},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CTiltDlg> dialog = c.make();
        QCOMPARE(dialog->windowTitle(), c.caption);
        QCOMPARE(dialog->size(), QSize(254, 150));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        auto* edit = Child<QLineEdit>(*dialog, QStringLiteral("edit%1").arg(c.editId));
        auto* ok = Child<QPushButton>(*dialog, QStringLiteral("ok%1").arg(c.okId));
        QVERIFY(edit && ok);
        // The box starts with 0, which is a valid angle, so OK can be enabled from the beginning
        // here, unlike in most of the option dialogs.
        QCOMPARE(edit->text(), QStringLiteral("0"));
        QCOMPARE(edit->accessibleName(), c.caption);
        QVERIFY(ok->isEnabled());
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("picture"))->pixmap().toImage().width() > 0);
        // The unit label is searched by its text among all the labels, so the test does not depend
        // on a name for it or on its position.
        bool hasDegrees = false;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            hasDegrees = hasDegrees || label->text() == QStringLiteral("度");
        QVERIFY(hasDegrees);

        // Esc reads nothing.
        dialog->show();
        // 30 would be accepted by OK. Since Value still gives 0 after Esc, the dialog must read
        // the box when it accepts and not while the text changes.
        edit->setText(QStringLiteral("30"));
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(dialog->Value(), 0.0f);
    }
}

// One accepted text and one refusal of each kind are enough here; the finer limits are covered by
// the table of the rule itself.
void AttributesDialogsTest::tiltDialogKeepsRefusedInputOpen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("45 closes") << "45" << true;
    QTest::newRow("91 stays") << "91" << false;
    QTest::newRow("abc stays") << "abc" << false;
}

void AttributesDialogsTest::tiltDialogKeepsRefusedInputOpen()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    CHorizontalTiltDlg dialog;
    QStringList messages;
    // Puts the messages into a list, so a refusal can be counted and the test has no message to
    // dismiss.
    dialog.SetMessageSink([&](const QString& message) { messages << message; });
    dialog.show();
    auto* edit = Child<QLineEdit>(dialog, QStringLiteral("edit1008"));
    edit->setText(text);
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("ok1022")), Qt::LeftButton);

    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(messages.size(), accepted ? 0 : 1);
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Value(), text.toFloat());
    } else {
        // After a refusal the box has the focus again with its whole text selected, so the next
        // key typed replaces the bad input.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(edit));
        QCOMPARE(edit->selectedText(), text);
    }
}

// The name passed to the constructor is both the text in the box and the result when OK is pressed
// without typing.
void AttributesDialogsTest::nameDialogLooksAsGiven()
{
    CRegisterNameDlg dialog(QStringLiteral("建造物3"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("登録名入力"));
    // 119 x 129 units = 210.99 x 208.11 px
    QCOMPARE(dialog.size(), QSize(211, 208));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    auto* edit = Child<QLineEdit>(dialog, QStringLiteral("edit1058"));
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("建造物3"));
    QCOMPARE(edit->accessibleName(), QStringLiteral("登録名を入力してください"));
    QCOMPARE(Child<QPushButton>(dialog, QStringLiteral("ok1"))->text(), QStringLiteral("OK"));
    QCOMPARE(Child<QPushButton>(dialog, QStringLiteral("cancel2"))->text(), QStringLiteral("ｷｬﾝｾﾙ"));

    dialog.show();
    QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("ok1")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Name(), QStringLiteral("建造物3"));
}

// The limit is counted in bytes of code page 932 and not in characters: ten kanji fill the twenty
// bytes just as twenty ASCII letters do.
void AttributesDialogsTest::nameBoxTakesTwentyBytesWhileTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // A double-byte character counts twice.
    QTest::newRow("10 double-byte characters pass") << QString(10, u'建') << QString(10, u'建');
    QTest::newRow("the 11th does not") << QString(11, u'建') << QString(10, u'建');
    QTest::newRow("20 ASCII letters pass") << QString(20, u'a') << QString(20, u'a');
    QTest::newRow("the 21st does not") << QString(21, u'a') << QString(20, u'a');
    // Half-width katakana are one byte each.
    QTest::newRow("20 half-width katakana pass") << QString(21, u'ｱ') << QString(20, u'ｱ');
    // At 19 bytes a two-byte character would make 21 and is dropped, but the box is not closed for
    // that: the letter after it brings the total to exactly 20 and is kept.
    QTest::newRow("19 ASCII, then a double-byte character does not fit")
        << QString(19, u'a') + QStringLiteral("建a") << QString(19, u'a') + QStringLiteral("a");
}

void AttributesDialogsTest::nameBoxTakesTwentyBytesWhileTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // The braces matter: with round brackets the line would declare a function instead of a
    // dialog.
    CRegisterNameDlg dialog(QString{});
    dialog.show();
    auto* edit = Child<QLineEdit>(dialog, QStringLiteral("edit1058"));
    // Sends one key event for each character, so the limit is applied step by step as in real
    // typing. Setting the whole text at once would go past it, which the refusal test makes use
    // of.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(edit->text(), kept);
}

void AttributesDialogsTest::nameDialogRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted
    // Ten characters of two bytes each, which is exactly the limit and therefore accepted.
    QTest::newRow("20 bytes") << QString(10, u'建') << QString();
    QTest::newRow("empty") << QString() << QString();
    // Only a name put into the box past the typing limit can be too long at OK.
    QTest::newRow("21 bytes") << QString(21, u'a') << QStringLiteral("20 文字以内で入力してください。");
    QTest::newRow("an emoji") << QStringLiteral("家\U0001F3E0") << kRegisterNameCharactersMessage;
    // A Devanagari letter. Unlike the emoji it fits in one UTF-16 unit, so it shows that the
    // refusal depends on the code page and not on surrogate pairs.
    QTest::newRow("a character of another script") << QStringLiteral("\u0915") << kRegisterNameCharactersMessage;
}

void AttributesDialogsTest::nameDialogRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // Different from the name in each row, so the check at the end can tell a kept name from one
    // taken over by mistake.
    CRegisterNameDlg dialog(QStringLiteral("建造物1"));
    QStringList messages;
    dialog.SetMessageSink([&](const QString& text) { messages << text; });
    dialog.show();
    auto* edit = Child<QLineEdit>(dialog, QStringLiteral("edit1058"));
    edit->setText(name);
    // Enter in the box presses the default OK button, so this also covers confirming a name
    // without the mouse.
    QTest::keyClick(edit, Qt::Key_Return);

    if (message.isEmpty()) {
        QVERIFY(messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Name(), name);
    } else {
        QCOMPARE(messages, QStringList{message});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(edit));
        // A refused name is not stored: Name keeps giving the proposal until an accepted one
        // replaces it.
        QCOMPARE(dialog.Name(), QStringLiteral("建造物1"));
    }
}

// Both ways out must behave alike: the dialog is rejected and the text typed into the box is
// dropped.
void AttributesDialogsTest::nameDialogCancelAndEscReadNothing()
{
    for (const bool viaEsc : {false, true}) {
        CRegisterNameDlg dialog(QStringLiteral("建造物2"));
        dialog.show();
        Child<QLineEdit>(dialog, QStringLiteral("edit1058"))->setText(QStringLiteral("東側"));
        if (viaEsc)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("cancel2")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Name still gives the proposal after a cancel, and not an empty string, so a caller has
        // to look at the dialog's result before using it.
        QCOMPARE(dialog.Name(), QStringLiteral("建造物2"));
    }
}

// Creates a full widget application, which the real dialogs, their focus and their pictures need.
QTEST_MAIN(AttributesDialogsTest)
#include "attributes_dialogs_test.moc"
