#pragma once

#include <span>

#include "gui/common/command_id.h"

namespace quorvel::gui {

// The step dialogs of the guide, in the order a run meets them.
enum class GuideStep {
    Step1_1,
    Step1_2,
    Step1_3,
    Step1_4,
    Step1_5,
    Step1_7,
    Step2_1,
    Step2_2,
    Step2_3,
    Step3_1,
    Step3_2,
    Step3_3,
    Step4_1,
    DesignChange,
    Step4_2,
};

// The input examples a step can show; what each one highlights is the example's business.
enum class GuideExample {
    None,
    FaceOutlines,
    FaceBrightness,
    FaceTilt,
    FaceRecesses,
    OtherFaces,
    PeriodicRows,
    LoneParts,
};

// What a button of a step does.
enum class GuideAction {
    None, // an unused entry of the table
    Next, // opens the step's successor, then closes the step
    BuildingInput, // by mode: the second building (A), the design change (B), or nothing
    ShowResult, // opens "手順4-2"
    Finish, // ends the run
    Cancel, // ends the run
    ShowExample, // shows the step's input example
};

// Positions and sizes are in dialog units.
struct GuideButton {
    GuideAction action;
    int id; // the control's number; the button's object name is "button<id>"
    const char* label;
    int x;
    int y;
    bool isDefault;
};

// One picture of a tool-bar button; its drawing and its name come from the command table.
struct GuidePicture {
    CommandId command; // Separator for an unused entry; the picture's object name is "picture<number>"
    int x;
    int y;
};

struct GuideStepInfo {
    GuideStep step;
    int templateId;
    const char* caption;
    const char* heading;
    const char* text;
    int width;
    int height;
    // The text's box.
    int textX;
    int textY;
    int textWidth;
    int textHeight;
    GuideStep successor; // where "Next" leads; unused by steps without one
    GuideExample example;
    GuideButton buttons[4];
    GuidePicture pictures[4];
};

const GuideStepInfo& StepInfo(GuideStep step);
std::span<const GuideStepInfo> GuideSteps();

// Every button is this wide and this high.
inline constexpr int kGuideButtonWidth = 50;
inline constexpr int kGuideButtonHeight = 14;

} // namespace quorvel::gui
