// "カメラ設定" on its own: what it shows of the photograph's camera, the two units of the focal length,
// what OK makes of the boxes, refusals, the keyboard, accessible names and room for every text.
#include <cmath>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/evaluation/camera_settings.h"
#include "gui/evaluation/camera_dlg.h"
#include "gui/evaluation/camera_input.h"
#include "support/dialog_font.h"

using namespace quorvel;
using namespace quorvel::gui;

// Drives the camera dialog through its own widgets, with clicks and key presses, and then compares
// the camera it hands back, the messages it sent and where the focus went. Number reading is also
// tested alone, through a table whose SettingRange column needs this declaration to be stored in a
// QVariant. The other tests build a PlacedPhotograph, open a fresh Dialog on it and find the
// controls by object name. A rule runs through them: the camera stays exactly as given unless a
// box was edited and OK accepted it.
Q_DECLARE_METATYPE(quorvel::SettingRange)

namespace {

// A 4000 x 3000 photograph whose file recorded the lens as 3000 pixels: 3000 x 43.2666 / 5000 =
// 25.96 mm (shown "26"), 2 atan(2000 / 3000) = 67.38 degrees across (shown "67.4").
PlacedPhotograph Photograph(PhotographCamera camera = {3000.0, FocalSource::Exif35mm, 0.0})
{
    PlacedPhotograph placed;
    placed.path = "/photos/street.jpg";
    placed.width = 4000;
    placed.height = 3000;
    placed.box = {0, 0, 400, 300};
    placed.camera = camera;
    return placed;
}

// Finds a descendant by both type and object name. qFatal ends the program when there is none, so
// callers may dereference the result without a check; renaming a control in the dialog stops the
// whole run here.
template <typename T> T* Child(const QWidget& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    if (child == nullptr)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// A dialog shown over a message sink the test reads.
struct Dialog {
    explicit Dialog(const PlacedPhotograph& placed) : dialog(placed)
    {
        // The sink collects messages in a list instead of letting them open a box, which would
        // block the test. It captures this, so the Dialog must stay where it was constructed.
        dialog.SetMessageSink([this](const QString& message) { messages << message; });
        dialog.show();
    }
    QLineEdit& Focal() { return *Child<QLineEdit>(dialog, QStringLiteral("focal")); }
    QLineEdit& Pitch() { return *Child<QLineEdit>(dialog, QStringLiteral("pitch")); }
    QString Note() { return Child<QLabel>(dialog, QStringLiteral("focalNote"))->text(); }
    QRadioButton& Equivalent() { return *Child<QRadioButton>(dialog, QStringLiteral("equivalent35mm")); }
    QRadioButton& HorizontalView() { return *Child<QRadioButton>(dialog, QStringLiteral("horizontalView")); }
    void Ok() { QTest::mouseClick(Child<QPushButton>(dialog, QStringLiteral("ok")), Qt::LeftButton); }
    // Replaces the box's text as typing would.
    static void Type(QLineEdit& edit, const QString& text)
    {
        // Selecting and deleting first means that typing an empty string leaves the box empty,
        // which the "focal emptied" row relies on. Key events also make the line edit emit
        // textEdited, which setText does not.
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
    }

    CCameraDlg dialog;
    QStringList messages;
};

} // namespace

class EvaluationCameraDialogTest : public QObject {
    Q_OBJECT
private slots:
    void readsNumbersAsTyped_data();
    void readsNumbersAsTyped();
    void showsTheFilesLensAndKeepsItExactlyWhenLeftAsShown();
    void switchingUnitsConvertsTheNumberAndKeepsTheCamera();
    void aTypedFocalLengthAndPitchAreThePersons();
    void unknownLensLeavesTheBoxEmptyAndSaysSo();
    void refusedValuesKeepTheDialogOpen_data();
    void refusedValuesKeepTheDialogOpen();
    void cancelAndEscChangeNothing();
    void keyboardReachesEveryControlInOrder();
    void everyControlIsNamedAndEveryTextHasRoom();
};

// An accepted row has an empty message. A refused row has NaN and one of two messages: text that
// is no number asks for a number, while a number outside the range is answered with the limits.
void EvaluationCameraDialogTest::readsNumbersAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SettingRange>("range");
    QTest::addColumn<double>("value"); // NaN: refused
    QTest::addColumn<QString>("message");

