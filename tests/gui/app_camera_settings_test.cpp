// "カメラ設定" through the real main window and its real dialog, typed from the keyboard: the 形態率
// window follows, undo takes it back, a bad value keeps the dialog open, and the file keeps the camera.
#include <functional>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/camera_settings.h"
#include "core/evaluation/fixed_text.h"
#include "core/evaluation/form_factor.h"
#include "gui/evaluation/camera_dlg.h"
#include "gui/evaluation/camera_input.h"
#include "gui/evaluation/form_factor_wnd.h"
#include "gui/tools/selection.h"
#include "gui/view/kuoberu_view.h"
#include "support/patterned_image.h"
#include "support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::gui;
using quorvel::gui::testing::PatternedImage;
using quorvel::gui::testing::ShellFixture;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// The main window with the program's own dialogs, shown and active.
struct Window {
    Window()
    {
        shell.frame->show();
        active = QTest::qWaitForWindowActive(shell.frame.get());
    }

    // A photograph whose file records no lens (a bitmap has no EXIF), with one face traced over it.
    void OpenPhotograph(const QString& folder = {})
    {
        const QString path = (folder.isEmpty() ? shell.dir.path() : folder) + QStringLiteral("/street.bmp");
        QVERIFY(PatternedImage(kWidth, kHeight).save(path, "BMP"));
        QVERIFY(shell.frame->View()->OpenPhotograph(path));
        const QRect box = shell.frame->View()->PhotographRect();
        FigureList faces;
        faces.push_back(testing::MakeRect(box.left() + box.width() * 3 / 10, box.top() + box.height() / 5,
            box.left() + box.width() * 7 / 10, box.top() + box.height() / 2));
        shell.doc.History().AddFigures(EditKind::CreateRect, std::move(faces));
    }

    CFormFactorWnd* OpenFormFactor()
    {
        shell.frame->Action(CommandId::FormFactor)->trigger();
        return shell.frame->FormFactorWindow();
    }

    // What the accessibility tree offers of the 形態率 diagram.
    QString Read() const
    {
        CFormFactorWnd* window = shell.frame->FormFactorWindow();
        auto* diagram = window ? window->findChild<SkyDiagramWidget*>() : nullptr;
        QAccessibleInterface* accessible = diagram ? QAccessible::queryAccessibleInterface(diagram) : nullptr;
        return accessible ? accessible->text(QAccessible::Description) : QString();
    }

    // The first line as the core gives the value for the document's figures through `camera`.
    QString Expected(const PinholeCamera& camera) const
    {
        const QRect box = shell.frame->View()->PhotographRect();
        const PhotographBox drawn{
            double(box.left()), double(box.top()), double(box.left() + box.width()), double(box.top() + box.height())};
        const FormFactor value = FormFactorOf(shell.doc.GetFigures(), drawn, camera);
        return QStringLiteral("形態率: %1 %").arg(QString::fromStdString(FixedText(value.share.formFactor * 100, 2)));
    }

    // Runs `open`, which opens "カメラ設定"; `act` gets the dialog once it is shown. A message box the
    // dialog opens meanwhile is read into `messages` and closed with Enter; whatever is still open at
    // the end is dismissed with Esc, so that a dialog `act` left open cannot hang the test.
    void WithDialog(const std::function<void()>& open, const std::function<void(CCameraDlg&)>& act)
    {
        dialogs = 0;
        // Two timers: a timer is not run again while its own call is still under way, and a message
        // box opens inside `act`.
        QTimer boxes;
        boxes.setInterval(0);
        QObject::connect(&boxes, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            messages << box->text();
            box->accept();
        });
        boxes.start();
        QTimer poll;
        poll.setInterval(0);
        bool acting = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CCameraDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() || acting)
                return;
            acting = true;
            ++dialogs;
            // Typed into once it has the keyboard.
            if (Activate(*dialog))
                act(*dialog);
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
            acting = false;
        });
        poll.start();
        open();
        // The dialog's modal loop has ended.
        poll.stop();
        boxes.stop();
    }

    // "ﾌｧｲﾙ(&F)" → "カメラ設定(&C)..." from the keyboard.
    void FromMenu()
    {
        QMenu* file = shell.frame->menuBar()->actions().value(0)->menu();
        QTest::keyClick(shell.frame.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(file));
        QTest::keyClick(file, Qt::Key_C);
    }

    // Gives `window` the keyboard, as a window manager gives it to a window that opens or one that
    // a closed dialog leaves behind; the offscreen platform does not.
    static bool Activate(QWidget& window)
    {
        window.activateWindow();
        return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
    }

    static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    ShellFixture shell;
    bool active = false;
    int dialogs = 0;
    QStringList messages;
};

