#pragma once

#include <string>
#include <string_view>

namespace quorvel::cli {

// Writes `bytes` to the file named by exactly the bytes of `path`, as the command line gave them
// (not necessarily UTF-8: an old folder's Latin-1 names), through a temporary file beside it that is
// renamed into place, so a failure leaves an old file whole and no half-written one. Through a
// symbolic link it writes the file the link leads to. An existing file's permissions are kept.
// Returns the system's reason on failure, an empty text on success.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

} // namespace quorvel::cli
