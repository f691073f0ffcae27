#pragma once

#include <optional>

#include <QString>

#include "core/model/placed_photograph.h"

namespace quorvel::gui {

// The attribute dialogs that offer a fixed set of choices, each choice a value.
enum class OptionDialog {
    Brightness, // "明度入力": 1..5
    Recess, // "直角の凹み入力": 0..4
    Concave, // "凹部入力": 1..5
    TopShape, // "凹部の上部形状": 0..1
    Convex, // "凸部入力": 1..5
    Curvature, // "湾曲設定": 1..5
};

// The two tilt dialogs, each asking for degrees from 0 to 90.
enum class TiltDialog {
    Vertical, // "垂直方向の傾斜"
    Horizontal, // "水平方向の傾斜"
};

// The questions tools and view commands put to the user. The program answers them with modal
// dialogs; tests answer them directly, so no test waits for a person. A dialog dismissed with Esc
// or its close box answers nothing, and the command then changes nothing.
class ToolPrompts {
public:
    virtual ~ToolPrompts() = default;

    // The element count of a new periodic group, 2..10000. A dismissed dialog gives its initial 2.
    virtual int AskCount() = 0;
    // A message box with the program's caption, an OK button and a warning icon.
    virtual void ShowMessage(const QString& text) = 0;
    // The photograph file to open; nothing when the user cancels.
    virtual std::optional<QString> AskPhotographPath() = 0;

    // The value of the chosen option; nothing when the dialog was dismissed.
    virtual std::optional<int> AskOption(OptionDialog dialog) = 0;
    // An angle in degrees, 0..90; nothing when the dialog was dismissed.
    virtual std::optional<float> AskTilt(TiltDialog dialog) = 0;
    // The name to register a building under, at most 20 bytes in code page 932 (so every character
    // has a code page 932 form), starting from `proposed`; nothing on Cancel.
    virtual std::optional<QString> AskRegisterName(const QString& proposed) = 0;
    // "カメラ設定": the camera `placed` was taken with, as the person sets it; nothing on Cancel.
    virtual std::optional<PhotographCamera> AskCamera(const PlacedPhotograph& placed) = 0;
    // "建造物の登録数が足りません": the notice that a comparison needs two registered buildings.
    virtual void ShowFewBuildingsNotice() = 0;
    // Where to write a comparison report (a PDF), starting from `suggested`; nothing on Cancel. The
    // answer is written under exactly that name: the asker adds the extension to a name typed
    // without one before it asks about replacing an existing file.
    virtual std::optional<QString> AskReportPath(const QString& suggested) = 0;
    // Where to write a graph as a picture (PNG or SVG), starting from `suggested`; nothing on Cancel.
    // As for reports, the answer carries the chosen format's extension.
    virtual std::optional<QString> AskPicturePath(const QString& suggested) = 0;
    // Where to write a table as CSV, starting from `suggested`; nothing on Cancel. As for reports,
    // the answer carries the extension.
    virtual std::optional<QString> AskCsvPath(const QString& suggested) = 0;
};

} // namespace quorvel::gui
