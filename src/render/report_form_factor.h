#pragma once

#include <QString>

class QPainter;

namespace quorvel {
class NSResultRecode;
}

// The report's 形態率: a line in each building's column on the first page, and a page of its own
// for the buildings that have one, with their 形態率図 and values and the reference values.
namespace quorvel::render {

struct ReportContent;

// The building's 形態率 as its column shows it: "9.12 %", "≥ 9.12 %" for a lower bound, "—"
// without one.
QString FormFactorLine(const NSResultRecode& building);

// Whether the report has the 形態率's page: building A or B keeps a photograph with a known camera.
// Reports of documents the original program wrote never have it.
bool HasFormFactorPage(const ReportContent& content);

// Paints that page on `painter`, whose device is A4 at any resolution: for A and B side by side
// their 形態率図 and values (the 形態率, the solid angle in steradians and as a share of the
// hemisphere, the camera and where its values came from, the top-edge warning), or "—" and why there
// is none; then the 8 % and 4 % references, named as the proposals of the studies they come from.
void PaintFormFactorPage(QPainter& painter, const ReportContent& content);

} // namespace quorvel::render
