#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reading the land price box (UTF-8) as people write amounts of yen.
namespace quorvel {

// The amount the text begins with. Leading white space (including the full-width space) is
// skipped, then an optional sign ("+", "-" or their full-width forms), then the number, which
// ends at the first character that does not continue it; what follows is ignored ("12abc" is 12).
// A text that does not begin with digits gives 0.
//
// The number is written with half-width or full-width digits, mixed freely. A comma ("," or "，")
// between digits groups them when exactly three digits follow it ("1,000,000"); any other comma
// ends the number ("1,00" is 1). The units 億 and 万 multiply the digits before them and add up,
// the larger first: "1億2000万" is 120000000, "5,000万" 50000000, "1万5" 10005. A unit needs digits
// before it. What follows a unit must be worth less than it, or the number ends at the unit
// ("1万20000" is 10000, "1億20000万" 100000000, "5万3億" 50000). A decimal point ends the number
// ("1.5万" is 1), as it always did.
//
// Nothing when the amount does not fit in 32 bits.
std::optional<int32_t> ParseLandPrice(std::string_view typed);

} // namespace quorvel
