/*
 * Registers the document's figures as a new building and saves the document with it. The document
 * is loaded before the name is settled, because a proposed name depends on how many buildings are
 * registered already. Either kind of name becomes code page 932 bytes before its length is tested,
 * and a failure at any step returns before the save.
 */
#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/evaluation/building_name.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/cp932.h"

namespace quorvel::cli {

namespace {

// The longest registration name, in code page 932 bytes (a double-byte character counts twice).
constexpr std::size_t kMaxNameBytes = 20;

} // namespace

int RunRegister(const std::string& path, const std::optional<std::string>& name,
    const std::optional<std::string>& outputPath, std::ostream& out, std::ostream& err)
{
    // As a fresh program run: no normaliser yet.
    SetWavelengthNorm(0.0f);
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;

    std::string nameCp932;
    if (name) {
        std::optional<std::string> bytes = cp932::FromUtf8(*name);
        if (!bytes) {
            err << "quorvel-cli: the name \"" << *name
                << "\" has characters that Shift-JIS (code page 932) cannot hold\n";
            return kExitUsage;
        }
        nameCp932 = std::move(*bytes);
    } else {
        nameCp932 = *cp932::FromUtf8(ProposedBuildingName(doc.GetRegisteredCount()));
    }
    // The limit is on converted bytes: ten double-byte characters make 20 and pass, eleven make 22
    // and are refused.
    if (nameCp932.size() > kMaxNameBytes) {
        err << "quorvel-cli: " << kMaxNameBytes << " 文字以内で入力してください。\n";
        return kExitUsage;
    }
    if (!doc.Register(nameCp932)) {
        err << "quorvel-cli: " << path << ": the document has no figures to register; nothing was written\n";
        return kExitFailure;
    }
    // Without an output path the document is written back over the file it was loaded from.
    const std::string target = outputPath.value_or(path);
    if (!SaveDocument(target, doc, err))
        return kExitFailure;
    // The count already includes the new building, which makes it that building's number counted
    // from 1.
    out << "registered \"" << cp932::ToUtf8Lossy(nameCp932) << "\" as building " << doc.GetRegisteredCount() << " in "
        << target << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