    const SettingRange pitch = kPitchRange;
    const QString number = QStringLiteral("仰角には数字を入力してください。");
    const QString range = QStringLiteral("仰角には -89 から 89 までの数字を入力してください。");
    QTest::newRow("whole") << "26" << kEquivalent35mmRange << 26.0 << QString();
    QTest::newRow("spaces and decimals") << " 12.5 " << pitch << 12.5 << QString();
    QTest::newRow("plus") << "+3" << pitch << 3.0 << QString();
    QTest::newRow("negative") << "-89" << pitch << -89.0 << QString();
    // Japanese input methods often leave digits and the full stop in full width; they must read
    // the same as 26.5.
    QTest::newRow("full-width digits") << "２６．５" << pitch << 26.5 << QString();
    QTest::newRow("full-width minus") << "－５" << pitch << -5.0 << QString();
    // This is the mathematical minus, a different character from both the ASCII hyphen and the
    // full-width minus of the row above.
    QTest::newRow("minus sign") << "−5" << pitch << -5.0 << QString();
    QTest::newRow("exponent") << "1e1" << pitch << 10.0 << QString();
    QTest::newRow("empty") << "" << pitch << qQNaN() << number;
    QTest::newRow("letters") << "abc" << pitch << qQNaN() << number;
    // The comma is neither a decimal point nor a thousands separator. Dropped as a separator it
    // would leave 125, which is beyond 89 and would bring the range message instead.
    QTest::newRow("decimal comma") << "12,5" << pitch << qQNaN() << number;
    QTest::newRow("number and text") << "12度" << pitch << qQNaN() << number;
    QTest::newRow("two signs") << "+-5" << pitch << qQNaN() << number;
    QTest::newRow("nan") << "nan" << pitch << qQNaN() << number;
    QTest::newRow("infinity") << "inf" << pitch << qQNaN() << number;
    // The limits themselves are allowed, as the "-89" row shows; refusal starts just past them.
    QTest::newRow("just above") << "89.01" << pitch << qQNaN() << range;
    QTest::newRow("just below") << "-89.5" << pitch << qQNaN() << range;
    // The message is put together from the label and the range passed in, so the pitch's label
    // appears here with the lens's limits, 5 and 2000.
    QTest::newRow("beyond a lens") << "2000.5" << kEquivalent35mmRange << qQNaN()
                                   << QStringLiteral("仰角には 5 から 2000 までの数字を入力してください。");
}

void EvaluationCameraDialogTest::readsNumbersAsTyped()
{
    QFETCH(QString, text);
    QFETCH(SettingRange, range);
    QFETCH(double, value);
    QFETCH(QString, message);
    const SettingInput input = ReadSetting(text, range, QStringLiteral("仰角"));
    // Whether there is a value is compared before the value itself, because a refused input holds
    // none to dereference.
    QCOMPARE(input.value.has_value(), !std::isnan(value));
    if (input.value)
        QCOMPARE(*input.value, value);
    QCOMPARE(input.message, message);
}

void EvaluationCameraDialogTest::showsTheFilesLensAndKeepsItExactlyWhenLeftAsShown()
{
    // Both numbers carry more digits than the dialog shows: 25.96 mm appears as 26 and 7.123
    // degrees as 7.1.
    const PlacedPhotograph placed = Photograph({3000.0, FocalSource::Exif35mm, 7.123});
    Dialog d(placed);
    QVERIFY(d.Equivalent().isChecked());
    QCOMPARE(d.Focal().text(), QStringLiteral("26"));
    QCOMPARE(d.Note(), kFocalFromFile);
    QCOMPARE(d.Pitch().text(), QStringLiteral("7.1"));
    // OK: the numbers shown are rounded, the camera is not.
    d.Ok();
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QVERIFY(d.messages.isEmpty());
    // Reading the boxes back would change the camera: 26 mm is 26 x 5000 / 43.2666 = 3004.63
    // pixels, not 3000, and the pitch would become 7.1.
    QVERIFY(d.dialog.Camera() == placed.camera);
}

