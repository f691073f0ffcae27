#pragma once

#include <optional>

#include <QString>

#include "core/evaluation/camera_settings.h"

namespace quorvel::gui {

// A number typed into a box of "カメラ設定", read back on OK.
struct SettingInput {
    std::optional<double> value; // set when the text is a number within the range
    QString message; // otherwise why not, naming the box
};

// Reads `text` as a decimal number, with a point whatever the locale, spaces around it allowed;
// full-width digits and signs ("２６", "－５") and the minus sign read as typed on a Japanese
// keyboard. Refuses any other text, "nan" and "inf" among them, and a number outside `range`, with
// the program's message for the box called `name`.
SettingInput ReadSetting(const QString& text, SettingRange range, const QString& name);

// `value` as the dialog shows it: one decimal, none when it is 0 ("26", "69.4", "-5").
QString SettingText(double value);

} // namespace quorvel::gui
