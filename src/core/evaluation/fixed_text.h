#pragma once

#include <string>

namespace quorvel {

// `value` in fixed notation with `decimals` digits after a point, exactly as printf's "%.*f" writes
// it in the "C" locale (correctly rounded), whatever locale the C library has been set to: the
// program's numbers always show a point.
std::string FixedText(double value, int decimals);

} // namespace quorvel
