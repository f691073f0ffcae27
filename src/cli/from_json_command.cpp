/*
 * Turns a JSON description into a saved document. The description is built up in memory first, and
 * SaveDocument is called only once all of it was accepted, so bad input ends the run before
 * anything is written to kbrPath.
 */
#include <filesystem>
#include <fstream>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/json_document.h"

namespace quorvel::cli {

int RunFromJson(const std::string& jsonPath, const std::string& kbrPath, std::ostream&, std::ostream& err)
{
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        err << "quorvel-cli: " << jsonPath << ": cannot read the file\n";
        return kExitFailure;
    }
    CKuoberuDoc doc;
    try {
        // Relative photograph paths are taken from where the document goes, as the document's own are.
        DocumentFromJson(Json::parse(in), doc, std::filesystem::absolute(kbrPath).parent_path());
    } catch (const Json::exception& error) {
        err << "quorvel-cli: " << jsonPath << ": not a document description: " << error.what() << "\n";
        return kExitFailure;
    } catch (const JsonInputError& error) {
        // The text was sound JSON here but broke a rule of the document; the message already names
        // the place, such as buildings[0].name.
        err << "quorvel-cli: " << jsonPath << ": " << error.what() << "\n";
        return kExitFailure;
    }
    return SaveDocument(kbrPath, doc, err) ? kExitOk : kExitFailure;
}

} // namespace quorvel::cli
