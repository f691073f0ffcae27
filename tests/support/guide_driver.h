#pragma once

// Drives the guide as a person would: starts a run through its command, answers the modal mode
// choice, and presses the buttons of the step on screen.

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "gui/app/main_frame.h"
#include "gui/common/command_id.h"
#include "gui/guide/guide_step_dlg.h"
#include "gui/guide/mode_select_dlg.h"

namespace quorvel::gui::testing {

struct GuideDriver {
    explicit GuideDriver(CMainFrame& frame) : frame(frame) {}

    // Runs "入力支援画面表示"; `act` gets the mode choice while it is shown modally and must close
    // it. A mode choice that does not appear, or that `act` leaves open, fails the caller's checks
    // rather than hanging: a watchdog closes whatever is modal after five seconds.
    void Start(const std::function<void(CModeSelectDlg&)>& act)
    {
        seenModeChoice = false;
        QTimer::singleShot(0, [this, act] {
            if (auto* choice = qobject_cast<CModeSelectDlg*>(QApplication::activeModalWidget())) {
                seenModeChoice = true;
                modeChoiceWasModal = choice->isModal();
                modeChoicePosition = choice->pos();
                act(*choice);
            }
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        watchdog.start(5000);
        frame.Action(CommandId::ShowGuide)->trigger();
        FreeClosedWindows();
    }

    static void Click(QWidget& dialog, const QString& name)
    {
        if (auto* button = dialog.findChild<QAbstractButton*>(name))
            button->click();
    }
    // The mode choice's answers.
    static void ChooseA(CModeSelectDlg& choice) { Click(choice, QStringLiteral("radio1002")); }
    static void ChooseB(CModeSelectDlg& choice) { Click(choice, QStringLiteral("radio1003")); }
    static void Ok(CModeSelectDlg& choice) { Click(choice, QStringLiteral("button1")); }
    static void Cancel(CModeSelectDlg& choice) { Click(choice, QStringLiteral("button2")); }

    // Every step dialog still alive, shown or not.
    QList<CGuideStepDlg*> Alive() const { return frame.findChildren<CGuideStepDlg*>(Qt::FindDirectChildrenOnly); }
    QList<CGuideStepDlg*> Shown() const
    {
        QList<CGuideStepDlg*> shown;
        for (CGuideStepDlg* step : Alive())
            if (step->isVisible())
                shown << step;
        return shown;
    }
    // The one step on screen; null when there is none or more than one.
    CGuideStepDlg* Current() const
    {
        const QList<CGuideStepDlg*> shown = Shown();
        return shown.size() == 1 ? shown.front() : nullptr;
    }
    QString CurrentCaption() const { return Current() != nullptr ? Current()->windowTitle() : QString(); }
    QString CurrentText() const
    {
        const auto* text = Current() != nullptr ? Current()->findChild<QLabel*>(QStringLiteral("text")) : nullptr;
        return text != nullptr ? text->text() : QString();
    }

    // Clicks the button numbered `id` of the step on screen; false when there is no such button.
    bool Press(int id)
    {
        CGuideStepDlg* step = Current();
        auto* button =
            step != nullptr ? step->findChild<QAbstractButton*>(QStringLiteral("button%1").arg(id)) : nullptr;
        if (button == nullptr)
            return false;
        button->click();
        FreeClosedWindows();
        return true;
    }

    // Closed steps free themselves once control is back in the event loop; this is that moment.
    static void FreeClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CMainFrame& frame;
    bool seenModeChoice = false;
    bool modeChoiceWasModal = false;
    QPoint modeChoicePosition;
};

// The next buttons of the steps from "手順1-1" to "手順3-3", in order: one input of a building.
inline constexpr int kInputRoad[] = {1028, 1029, 1031, 1033, 1035, 1038, 1039, 1041, 1042, 1043, 1044, 1046};

} // namespace quorvel::gui::testing
