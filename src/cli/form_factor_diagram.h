#pragma once

#include <ostream>
#include <string>

#include "cli/command_support.h"
#include "core/evaluation/sky_diagram.h"

// The 形態率図 of `form-factor --diagram`: painted where Qt is (QUORVEL_CLI_PAINTS), on the
// offscreen platform.
namespace quorvel::cli {

// Whether `path` names a picture the diagram is written as: .png or .svg, in any case.
bool IsDiagramPath(const std::string& path);

// Writes `diagram` as the 形態率 window paints it, on a picture of `size`; false, with the reason
// told to `err`, when it cannot be made or written.
bool WriteFormFactorDiagram(const std::string& path, PixelSize size, const SkyDiagram& diagram, std::ostream& err);

// The picture's size unless one is asked for.
PixelSize DefaultDiagramSize();

} // namespace quorvel::cli
