#pragma once

#include <string>
#include <string_view>

namespace quorvel::cli {

// Writes `bytes` to the file named by exactly the bytes of `path`, as the command line gave them
// (not necessarily UTF-8: an old folder's Latin-1 names), replacing it the way a document is saved
// (ReplaceFileContents: atomically, through symbolic links, keeping its permissions). Returns the
// system's reason on failure, an empty text on success.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

} // namespace quorvel::cli
