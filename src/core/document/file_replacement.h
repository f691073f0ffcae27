#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "core/document/file_stamp.h"

namespace quorvel {

// The temporary file is named after the file it replaces, with this suffix: mkstemp's pattern, each
// X becoming another character. One that a cut-off write left behind still has the suffix's length.
inline constexpr std::string_view kTemporaryFileSuffix = ".XXXXXX";

// Replaces the contents of the file at `path` with `bytes`: written to a temporary file beside it,
// flushed to disk and renamed into place, so a failure leaves the old file whole and no half-written
// one. Through symbolic links it replaces the file they lead to and keeps the links. An existing
// file keeps its permissions; a new one gets the usual ones. `written`, when given, receives the
// new file's stamp. Returns 0, or the system's error.
int ReplaceFileContents(
    const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FileStamp* written = nullptr);

} // namespace quorvel
