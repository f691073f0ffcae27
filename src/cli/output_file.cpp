#include "cli/output_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>

#include "core/document/file_replacement.h"

namespace quorvel::cli {

std::string WriteOutputFile(const std::string& path, std::string_view bytes)
{
    // On this system a path is its bytes: nothing is decoded or re-encoded on the way.
    const std::span<const std::uint8_t> contents(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (const int error = ReplaceFileContents(std::filesystem::path(path), contents); error != 0)
        return std::strerror(error);
    return {};
}

} // namespace quorvel::cli
