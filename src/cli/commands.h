#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The commands of quorvel-cli. Each writes its result to `out` and its complaints to `err`, and
// returns the exit status: 0 done, 1 a file or document could not be used, 2 bad arguments.
namespace quorvel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int RunDump(const std::string& path, std::ostream& out, std::ostream& err);
int RunFromJson(const std::string& jsonPath, const std::string& kbrPath, std::ostream& out, std::ostream& err);
int RunEvaluate(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err);
int RunRegister(const std::string& path, const std::optional<std::string>& name,
    const std::optional<std::string>& outputPath, std::ostream& out, std::ostream& err);
// Evaluates every registered building again from its figure copies, in one fresh run, and writes
// the document to `outputPath`, or over `path` itself only with `inPlace`.
int RunRecompute(const std::string& path, const std::optional<std::string>& outputPath, bool inPlace, std::ostream& out,
    std::ostream& err);
int RunCompare(const std::string& path, int left, int right, const std::optional<std::string>& price, std::ostream& out,
    std::ostream& err);
// `table FILE --base I [--price P] [--format text|csv|json]`: every registered building against
// building I (counted from 1, as compare counts), with the gain or loss at price P.
int RunTable(const std::string& path, int base, const std::optional<std::string>& price, const std::string& format,
    std::ostream& out, std::ostream& err);

} // namespace quorvel::cli
