#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/json_document.h"

namespace quorvel::cli {

int RunDump(const std::string& path, std::ostream& out, std::ostream& err)
{
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    out << DocumentToJson(doc).dump(2) << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
