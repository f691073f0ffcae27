#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace quorvel::cli {

// `form-factor FILE [--building I] [--image-size WxH] [--box L,T,R,B] [--focal-px F | --focal-35mm MM
// | --hfov DEG] [--pitch DEG] [--format text|json]`, the numbers as typed.
struct FormFactorOptions {
    std::string path;
    std::optional<int> building; // from 1; the document's traced figures without it
    std::optional<std::string> imageSize;
    std::optional<std::string> box;
    std::optional<std::string> focalPx;
    std::optional<std::string> focal35mm;
    std::optional<std::string> horizontalView;
    std::optional<std::string> pitch; // level without it
    std::string format = "text";
};

// The 形態率 and the solid angle of the traced figures, or of a registered building's figure
// copies, seen through the camera of the photograph they were traced over: the one the document (or
// the building) keeps placed, each option overriding what it keeps. What neither gives (the
// photograph's size, its box, the focal length) is named, exit 2. Exit 1 when the document cannot be
// read or its figures cannot be measured.
int RunFormFactor(const FormFactorOptions& options, std::ostream& out, std::ostream& err);

} // namespace quorvel::cli
