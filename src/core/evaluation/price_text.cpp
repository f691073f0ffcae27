#include "core/evaluation/price_text.h"

#include <algorithm>

namespace quorvel {

namespace {

// Any amount from here on is out of range; sums and products are held below it so that nothing
// overflows, however many digits are typed.
constexpr int64_t kTooLarge = int64_t{1} << 32;
constexpr int64_t kMan = 10000; // 万
constexpr int64_t kOku = 100000000; // 億

enum class Kind { Digit, Comma, Man, Oku, Space, Plus, Minus, Other };

struct Symbol {
    Kind kind = Kind::Other;
    int digit = 0;
    std::size_t length = 1;
};

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

// The character at `at`, as far as a price is concerned.
Symbol SymbolAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return {Kind::Other, 0, 0};
    const char c = text[at];
    if (c >= '0' && c <= '9')
        return {Kind::Digit, c - '0', 1};
    if (c == ',')
        return {Kind::Comma};
    if (c == '+')
        return {Kind::Plus};
    if (c == '-')
        return {Kind::Minus};
    // The C library's isspace in the "C" locale.
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return {Kind::Space};
    // Full-width forms U+FF0B (＋), U+FF0C (，), U+FF0D (－) and U+FF10 to U+FF19 (０ to ９).
    if (StartsWith(text, at, "\xEF\xBC") && at + 2 < text.size()) {
        const auto last = static_cast<unsigned char>(text[at + 2]);
        if (last >= 0x90 && last <= 0x99)
            return {Kind::Digit, last - 0x90, 3};
        if (last == 0x8B)
            return {Kind::Plus, 0, 3};
        if (last == 0x8C)
            return {Kind::Comma, 0, 3};
        if (last == 0x8D)
            return {Kind::Minus, 0, 3};
    }
    if (StartsWith(text, at, "\xE3\x80\x80")) // U+3000, the full-width space
        return {Kind::Space, 0, 3};
    if (StartsWith(text, at, "万"))
        return {Kind::Man, 0, 3};
    if (StartsWith(text, at, "億"))
        return {Kind::Oku, 0, 3};
    return {Kind::Other, 0, 1};
}

int64_t Capped(int64_t value)
{
    return std::min(value, kTooLarge);
}

// Digits from `at`, with commas that group three: their value (held at kTooLarge) and where they
// end. Nothing when no digit stands at `at`.
std::optional<int64_t> ReadDigits(std::string_view text, std::size_t& at)
{
    Symbol symbol = SymbolAt(text, at);
    if (symbol.kind != Kind::Digit)
        return std::nullopt;
    int64_t value = 0;
    for (;;) {
        if (symbol.kind == Kind::Digit) {
            value = Capped(value * 10 + symbol.digit);
            at += symbol.length;
            symbol = SymbolAt(text, at);
            continue;
        }
        if (symbol.kind != Kind::Comma)
            break;
        // A group comma: exactly three digits after it.
        std::size_t probe = at + symbol.length;
        int digits = 0;
        for (Symbol next = SymbolAt(text, probe); next.kind == Kind::Digit; next = SymbolAt(text, probe)) {
            probe += next.length;
            ++digits;
            if (digits > 3)
                break;
        }
        if (digits != 3)
            break;
        at += symbol.length;
        symbol = SymbolAt(text, at);
    }
    return value;
}

} // namespace

std::optional<int32_t> ParseLandPrice(std::string_view typed)
{
    std::size_t at = 0;
    while (SymbolAt(typed, at).kind == Kind::Space)
        at += SymbolAt(typed, at).length;
    bool negative = false;
    if (const Symbol sign = SymbolAt(typed, at); sign.kind == Kind::Plus || sign.kind == Kind::Minus) {
        negative = sign.kind == Kind::Minus;
        at += sign.length;
    }

    // Parts of decreasing worth: digits followed by 億, by 万, or by neither (the ones, which end
    // the number). A part must be worth less than the unit before it, or the number ends there.
    int64_t amount = 0;
    int64_t previousUnit = 0;
    for (;;) {
        std::size_t end = at;
        const std::optional<int64_t> digits = ReadDigits(typed, end);
        if (!digits)
            break;
        const Symbol unitSymbol = SymbolAt(typed, end);
        const int64_t unit = unitSymbol.kind == Kind::Oku ? kOku : unitSymbol.kind == Kind::Man ? kMan : 1;
        const int64_t part = *digits * unit;
        if (previousUnit != 0 && (unit >= previousUnit || part >= previousUnit))
            break;
        amount = Capped(amount + part);
        if (unit == 1)
            break;
        at = end + unitSymbol.length;
        previousUnit = unit;
    }

    const int64_t value = negative ? -amount : amount;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace quorvel
