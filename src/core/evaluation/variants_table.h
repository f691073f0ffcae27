#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/evaluation/building_comparison.h"
#include "core/evaluation/ns_result_recode.h"

// Every registered building against one of them, the base: the comparison window's numbers for
// each pair in one table. The table keeps values, never the buildings, so it stays valid after the
// buildings are gone.
namespace quorvel {

enum class VariantsColumn {
    Position, // the place in the registered list, from 1
    Name,
    ReflectionValue,
    Efficiency, // against the base
    Distance, // how many times farther the building looks than the base
    Area, // how many times larger its site looks
    PriceDifference, // gain or loss in yen; only when a land price is given
    FormFactor, // the building's own 形態率, in percent; only in tables made with them
    SolidAngle, // the solid angle of its silhouette, in steradians; likewise
    Note, // the base mark, or why the row's numbers mean little or are missing
};

// Whether a table shows each building's 形態率 and solid angle: the window's table does; the
// report's pages and the command-line tool keep the columns they always had.
enum class SkyColumns {
    Hidden,
    Shown,
};

// The mark of the base row in its note.
inline constexpr std::string_view kBaseMark = "基準";
// The note of a row registered under another normaliser than the base, and its explanation.
inline constexpr std::string_view kMixedNormaliserMark = "※ 基準と異なる実行で登録";
inline constexpr std::string_view kMixedNormaliserReason =
    "※ 印の建造物は基準の建造物と異なる基準 (別の実行) で登録されているため、比較結果は正確ではありません。"
    "同じ実行中に登録し直してください。";

struct VariantsRow {
    // The name as stored, in code page 932: converted when shown, so that a table of many
    // buildings is made without converting names nobody looks at.
    std::string nameCp932;
    // The efficiency text's reason when the row has no numbers; null otherwise. Held apart, since
    // few rows have one and a thousand rows are copied and moved as one block.
    std::shared_ptr<const std::string> uncomparableReason;
    ComparisonFigures figures;
    int position = 0; // from 1
    float reflectionValue = 0.0f;
    bool isBase = false;
    // Registered under another normaliser than the base (see HaveDifferentNormalisers).
    bool mixedNormaliser = false;
    // The building's own 形態率 and solid angle (see NSResultRecode::GetFormFactor); none without
    // a camera or when they could not be measured. Lower bounds when `skyTouchesTop`.
    bool skyTouchesTop = false;
    std::optional<SkyShare> sky;

    // The name as UTF-8 (U+FFFD for bytes that are not code page 932).
    std::string Name() const;
};

class VariantsTable {
public:
    VariantsTable() = default;
    // Every building of `registered` against the one at `base` (from 0; must be in range), with the
    // land price `price` when one is given (0 counts as none, as the price box reads it).
    VariantsTable(const std::vector<std::unique_ptr<NSResultRecode>>& registered, std::size_t base,
        std::optional<int32_t> price = {}, SkyColumns sky = SkyColumns::Hidden);

    const std::vector<VariantsRow>& Rows() const { return m_rows; }
    // The columns shown, in order: the price difference only with a price, the 形態率 and solid
    // angle only when asked for.
    const std::vector<VariantsColumn>& Columns() const { return m_columns; }
    bool HasPrice() const { return m_price.has_value(); }
    std::optional<int32_t> Price() const { return m_price; }
    // Whether any row mixes normalisers with the base.
    bool HasMixedNormalisers() const;

    static std::string HeaderText(VariantsColumn column);
    // What a cell shows (UTF-8): the window's digits for numbers, empty when a row has none. The
    // 形態率 and solid angle show "—" without a value and "≥ " before a lower bound.
    static std::string CellText(const VariantsRow& row, VariantsColumn column);
    // The number a cell is sorted by; nothing for text columns and missing numbers.
    static std::optional<double> CellValue(const VariantsRow& row, VariantsColumn column);

    // Puts the rows in order of `column`, stably: numbers by value, texts by their code points (the
    // bytes of UTF-8), rows without a number last in either direction.
    void Sort(VariantsColumn column, bool ascending);

private:
    std::vector<VariantsRow> m_rows;
    std::vector<VariantsColumn> m_columns;
    std::optional<int32_t> m_price;
};

// The headings of the CSV's columns after the table's: the base's name and the land price the table
// was computed with, then, for a table with the 形態率, whether the photograph's top edge cut the
// building off.
inline constexpr std::string_view kCsvBaseHeading = "基準の建造物";
inline constexpr std::string_view kCsvPriceHeading = "地所価格 (円)";
inline constexpr std::string_view kCsvTopEdgeHeading = "写真の上端で切れている (値は下限)";

// The table as CSV: UTF-8 with a byte-order mark, a header line, lines ending in CR LF, fields quoted
// as RFC 4180 asks (those holding a comma, a quote or a line break; quotes doubled). Numbers are the
// cells' texts: a point, whatever the locale. After the table's columns every line names the base
// and the land price (empty without one): a file read on its own says what it was computed with, and
// stays one rectangular table under one header line, as spreadsheets and CSV readers expect.
// A table with the 形態率 and solid angle has them after those, in the order files written before
// them had their columns: plain numbers (empty without a value, as other missing numbers), with
// "はい" in the last column where they are lower bounds ("いいえ" where they are not).
std::string VariantsCsv(const VariantsTable& table);

} // namespace quorvel
