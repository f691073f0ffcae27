#include "cli/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/document/file_stamp.h"

namespace quorvel::cli {

namespace {

namespace fs = std::filesystem;

// A name beside `target` that no other file has yet (made with exclusive creation below).
fs::path TemporaryBeside(const fs::path& target)
{
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return folder / (".quorvel-cli-" + std::to_string(random()) + ".tmp");
}

} // namespace

std::string WriteOutputFile(const std::string& path, std::string_view bytes)
{
    // On this system a path is its bytes: nothing is decoded or re-encoded on the way. Through a
    // symbolic link the file it leads to is replaced, and the link stays, as documents are saved.
    fs::path target;
    if (const int error = ResolveSaveTarget(fs::path(path), &target); error != 0)
        return std::strerror(error);
    fs::path temporary;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        temporary = TemporaryBeside(target);
        errno = 0;
        file = std::fopen(temporary.string().c_str(), "wbx");
        if (file == nullptr && errno != EEXIST)
            break;
    }
    if (file == nullptr)
        return std::strerror(errno != 0 ? errno : EIO);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        fs::remove(temporary, error);
        return std::strerror(writeError != 0 ? writeError : EIO);
    }
    std::error_code unknown; // a target that is not there yet keeps the default permissions
    if (const fs::file_status existing = fs::status(target, unknown); !unknown && fs::is_regular_file(existing))
        fs::permissions(temporary, existing.permissions(), unknown);
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return error.message();
    }
    return {};
}

} // namespace quorvel::cli
