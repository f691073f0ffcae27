#pragma once

#include <optional>
#include <string_view>

#include <QString>

namespace quorvel::gui {

inline const QString kTiltNotANumberMessage = QStringLiteral("数字を入力してください。");
inline const QString kTiltOutOfRangeMessage =
    QStringLiteral("%1 から %2 までの数字を入力してください。").arg(0).arg(90);

// The text of a tilt dialog's edit box, read back on OK.
struct TiltInput {
    std::optional<float> degrees; // set when the text is a valid angle
    QString message; // otherwise why not
};

// Accepts exactly what the C library's strtod reads in the "C" locale as the whole text (spaces
// around it allowed) when it is a finite number from 0 to 90: "30", " 45 ", "30.5", "4.5e1".
// Refuses everything else, "nan", "inf" and "30,5" included, whatever the user's locale.
TiltInput CheckTiltInput(std::string_view text);

} // namespace quorvel::gui
