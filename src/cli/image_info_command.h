#pragma once

#include <ostream>
#include <string>

namespace quorvel::cli {

// `quorvel-cli image-info PHOTO [--png OUT.png]`: decodes PHOTO exactly as the program does (format
// from the extension, then the contents), prints "FORMAT WIDTHxHEIGHT" and, when pngOutPath is not
// empty, writes the decoded pixels there as a PNG. A file that does not decode prints the reason on
// `err`. Returns the exit code: 0, or 1 on any failure.
int RunImageInfo(const std::string& photoPath, const std::string& pngOutPath, std::ostream& out, std::ostream& err);

} // namespace quorvel::cli
