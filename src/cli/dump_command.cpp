#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/json_document.h"

namespace quorvel::cli {

int RunDump(const std::string& path, std::ostream& out, std::ostream& err)
{
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    // A photograph's path is the file system's bytes: any that are not UTF-8 are shown replaced.
    out << DocumentToJson(doc).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
