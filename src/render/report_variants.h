#pragma once

#include <cstdint>
#include <optional>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/variants_table.h"

class QPainter;

// The report's pages of variants: every registered building against building A, as a table (over
// as many pages as it needs) and then its chart.
namespace quorvel::render {

// The table a report of `left` against another building shows on its variants pages: every building
// of `registered` against `left`, at the converted `price` when there is one. Nothing when two or
// fewer buildings are registered (the comparison already shows them all) or `left` is not among
// them.
std::optional<VariantsTable> ReportVariants(
    const CKuoberuDoc::RegisteredList& registered, const NSResultRecode* left, std::optional<int32_t> price);

int VariantsPageCount(const VariantsTable& table);
// Paints page `page` (from 0) of the variants on `painter`, whose device is A4 at any resolution.
void PaintVariantsPage(QPainter& painter, const VariantsTable& table, int page);

} // namespace quorvel::render
