#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace quorvel::cli {

// `form-factor FILE [--building I] [--image-size WxH] [--box L,T,R,B] [--focal-px F | --focal-35mm MM
// | --hfov DEG] [--pitch DEG] [--format text|json] [--diagram OUT.png|OUT.svg [--diagram-size WxH]]`,
// the numbers as typed.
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
    // Where to write the 形態率図 as well, and its size in pixels (the window's first size without).
    std::optional<std::string> diagram;
    std::optional<std::string> diagramSize;
};

// The 形態率 and the solid angle of the traced figures, or of a registered building's figure
// copies, seen through the camera of the photograph they were traced over: the one the document (or
// the building) keeps placed, each option overriding what it keeps. What neither gives (the
// photograph's size, its box, the focal length) is named, exit 2. Exit 1 when the document cannot be
// read or its figures cannot be measured, or the diagram cannot be written; a diagram named other than
// .png or .svg is exit 2 before anything is read.
int RunFormFactor(const FormFactorOptions& options, std::ostream& out, std::ostream& err);

} // namespace quorvel::cli
