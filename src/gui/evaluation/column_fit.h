#pragma once

#include <vector>

namespace quorvel::gui {

// What a table column asks for, in pixels.
struct ColumnWant {
    int wanted = 0; // its contents and its heading, whole
    int least = 0; // what it keeps before the last resorts: its cells' numbers whole, or a text's few characters
    int floor = 0; // the narrowest it is made before all shrink in proportion: its heading shown as "…"
    bool elastic = false; // a text, which gives up width first
};

// Widths for table columns in `available` pixels, so that every column stays in sight and nothing
// is cut unseen at the table's edge. When all fit, each gets what it wants and the last column the
// rest. Otherwise the elastic columns (texts, which the view shortens with "…") give up width first,
// the widest first, down to their least; then the others, widest first, down to theirs (their
// headings shortened with "…", their numbers whole); then all of them, the widest first, down to
// their floor (numbers shortened too, but every heading still says it is shortened); only then do all
// shrink in proportion to their widths. Never wider in total than `available`, when that is positive.
std::vector<int> FitColumnWidths(const std::vector<ColumnWant>& columns, int available);

} // namespace quorvel::gui
