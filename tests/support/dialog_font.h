#pragma once

// The Japanese dialog font, which the tests of sizes and glyphs need installed. Without it fontconfig
// quietly picks a stand-in, and those tests would fail on numbers that say nothing about the cause.

#include <QFontInfo>
#include <QTest>

#include "gui/common/dialog_units.h"

namespace quorvel::gui::testing {

inline constexpr char kDialogFontMissing[] = "the font IPAPGothic is not installed (fonts-ipafont-gothic)";

// IPAPGothic at 9 points on the offscreen platform (96 dpi, so 12 pixels), measured once with
// QFontMetricsF: the 52 letters A-Z a-z advance 368.796875 pixels together, 7.09225 each on
// average; ascent 10.5625 + descent 2.34375 = 12.90625 pixels high. So a horizontal dialog unit
// (a quarter of the average width) is 7.09225 / 4 = 1.77306 pixels and a vertical one (an eighth of
// the height) 12.90625 / 8 = 1.61328 pixels. The tests' expected sizes are worked out from these.

// Whether the dialog font resolves to the family it asks for, not to a stand-in.
inline bool DialogFontInstalled()
{
    const QFont font = DialogFont();
    return QFontInfo(font).family() == font.family();
}

} // namespace quorvel::gui::testing

// Fails the running test function at once, naming the package to install, when the font is missing.
#define QUORVEL_REQUIRE_DIALOG_FONT()                                                                                  \
    QVERIFY2(::quorvel::gui::testing::DialogFontInstalled(), ::quorvel::gui::testing::kDialogFontMissing)
