// Replays fuzz inputs without libFuzzer: every file named on the command line, and every regular file
// inside every folder named there, is fed once to LLVMFuzzerTestOneInput. A crash fails the test.
//
// A folder may hold a file named MUST_LOAD listing, one name a line ('#' starts a comment), the seeds
// in that folder that are valid files. Each of them must also be accepted by the target, so a reader
// that starts refusing good files fails here too, not only one that crashes. The list itself is not
// replayed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr const char* kMustLoadList = "MUST_LOAD";

enum class Replayed { Unreadable, Refused, Accepted };

Replayed ReplayFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return Replayed::Unreadable;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    quorvel::fuzz::g_lastInputAccepted = false;
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return quorvel::fuzz::g_lastInputAccepted ? Replayed::Accepted : Replayed::Refused;
}

// The names listed in a folder's MUST_LOAD file; none when it has no such file.
std::vector<std::string> MustLoad(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::ifstream in(folder / kMustLoadList);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        names.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    }
    return names;
}

// Replays a folder; false when a file cannot be read or a listed seed is missing or refused.
bool ReplayFolder(const std::filesystem::path& folder, int& replayed)
{
    std::set<std::filesystem::path> accepted;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == kMustLoadList)
            continue;
        const Replayed outcome = ReplayFile(entry.path());
        if (outcome == Replayed::Unreadable)
            return false;
        if (outcome == Replayed::Accepted)
            accepted.insert(entry.path().lexically_relative(folder));
        ++replayed;
    }
    bool ok = true;
    for (const std::string& name : MustLoad(folder)) {
        if (!std::filesystem::is_regular_file(folder / name)) {
            std::fprintf(
                stderr, "%s lists %s, which is not in the folder\n", (folder / kMustLoadList).c_str(), name.c_str());
            ok = false;
        } else if (accepted.count(std::filesystem::path(name).lexically_normal()) == 0) {
            std::fprintf(stderr, "%s is a valid file, but the target refused it\n", (folder / name).c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            ok = ReplayFolder(arg, replayed) && ok;
        } else {
            if (ReplayFile(arg) == Replayed::Unreadable)
                return 1;
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // An empty corpus would make this test pass without checking anything.
    return ok && replayed > 0 ? 0 : 1;
}
