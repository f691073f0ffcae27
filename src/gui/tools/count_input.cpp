/*
 * Parses the typed count once for both uses: checking refuses what is not an integer or is out of
 * range, while stepping replaces the former with a fallback and clamps the latter.
 */
#include "gui/tools/count_input.h"

#include <algorithm>

namespace quorvel::gui {

namespace {

// A decimal integer with an optional sign. Values beyond int64 count as integers too (they are
// merely out of range), so they saturate instead of failing.
std::optional<long long> ParseInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        negative = trimmed[i] == u'-';
        ++i;
    }
    // Empty text and a lone sign end here.
    if (i == trimmed.size())
        return std::nullopt;
    long long value = 0;
    constexpr long long kSaturate = 1'000'000'000'000LL;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Capping after each digit keeps the next product near ten times the cap, far from
        // overflow, while later characters are still checked.
        value = std::min(kSaturate, value * 10 + (c.unicode() - u'0'));
    }
    return negative ? -value : value;
}

} // namespace

CountInput CheckCountInput(const QString& text)
{
    const std::optional<long long> number = ParseInteger(text);
    if (!number)
        return {std::nullopt, QStringLiteral("整数を入力してください。")};
    if (*number < kMinCount || *number > kMaxCount) {
        return {
            std::nullopt, QStringLiteral("%1 から %2 までの整数を入力してください。").arg(kMinCount).arg(kMaxCount)};
    }
    return {static_cast<int>(*number), QString()};
}

QString StepCountInput(const QString& text, int steps, int fallback)
{
    const std::optional<long long> number = ParseInteger(text);
    const long long from = number ? *number : fallback;
    // Out-of-range text is pulled back in: "1" stepped down gives 2, and "20000" stepped up gives
    // 10000.
    const long long next = std::clamp<long long>(from + steps, kMinCount, kMaxCount);
    return QString::number(next);
}

} // namespace quorvel::gui
