#pragma once

// The worked example the tests of every layer check against: samples/two-buildings.kbr, whose
// 建造物1 (reflection value 5000) and 建造物2 (32000) are compared, 建造物1 on the left, at a land
// price of 10000000. Plain C++, so the core's and the command-line tool's tests use it as well.

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::worked_example {

inline constexpr std::string_view kFileName = "two-buildings.kbr";

// The efficiency text as the core writes it and the window shows it.
inline constexpr std::string_view kEfficiencyText =
    "建造物1 のクオベル効率を 1 とすると\n"
    "\n"
    "建造物2 のクオベル効率は 6.400 です。つまり、\n"
    "\n"
    "クオベル効率により圧迫感が増加しています。このため、\n"
    "\n"
    "建造物2 は 建造物1 にくらべ 0.629 倍遠くに見える事になります\n"
    "( つまり、圧迫感が増えた分だけ近く見えます。)\n"
    "\n"
    "同様に建物の前の敷地面積も見かけ上 0.395 倍広く感じられる事になります\n"
    "( つまり、圧迫感が増えた分だけ狭く見えます。)";

// The land-price text at 10000000. v = 10000000 + 10000000 x (0.395 - 1) x 0.6 = 6371708.25:
// 3628291.75 lost, truncated.
inline constexpr std::string_view kLandPriceText =
    "建造物2 の場合、クオベル効率によって 3628291 円、損をすることになります";
// The same with the buildings swapped: v = 19178932.77, and the difference 9178932.77 is the
// float 9178933 before truncation.
inline constexpr std::string_view kSwappedLandPriceText =
    "建造物1 の場合、クオベル効率によって 9178933 円、得をすることになります";

// The efficiency text's lines without the blank ones between them, as a report sets them.
inline std::vector<std::string> EfficiencyLines()
{
    std::vector<std::string> lines;
    std::string_view rest = kEfficiencyText;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (!line.empty())
            lines.emplace_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
}

} // namespace quorvel::worked_example