PlacedPhotograph Placed(const CKuoberuDoc& doc)
{
    return doc.GetPlacedPhotograph().value_or(PlacedPhotograph{});
}

} // namespace

class AppCameraSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { g_selection.clear(); }
    void enabledOnlyWithAPhotograph();
    void typedCameraIsMeasuredAndOneUndoStep();
    void badValueKeepsTheDialogOpenAndSwitchingUnitsConverts();
    void theFileKeepsTheCamera();
};

void AppCameraSettingsTest::enabledOnlyWithAPhotograph()
{
    Window w;
    QAction* item = w.shell.frame->Action(CommandId::CameraSettings);
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("カメラ設定(&C)..."));
    QVERIFY(!item->statusTip().isEmpty());
    QVERIFY(!item->isEnabled());
    w.OpenPhotograph();
    QVERIFY(item->isEnabled());
    // Undoing the photograph's placement takes the camera's meaning away with it.
    w.shell.frame->Action(CommandId::EditUndo)->trigger();
    w.shell.frame->Action(CommandId::EditUndo)->trigger();
    QCOMPARE(w.shell.doc.GetPlacedPhotograph(), std::nullopt);
    QVERIFY(!item->isEnabled());
    w.shell.frame->Action(CommandId::EditRedo)->trigger();
    QVERIFY(item->isEnabled());
}

void AppCameraSettingsTest::typedCameraIsMeasuredAndOneUndoStep()
{
    Window w;
    QVERIFY(w.active);
    w.OpenPhotograph();
    QVERIFY(w.OpenFormFactor() != nullptr);
    QVERIFY2(w.Read().startsWith(QStringLiteral("カメラが不明です")), qPrintable(w.Read()));
    QVERIFY(!w.Read().contains(QStringLiteral("形態率: ")));
    QVERIFY(Window::Activate(*w.shell.frame));
    w.shell.doc.SetModified(false);
    const std::size_t steps = w.shell.doc.History().StepCount();

    // 28 mm and 10 degrees up, typed.
    w.WithDialog([&] { w.FromMenu(); },
        [&](CCameraDlg& dialog) {
            auto* focal = dialog.findChild<QLineEdit*>(QStringLiteral("focal"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focal));
            QCOMPARE(focal->text(), QString());
            QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("focalNote"))->text(), kFocalUnrecorded);
            Window::Type(QStringLiteral("28"));
            Window::Press(Qt::Key_P, Qt::AltModifier);
            Window::Type(QStringLiteral("10"));
            Window::Press(Qt::Key_Return);
        });
    QCOMPARE(w.dialogs, 1);
    QVERIFY(w.messages.isEmpty());

    const double focalPx = FocalPxFrom35mm(28, kWidth, kHeight);
    QVERIFY(Placed(w.shell.doc).camera == (PhotographCamera{focalPx, FocalSource::User, 10.0}));
    const QStringList lines = w.Read().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 3, qPrintable(w.Read()));
    QCOMPARE(lines[0], w.Expected({kWidth, kHeight, focalPx, 10.0}));
    QCOMPARE(lines[2],
        QStringLiteral("カメラ: 焦点距離 %1 px (入力値)、仰角 10.0° (入力値)")
            .arg(QString::fromStdString(FixedText(focalPx, 1))));
    // One step, named, and the document is modified.
    QCOMPARE(w.shell.doc.History().StepCount(), steps + 1);
    QVERIFY(w.shell.doc.IsModified());
    QVERIFY(w.shell.frame->Action(CommandId::EditUndo)->statusTip().endsWith(QStringLiteral(": カメラ設定")));

    // Ctrl+Z: no focal length again; Ctrl+Y: the value again.
    QVERIFY(Window::Activate(*w.shell.frame));
    QTest::keyClick(w.shell.frame.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY2(w.Read().startsWith(QStringLiteral("カメラが不明です")), qPrintable(w.Read()));
    QVERIFY(!w.shell.doc.IsModified());
    QTest::keyClick(w.shell.frame.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.Read().section(QLatin1Char('\n'), 0, 0), lines[0]);

    // OK with nothing changed records nothing.
    QVERIFY(Window::Activate(*w.shell.frame));
    w.WithDialog([&] { w.FromMenu(); }, [](CCameraDlg&) { Window::Press(Qt::Key_Return); });
    QCOMPARE(w.dialogs, 1);
    QCOMPARE(w.shell.doc.History().StepCount(), steps + 1);
    QCOMPARE(w.shell.doc.History().UndoKind(), EditKind::CameraSettings);
}