void EvaluationCameraDialogTest::switchingUnitsConvertsTheNumberAndKeepsTheCamera()
{
    const PlacedPhotograph placed = Photograph();
    Dialog d(placed);
    d.HorizontalView().click();
    QCOMPARE(d.Focal().text(), QStringLiteral("67.4"));
    QCOMPARE(d.Note(), kFocalFromFile);
    d.Equivalent().click();
    QCOMPARE(d.Focal().text(), QStringLiteral("26"));
    d.HorizontalView().click();
    d.Ok();
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    // Switching units is not an edit. If the 67.4 on show were taken as typed, the lens would come
    // out at 2000 / tan(33.7) = about 2998.9 pixels and its source would become User.
    QVERIFY(d.dialog.Camera() == placed.camera);

    // A number typed in one unit is shown converted in the other: 50 mm on this photograph is
    // 50 x 5000 / 43.2666 = 5778.13 pixels, 2 atan(2000 / 5778.13) = 38.18 degrees.
    Dialog typed(placed);
    Dialog::Type(typed.Focal(), QStringLiteral("50"));
    QCOMPARE(typed.Note(), kFocalEntered);
    typed.HorizontalView().click();
    QCOMPARE(typed.Focal().text(), QStringLiteral("38.2"));
    // OK after a switch must go back to the number and unit that were typed: 38.2 degrees would
    // give 2000 / tan(19.1) = about 5775.6 pixels instead of 5778.13.
    typed.Ok();
    QCOMPARE(typed.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(typed.dialog.Camera().source, FocalSource::User);
    // The typed 50 mm, not the 38.2 degrees shown of it.
    QCOMPARE(*typed.dialog.Camera().focalPx, FocalPxFromUnit(FocalUnit::Equivalent35mm, 50, 4000, 3000));
}

void EvaluationCameraDialogTest::aTypedFocalLengthAndPitchAreThePersons()
{
    Dialog d(Photograph());
    d.HorizontalView().click();
    // 90 degrees across 4000 pixels: 2000 pixels.
    Dialog::Type(d.Focal(), QStringLiteral("90"));
    Dialog::Type(d.Pitch(), QStringLiteral("-12.5"));
    d.Ok();
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    const PhotographCamera camera = d.dialog.Camera();
    QVERIFY(camera.focalPx.has_value());
    // The tangent of 45 degrees is not exactly 1 in floating point, so the length is compared
    // within a tolerance.
    QVERIFY(std::abs(*camera.focalPx - 2000.0) < 1e-9);
    QCOMPARE(camera.source, FocalSource::User);
    QCOMPARE(camera.pitchDegrees, -12.5);
}

void EvaluationCameraDialogTest::unknownLensLeavesTheBoxEmptyAndSaysSo()
{
    // With no focal length recorded, an untouched empty box is accepted by OK; compare the "focal
    // emptied" row below, where clearing a known lens is refused.
    const PlacedPhotograph placed = Photograph({std::nullopt, FocalSource::Unknown, 0.0});
    Dialog d(placed);
    QCOMPARE(d.Focal().text(), QString());
    QCOMPARE(d.Note(), kFocalUnrecorded);
    // The unit may change with nothing to convert.
    d.HorizontalView().click();
    QCOMPARE(d.Focal().text(), QString());
    QVERIFY(d.messages.isEmpty());
    // The pitch alone: the lens stays unknown.
    Dialog::Type(d.Pitch(), QStringLiteral("20"));
    d.Ok();
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    // Comparing the whole camera shows that editing the pitch does not turn the source into User.
    QVERIFY(d.dialog.Camera() == (PhotographCamera{std::nullopt, FocalSource::Unknown, 20.0}));

    // Typed, then given.
    Dialog typed(placed);
    Dialog::Type(typed.Focal(), QStringLiteral("26"));
    QCOMPARE(typed.Note(), kFocalEntered);
    typed.Ok();
    QCOMPARE(typed.dialog.Camera().source, FocalSource::User);
    QCOMPARE(*typed.dialog.Camera().focalPx, FocalPxFromUnit(FocalUnit::Equivalent35mm, 26, 4000, 3000));
}

void EvaluationCameraDialogTest::refusedValuesKeepTheDialogOpen_data()
{
    QTest::addColumn<bool>("horizontalView");
    QTest::addColumn<QString>("focal");
    QTest::addColumn<QString>("pitch");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("box"); // the box that keeps the focus

    QTest::newRow("focal not a number") << false << "abc"
                                        << "0" << QStringLiteral("焦点距離 (35 mm 換算)には数字を入力してください。")
                                        << "focal";
    // Emptying the box does not mean "lens unknown": the photograph has one, so the empty text is
    // refused as not being a number.
    QTest::newRow("focal emptied") << false << ""
                                   << "0" << QStringLiteral("焦点距離 (35 mm 換算)には数字を入力してください。")
                                   << "focal";
    QTest::newRow("focal too short") << false << "4"
                                     << "0"
                                     << QStringLiteral(
                                            "焦点距離 (35 mm 換算)には 5 から 2000 までの数字を入力してください。")
                                     << "focal";
    // 170 would be a valid 35 mm equivalent, within 5 to 2000, so this row also shows that the
    // limits follow the chosen unit.
    QTest::newRow("view too wide") << true << "170"
                                   << "0"
                                   << QStringLiteral(
                                          "焦点距離 (水平画角)には 1 から 150 までの数字を入力してください。")
                                   << "focal";
    QTest::newRow("pitch straight up") << false << "26"
                                       << "90" << QStringLiteral("仰角には -89 から 89 までの数字を入力してください。")
                                       << "pitch";
    QTest::newRow("pitch with a comma") << false << "26"
                                        << "1,5" << QStringLiteral("仰角には数字を入力してください。") << "pitch";
}

void EvaluationCameraDialogTest::refusedValuesKeepTheDialogOpen()
{
    QFETCH(bool, horizontalView);
    QFETCH(QString, focal);
    QFETCH(QString, pitch);
    QFETCH(QString, message);
    QFETCH(QString, box);
    const PlacedPhotograph placed = Photograph();
    Dialog d(placed);
    // The unit is chosen before typing; afterwards, the click would convert the 170 as millimetres
    // instead of leaving it as an angle.
    if (horizontalView)
        d.HorizontalView().click();
    Dialog::Type(d.Focal(), focal);
    Dialog::Type(d.Pitch(), pitch);
    d.Ok();
    QVERIFY(d.dialog.isVisible());
    // Exactly one message: the other box in each row holds a valid number, and a refusal must not
    // be reported twice.
    QCOMPARE(d.messages, QStringList{message});
    QLineEdit* refused = Child<QLineEdit>(d.dialog, box);
    // Asks the dialog for its focus widget, not the application, so the check does not depend on
    // the window being active.
    QCOMPARE(d.dialog.focusWidget(), static_cast<QWidget*>(refused));
    QCOMPARE(refused->text(), box == QStringLiteral("focal") ? focal : pitch);
    // A refused OK must leave the camera as it was, including the value from the box that was
    // fine.
    QVERIFY(d.dialog.Camera() == placed.camera);

    // What cannot be read cannot be converted either: the unit stays, with the message.
    if (box == QStringLiteral("focal") && !focal.isEmpty()) {
        // Drops the message from the refused OK, so that the count below covers the unit change
        // alone.
        d.messages.clear();
        Dialog::Type(d.Focal(), QStringLiteral("abc"));
        (horizontalView ? d.Equivalent() : d.HorizontalView()).click();
        QCOMPARE(d.messages.size(), 1);
        // The click has already moved the radio buttons, so a refused change has to set them back.
        // The buttons, Unit() and the text must agree, or a later OK would read the number in the
        // wrong unit.
        QCOMPARE(d.HorizontalView().isChecked(), horizontalView);
        QCOMPARE(d.dialog.Unit(), horizontalView ? FocalUnit::HorizontalView : FocalUnit::Equivalent35mm);
        QCOMPARE(d.Focal().text(), QStringLiteral("abc"));
    }
}

void EvaluationCameraDialogTest::cancelAndEscChangeNothing()
{
    const PlacedPhotograph placed = Photograph();
    // Each way out gets its own dialog with both boxes edited first, so there is something to
    // discard.
    for (const bool esc : {false, true}) {
        Dialog d(placed);
        Dialog::Type(d.Focal(), QStringLiteral("50"));
        Dialog::Type(d.Pitch(), QStringLiteral("10"));
        // The key goes to the line edit, which leaves Escape unhandled; it then passes up to the
        // dialog, which rejects.
        if (esc)
            QTest::keyClick(&d.Pitch(), Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(d.dialog, QStringLiteral("cancel")), Qt::LeftButton);
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!d.dialog.isVisible());
        QVERIFY(d.dialog.Camera() == placed.camera);
    }
}

