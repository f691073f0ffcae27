#include "gui/evaluation/column_fit.h"

#include <algorithm>
#include <numeric>

namespace quorvel::gui {

namespace {

int Sum(const std::vector<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// Caps the columns `chosen` picks at the highest level that brings the total down to `available`
// (or as far down as `lowest` allows): the widest lose first, none goes below its lowest.
template <typename Chosen, typename Lowest>
void WaterFill(std::vector<int>& widths, Chosen chosen, Lowest lowest, int available)
{
    const auto at = [&](std::size_t i, int level) {
        return chosen(i) ? std::max(std::min(widths[i], level), std::min(widths[i], lowest(i))) : widths[i];
    };
    const auto total = [&](int level) {
        int sum = 0;
        for (std::size_t i = 0; i < widths.size(); ++i)
            sum += at(i, level);
        return sum;
    };
    // The highest level whose total fits, found by halving; level 0 leaves each at its lowest.
    int low = 0;
    int high = *std::max_element(widths.begin(), widths.end());
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (total(middle) <= available)
            low = middle;
        else
            high = middle - 1;
    }
    std::vector<int> capped(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
        capped[i] = at(i, low);
    widths = capped;
}

} // namespace

std::vector<int> FitColumnWidths(const std::vector<ColumnWant>& columns, int available)
{
    std::vector<int> widths;
    for (const ColumnWant& column : columns)
        widths.push_back(column.wanted);
    if (widths.empty())
        return widths;
    available = std::max(available, 0);
    const auto least = [&columns](std::size_t i) { return columns[i].least; };
    for (const bool elastic : {true, false}) {
        if (Sum(widths) <= available)
            break;
        WaterFill(
            widths, [&columns, elastic](std::size_t i) { return columns[i].elastic == elastic; }, least, available);
    }
    if (Sum(widths) > available)
        WaterFill(
            widths, [](std::size_t) { return true; }, [&columns](std::size_t i) { return columns[i].floor; },
            available);
    const int total = Sum(widths);
    if (total <= available) {
        widths.back() += available - total;
        return widths;
    }

    // The last resort: every column shrinks in proportion (and the view shortens what no longer
    // fits), the remainder of the division handed out from the left so that the total is exactly
    // the room there is.
    std::vector<int> shared(widths.size());
    int given = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        shared[i] = static_cast<int>(static_cast<long long>(widths[i]) * available / total);
        given += shared[i];
    }
    for (std::size_t i = 0; given < available && i < shared.size(); ++i, ++given)
        ++shared[i];
    return shared;
}

} // namespace quorvel::gui
