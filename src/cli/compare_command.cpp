#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/evaluation/building_comparison.h"

namespace quorvel::cli {

int RunCompare(const std::string& path, int left, int right, const std::optional<std::string>& price, std::ostream& out,
    std::ostream& err)
{
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    const int count = doc.GetRegisteredCount();
    for (int position : {left, right}) {
        if (position < 1 || position > count) {
            err << "quorvel-cli: " << path << " has " << count << " registered building" << (count == 1 ? "" : "s")
                << "; " << position << " is not one of them\n";
            return kExitUsage;
        }
    }
    const NSResultRecode& a = *doc.GetRegistered()[static_cast<std::size_t>(left - 1)];
    const NSResultRecode& b = *doc.GetRegistered()[static_cast<std::size_t>(right - 1)];
    const BuildingComparison comparison = CompareBuildings(a, b, price);
    // A price the window would refuse is a bad argument, as for table and report; the window's
    // own message says what to give.
    if (price && !comparison.sameBuilding && comparison.priceReading != LandPriceReading::Converted) {
        err << "quorvel-cli: --price \"" << *price << "\": " << comparison.priceText << "\n";
        return kExitUsage;
    }
    out << comparison.efficiencyText << "\n";
    if (price)
        out << "\n" << comparison.priceText << "\n";
    // Standard output stays exactly the window's texts; the note goes beside them.
    if (!comparison.warning.empty())
        err << comparison.warning << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
