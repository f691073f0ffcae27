/*
 * Formats numbers as fixed-point text through std::to_chars, which ignores the locale.
 */
#include "core/evaluation/fixed_text.h"

#include <charconv>

namespace quorvel {

std::string FixedText(double value, int decimals)
{
    // The largest double has 309 digits before the point.
    char buffer[512];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Text that does not fit the buffer gives an empty string; the largest double still fits with
    // 201 decimals and a sign.
    if (written.ec != std::errc())
        return std::string();
    return std::string(buffer, written.ptr);
}

std::string ReflectionValueText(float value)
{
    return FixedText(static_cast<double>(value), 6);
}

} // namespace quorvel
