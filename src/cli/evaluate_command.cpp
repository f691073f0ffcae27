#include <filesystem>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/json_document.h"
#include "core/evaluation/wavelength_norm.h"

namespace quorvel::cli {

int RunEvaluate(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err)
{
    // One program run: the files are registered in the order given, so the first one that yields
    // a spectrum line fixes the wavelength normaliser for all of them.
    SetWavelengthNorm(0.0f);
    Json buildings = Json::array();
    for (const std::string& path : paths) {
        CKuoberuDoc doc;
        if (!LoadDocument(path, doc, err))
            return kExitFailure;
        const std::string name = std::filesystem::path(path).stem().string();
        NSResultRecode building;
        if (!building.Evaluate(doc.GetFigures(), name)) {
            err << "quorvel-cli: " << path << ": the document has no figures to evaluate\n";
            return kExitFailure;
        }
        Json json = BuildingToJson(building, false);
        json["name"] = name; // the file's own name, whatever its characters
        buildings.push_back(std::move(json));
    }
    out << buildings.dump(2) << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