void AppCameraSettingsTest::badValueKeepsTheDialogOpenAndSwitchingUnitsConverts()
{
    Window w;
    w.OpenPhotograph();
    const double focalPx = FocalPxFrom35mm(28, kWidth, kHeight);
    QVERIFY(w.shell.doc.History().ChangeCamera({focalPx, FocalSource::User, 0.0}));
    const std::size_t steps = w.shell.doc.History().StepCount();

    w.WithDialog([&] { w.shell.frame->OnCommand(CommandId::CameraSettings); },
        [&](CCameraDlg& dialog) {
            auto* focal = dialog.findChild<QLineEdit*>(QStringLiteral("focal"));
            auto* pitch = dialog.findChild<QLineEdit*>(QStringLiteral("pitch"));
            QCOMPARE(focal->text(), QStringLiteral("28"));
            // The angle of view of the same lens: 2 atan(300 / f).
            Window::Press(Qt::Key_H, Qt::AltModifier);
            // A button's letter clicks it the way a press shows itself, a moment later.
            QTRY_COMPARE(focal->text(), SettingText(HorizontalViewFromPx(focalPx, kWidth)));
            QVERIFY(focal->text() != QStringLiteral("28"));
            // A pitch beyond straight up: the message, and the dialog stays with what was typed.
            Window::Press(Qt::Key_P, Qt::AltModifier);
            Window::Type(QStringLiteral("95"));
            Window::Press(Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QCOMPARE(w.messages, QStringList{QStringLiteral("仰角には -89 から 89 までの数字を入力してください。")});
            QCOMPARE(pitch->text(), QStringLiteral("95"));
            // Back from the message box (which the offscreen platform does not do by itself), the
            // keyboard is in the refused box, its text selected to be typed over.
            QVERIFY(Window::Activate(dialog));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pitch));
            QCOMPARE(pitch->selectedText(), QStringLiteral("95"));
            // Typed over, it closes.
            Window::Type(QStringLiteral("5"));
            Window::Press(Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        });
    QCOMPARE(w.dialogs, 1);
    // The focal length left as shown in the other unit is the same lens, exactly.
    QVERIFY(Placed(w.shell.doc).camera == (PhotographCamera{focalPx, FocalSource::User, 5.0}));
    QCOMPARE(w.shell.doc.History().StepCount(), steps + 1);
}

void AppCameraSettingsTest::theFileKeepsTheCamera()
{
    const PhotographCamera set{
        FocalPxFromUnit(FocalUnit::HorizontalView, 70, kWidth, kHeight), FocalSource::User, -4.5};
    // Outlives the first program's own folder.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("camera.kbr"));
    QString measured;
    {
        Window w;
        w.OpenPhotograph(folder.path());
        QVERIFY(w.shell.doc.History().ChangeCamera(set));
        QVERIFY(w.OpenFormFactor() != nullptr);
        measured = w.Read();
        QVERIFY2(measured.startsWith(QStringLiteral("形態率: ")), qPrintable(measured));
        w.shell.prompts.QueueSavePath(path);
        w.shell.frame->OnCommand(CommandId::FileSaveAs);
        QVERIFY(w.shell.prompts.AllAnswersUsed());

        // What quorvel-cli reads of the file.
        QProcess cli;
        cli.start(QStringLiteral(QUORVEL_CLI), {QStringLiteral("dump"), path});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject photograph =
            QJsonDocument::fromJson(cli.readAllStandardOutput()).object()[QStringLiteral("photograph")].toObject();
        QCOMPARE(photograph[QStringLiteral("focalSource")].toString(), QStringLiteral("user"));
        // The dump's numbers are single-precision, as the figures' are.
        QCOMPARE(float(photograph[QStringLiteral("focalPx")].toDouble()), float(*set.focalPx));
        QCOMPARE(photograph[QStringLiteral("pitchDegrees")].toDouble(), -4.5);
    }
    // Opened in a program started anew, with settings of its own: the camera comes from the file.
    Window again;
    QVERIFY(again.shell.frame->Documents().OpenDropped(path));
    QTRY_VERIFY_WITH_TIMEOUT(!again.shell.frame->View()->IsLoadingPhotograph(), 10000);
    QVERIFY(Placed(again.shell.doc).camera == set);
    QVERIFY(again.shell.frame->Action(CommandId::CameraSettings)->isEnabled());
    QVERIFY(again.OpenFormFactor() != nullptr);
    QCOMPARE(again.Read(), measured);
}

QTEST_MAIN(AppCameraSettingsTest)
#include "app_camera_settings_test.moc"
