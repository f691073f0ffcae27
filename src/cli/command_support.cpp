/*
 * Loads and saves documents, finds a registered building by position and reads pixel sizes for the
 * commands. Loading, saving and lookup tell their own failures to `err`, so a caller only picks
 * the exit status; ParsePixelSize stays silent and leaves the complaint to its caller.
 */
#include "cli/command_support.h"

#include <regex>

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
    // The pointer is borrowed from the document's own list, so it must not be used once `doc` is
    // gone.
    return doc.GetRegistered()[static_cast<std::size_t>(position - 1)].get();
}

bool SaveDocument(const std::string& path, const CKuoberuDoc& doc, std::ostream& err)
{
    const DocumentResult result = doc.SaveToFile(path);
    if (!result.Ok())
        Report(err, path, result);
    return result.Ok();
}

std::optional<PixelSize> ParsePixelSize(const std::string& text, int digits, int largestSide)
{
    // The digit limit keeps std::stoi below from overflowing: 7 digits reach at most 9999999.
    const std::string side = "([0-9]{1," + std::to_string(digits) + "})";
    const std::regex pattern(side + "[xX]" + side);
    std::smatch match;
    if (!std::regex_match(text, match, pattern))
        return std::nullopt;
    const PixelSize size{std::stoi(match[1].str()), std::stoi(match[2].str())};
    // The pattern alone lets through "0x600", and "9000x600" when the limit is 8192; both are
    // refused here.
    if (size.width < 1 || size.height < 1 || size.width > largestSide || size.height > largestSide)
        return std::nullopt;
    return size;
}

} // namespace quorvel::cli
