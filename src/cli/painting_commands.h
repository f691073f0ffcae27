#pragma once

#include <optional>
#include <ostream>
#include <string>

// The commands that paint: built where Qt is (QUORVEL_CLI_PAINTS), and run on the offscreen
// platform, so they need no display. Same exit statuses as the other commands.
namespace quorvel::cli {

// `report FILE --left I --right J [--price TEXT] --output OUT.pdf`: the comparison window's report
// of buildings I (A) and J (B), counted from 1. A price that reads as no number, or as 0, is refused
// as the window refuses it.
int RunReport(const std::string& path, int left, int right, const std::optional<std::string>& price,
    const std::string& outputPath, std::ostream& out, std::ostream& err);

// `graph FILE --building I --output OUT.png|OUT.svg [--size WxH]`: the spectrum graph of building I
// as its window paints it, at the window's size unless `size` is given.
int RunGraph(const std::string& path, int building, const std::string& outputPath,
    const std::optional<std::string>& size, std::ostream& out, std::ostream& err);

// `chart FILE --base I --output OUT.png|OUT.svg`: the bar chart of every registered building's
// efficiency against building I (from 1), as the variants window paints it.
int RunChart(const std::string& path, int base, const std::string& outputPath, std::ostream& out, std::ostream& err);

} // namespace quorvel::cli
