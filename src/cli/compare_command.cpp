#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/result_texts.h"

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
    // The window tells buildings apart by position, never by name.
    const bool same = left == right;
    out << (same ? std::string(kChooseDifferentBuildings) : EfficiencyText(a, b)) << "\n";
    if (price)
        out << "\n" << (same ? std::string(kChooseDifferentBuildings) : LandPriceText(a, b, *price)) << "\n";
    // Standard output stays exactly the window's texts; the note goes beside them.
    if (!same && HaveDifferentNormalisers(a, b))
        err << kDifferentNormalisersWarning << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