void EvaluationCameraDialogTest::keyboardReachesEveryControlInOrder()
{
    Dialog d(Photograph());
    // QApplication::focusWidget() is null until the window is active, and the key presses below
    // are sent to whatever it returns.
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    // It opens in the focal length, ready to be typed over.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&d.Focal()));
    QCOMPARE(d.Focal().selectedText(), QStringLiteral("26"));
    // Tab runs down the dialog: the pitch, OK, ｷｬﾝｾﾙ, the unit chosen, and back to the focal length.
    const QStringList order{QStringLiteral("pitch"), QStringLiteral("ok"), QStringLiteral("cancel"),
        QStringLiteral("equivalent35mm"), QStringLiteral("focal")};
    // Each Tab is sent to the control the previous one reached, so one wrong stop fails at once.
    // The angle of view is not in the list because Tab stops only at the checked button of an
    // exclusive group.
    for (const QString& name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // The letters: Alt+H chooses the angle of view, Alt+P goes to the pitch, Enter is OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    // A button's letter clicks it the way a press shows itself, a moment later.
    QTRY_VERIFY(d.HorizontalView().isChecked());
    QCOMPARE(d.Focal().text(), QStringLiteral("67.4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&d.Focal()));
    // Nothing is cleared first: this works only if Alt+F selects the whole text, as otherwise the
    // 80 would be added to the 67.4. The final comparison with 80 degrees depends on it, and the
    // pitch below works the same way.
    QTest::keyClicks(&d.Focal(), QStringLiteral("80"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&d.Pitch()));
    QTest::keyClicks(&d.Pitch(), QStringLiteral("15"));
    // Enter is pressed inside the line edit, not on the button, so it accepts only while OK is the
    // dialog's default button.
    QTest::keyClick(&d.Pitch(), Qt::Key_Return);
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    // 80 degrees across 4000 pixels is 2000 / tan(40) = about 2383.5 pixels.
    QVERIFY(std::abs(*d.dialog.Camera().focalPx - FocalPxFromUnit(FocalUnit::HorizontalView, 80, 4000, 3000)) < 1e-9);
    QCOMPARE(d.dialog.Camera().pitchDegrees, 15.0);
}

void EvaluationCameraDialogTest::everyControlIsNamedAndEveryTextHasRoom()
{
    // Whether a text fits depends on the font's measures, so the sizes below mean something only
    // with the dialog font.
    QUORVEL_REQUIRE_DIALOG_FONT();
    // One camera for each focal source used in these tests, because the note beside the focal
    // length changes with the source and each wording needs room.
    for (const PhotographCamera& camera : {PhotographCamera{3000.0, FocalSource::Exif35mm, 0.0},
             PhotographCamera{std::nullopt, FocalSource::Unknown, 0.0},
             PhotographCamera{3000.0, FocalSource::User, 0.0}}) {
        Dialog d(Photograph(camera));
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("カメラ設定"));
        // The angle of view comes last on purpose: the accessible name checked after this loop is
        // the one for that unit.
        for (const bool horizontalView : {false, true}) {
            (horizontalView ? d.HorizontalView() : d.Equivalent()).click();
            for (QWidget* control : d.dialog.findChildren<QWidget*>()) {
                // Widgets that cannot take the focus, such as plain labels, are skipped; only what
                // the keyboard reaches must announce a name.
                if (control->focusPolicy() == Qt::NoFocus)
                    continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                QVERIFY(accessible != nullptr);
                QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
            }
            // Every text within its control, lines wrapped where the control wraps them.
            for (QLabel* label : d.dialog.findChildren<QLabel*>()) {
                // A wrapping label's size hint assumes a width of its own choosing, so the height
                // is asked for at the width it really has. For the same reason the width check
                // below is left to labels that do not wrap.
                const int needed =
                    label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                QVERIFY2(needed <= label->height(), qPrintable(label->text()));
                if (!label->wordWrap())
                    QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
                // geometry() is in the parent's coordinates, so this comparison holds for labels
                // placed directly in the dialog; one moved into a nested container would need
                // mapping first.
                QVERIFY2(d.dialog.rect().contains(label->geometry()), qPrintable(label->text()));
            }
            // A button's size hint includes the radio mark or the frame around the text, so this
            // is stricter than measuring the words alone.
            for (QAbstractButton* button : d.dialog.findChildren<QAbstractButton*>())
                QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
        }
        // The name carries the unit as well as the quantity, so it has to change together with the
        // radio buttons.
        QCOMPARE(d.Focal().accessibleName(), QStringLiteral("焦点距離 (水平画角、度)"));
    }
}

QTEST_MAIN(EvaluationCameraDialogTest)
#include "evaluation_camera_dialog_test.moc"
