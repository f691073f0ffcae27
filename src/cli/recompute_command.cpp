/*
 * Evaluates a document's registered buildings again in one run and saves the result to another
 * file or over the input. The choice of target is settled before anything is read, so a usage
 * error costs no work. The normaliser is state outside the document and is cleared before loading.
 * Saving comes last and is reached only when at least one building got new values.
 */
#include <filesystem>
#include <system_error>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/evaluation/wavelength_norm.h"

namespace quorvel::cli {

namespace {

// Whether writing `output` would replace `input` (the same name, or another name of the same file).
bool SameFile(const std::string& input, const std::string& output)
{
    // The overload with an error code does not throw. For an output that does not exist yet it
    // answers false, so a new name counts as a different file.
    std::error_code error;
    return input == output || std::filesystem::equivalent(input, output, error);
}

} // namespace

int RunRecompute(const std::string& path, const std::optional<std::string>& outputPath, bool inPlace, std::ostream& out,
    std::ostream& err)
{
    if (outputPath && inPlace) {
        err << "quorvel-cli: recompute: give either --output or --in-place, not both\n";
        return kExitUsage;
    }
    if (!outputPath && !inPlace) {
        err << "quorvel-cli: recompute: give --output OUT.kbr for the result, or --in-place to replace " << path
            << "\n";
        return kExitUsage;
    }
    if (outputPath && SameFile(path, *outputPath)) {
        err << "quorvel-cli: recompute: " << *outputPath << " is the document itself; give --in-place to replace it\n";
        return kExitUsage;
    }

    // As a fresh program run: the first building that yields a spectrum line sets the normaliser.
    SetWavelengthNorm(0.0f);
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    // Receives the positions of the buildings that keep their stored values.
    std::vector<std::size_t> kept;
    if (!doc.RecomputeRegistered(&kept)) {
        err << "quorvel-cli: " << path
            << ": the document has no registered building to evaluate; nothing was written\n";
        return kExitFailure;
    }
    // Positions count from 0 and people from 1: position 0 is reported as building 1.
    for (std::size_t position : kept) {
        err << "quorvel-cli: " << path << ": building " << position + 1 << " \""
            << doc.GetRegistered()[position]->GetNameUtf8() << "\" holds no figures to evaluate; kept as stored\n";
    }
    // The checks above leave exactly one of the two choices, so the output path is present
    // whenever `inPlace` is false.
    const std::string target = inPlace ? path : *outputPath;
    if (!SaveDocument(target, doc, err))
        return kExitFailure;
    // With 3 registered buildings and 1 kept, the message says 2.
    const std::size_t count = doc.GetRegistered().size() - kept.size();
    out << "evaluated " << count << " building" << (count == 1 ? "" : "s") << " again in one run into " << target
        << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
