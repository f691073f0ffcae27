#pragma once

#include <ostream>
#include <string>

namespace quorvel::cli {

enum class ImageInfoFormat { Text, Json };

// `quorvel-cli image-info PHOTO [--png OUT.png] [--json]`: decodes PHOTO exactly as the program does
// (format from the extension, then the contents; turned upright), prints "FORMAT WIDTHxHEIGHT" or, as
// JSON, the format, the upright width and height, the orientation the file records and what the camera
// recorded of its lens: focalLengthMm, focalLength35mm, focalPx (the focal length in the picture's
// pixels), make and model, each only when the file tells (or, for focalPx, when it can be worked out).
// When pngOutPath is not empty, writes the decoded pixels there as a PNG. A file that does not decode
// prints the reason on `err`. Returns the exit code: 0, or 1 on any failure.
int RunImageInfo(const std::string& photoPath, const std::string& pngOutPath, ImageInfoFormat format, std::ostream& out,
    std::ostream& err);

} // namespace quorvel::cli
