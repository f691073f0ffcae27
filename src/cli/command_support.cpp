#include "cli/command_support.h"

namespace quorvel::cli {

namespace {

void Report(std::ostream& err, const std::string& path, const DocumentResult& result)
{
    err << "quorvel-cli: " << path << ": " << UserMessage(result);
    if (result.status == DocumentStatus::UnexpectedFormat)
        err << " (" << result.detail << ", byte " << result.offset << ")";
    err << "\n";
}

} // namespace

bool LoadDocument(const std::string& path, CKuoberuDoc& doc, std::ostream& err)
{
    const DocumentResult result = doc.LoadFromFile(path);
    if (!result.Ok())
        Report(err, path, result);
    return result.Ok();
}

const NSResultRecode* RegisteredAt(const CKuoberuDoc& doc, int position, const std::string& path, std::ostream& err)
{
    const int count = doc.GetRegisteredCount();
    if (position < 1 || position > count) {
        err << "quorvel-cli: " << path << " has " << count << " registered building" << (count == 1 ? "" : "s") << "; "
            << position << " is not one of them\n";
        return nullptr;
    }
    return doc.GetRegistered()[static_cast<std::size_t>(position - 1)].get();
}

bool SaveDocument(const std::string& path, const CKuoberuDoc& doc, std::ostream& err)
{
    const DocumentResult result = doc.SaveToFile(path);
    if (!result.Ok())
        Report(err, path, result);
    return result.Ok();
}

} // namespace quorvel::cli
