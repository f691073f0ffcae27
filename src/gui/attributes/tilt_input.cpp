#include "gui/attributes/tilt_input.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace quorvel::gui {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The "C" locale, made once: the user's own may spell the decimal point as a comma.
locale_t CLocale()
{
    static const locale_t kLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return kLocale;
}

} // namespace

TiltInput CheckTiltInput(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    const std::string number(text);
    char* end = nullptr;
    errno = 0;
    const double value = number.empty() ? 0.0 : strtod_l(number.c_str(), &end, CLocale());
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value))
        return {std::nullopt, kTiltNotANumberMessage};
    if (value < 0.0 || value > 90.0)
        return {std::nullopt, kTiltOutOfRangeMessage};
    // + 0.0f: "-0" is stored as 0.
    return {static_cast<float>(value) + 0.0f, {}};
}

} // namespace quorvel::gui
