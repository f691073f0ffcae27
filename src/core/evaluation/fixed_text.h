#pragma once

#include <string>

namespace quorvel {

// `value` in fixed notation with `decimals` digits after a point, exactly as printf's "%.*f" writes
// it in the "C" locale (correctly rounded, an exact tie to the even digit, as the C library does
// in its default rounding mode), whatever locale the C library has been set to: the program's
// numbers always show a point. Every number with decimals that the program shows is written by this
// function, so that one value never shows as two texts.
std::string FixedText(double value, int decimals);

// A reflection value as every place shows it (the graph window, the tables, the report, the
// command-line tool): printf's "%f" of the float, six decimals. 130903.2265625 is "130903.226562".
std::string ReflectionValueText(float value);

} // namespace quorvel
