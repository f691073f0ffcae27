#include "core/evaluation/variants_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/evaluation/building_form_factor.h"
#include "core/evaluation/fixed_text.h"
#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/result_texts.h"
#include "core/model/cp932.h"

namespace quorvel {

namespace {

std::optional<double> Value(const std::optional<float>& value)
{
    return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
}

std::string Digits(const std::optional<float>& value)
{
    return value ? FactorDigits(*value) : std::string();
}

bool IsTextColumn(VariantsColumn column)
{
    return column == VariantsColumn::Name || column == VariantsColumn::Note;
}

bool IsSkyColumn(VariantsColumn column)
{
    return column == VariantsColumn::FormFactor || column == VariantsColumn::SolidAngle;
}

// The 形態率 in percent and the solid angle in steradians, as the 形態率 window writes them.
std::optional<double> SkyValue(const VariantsRow& row, VariantsColumn column)
{
    if (!row.sky)
        return std::nullopt;
    return column == VariantsColumn::FormFactor ? row.sky->formFactor * 100.0 : row.sky->solidAngle;
}

std::string SkyDigits(const VariantsRow& row, VariantsColumn column)
{
    const std::optional<double> value = SkyValue(row, column);
    return value ? FixedText(*value, column == VariantsColumn::FormFactor ? 2 : 4) : std::string();
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string VariantsRow::Name() const
{
    return cp932::ToUtf8Lossy(nameCp932);
}

VariantsTable::VariantsTable(const std::vector<std::unique_ptr<NSResultRecode>>& registered, std::size_t base,
    std::optional<int32_t> price, SkyColumns sky)
{
    // A price of 0 or below is none, as the price box refuses it.
    if (price && *price > 0)
        m_price = price;
    m_columns = {VariantsColumn::Position, VariantsColumn::Name, VariantsColumn::ReflectionValue,
        VariantsColumn::Efficiency, VariantsColumn::Distance, VariantsColumn::Area};
    if (m_price)
        m_columns.push_back(VariantsColumn::PriceDifference);
    if (sky == SkyColumns::Shown)
        m_columns.insert(m_columns.end(), {VariantsColumn::FormFactor, VariantsColumn::SolidAngle});
    m_columns.push_back(VariantsColumn::Note);
    if (base >= registered.size())
        return;

    const NSResultRecode& baseBuilding = *registered[base];
    // The base's normaliser is read back once, not once a row.
    const std::optional<double> baseNormaliser = RecoveredNormaliser(baseBuilding);
    m_rows.reserve(registered.size());
    for (std::size_t i = 0; i < registered.size(); ++i) {
        const NSResultRecode& building = *registered[i];
        VariantsRow row;
        row.position = static_cast<int>(i) + 1;
        row.nameCp932 = building.GetName();
        row.reflectionValue = building.GetReflectionValue();
        row.figures = CompareFigures(baseBuilding, building, m_price);
        row.isBase = i == base;
        if (const std::optional<FormFactor>& value = building.GetFormFactor(); HasFormFactor(value)) {
            row.sky = value->share;
            row.skyTouchesTop = value->touchesTop;
        }
        if (!row.isBase && baseNormaliser) {
            const std::optional<double> normaliser = RecoveredNormaliser(building);
            row.mixedNormaliser = normaliser && NormalisersDiffer(*baseNormaliser, *normaliser);
        }
        // The comparison window's own sentence says why there are no numbers.
        if (!row.figures.efficiency)
            row.uncomparableReason = std::make_shared<const std::string>(EfficiencyText(baseBuilding, building));
        m_rows.push_back(std::move(row));
    }
}

bool VariantsTable::HasMixedNormalisers() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const VariantsRow& row) { return row.mixedNormaliser; });
}

std::string VariantsTable::HeaderText(VariantsColumn column)
{
    switch (column) {
    case VariantsColumn::Position:
        return "番号";
    case VariantsColumn::Name:
        return "建造物名";
    case VariantsColumn::ReflectionValue:
        return "反射値";
    case VariantsColumn::Efficiency:
        return "クオベル効率";
    case VariantsColumn::Distance:
        return "見かけの距離 (倍)";
    case VariantsColumn::Area:
        return "見かけの敷地面積 (倍)";
    case VariantsColumn::PriceDifference:
        return "損得 (円)";
    case VariantsColumn::FormFactor:
        return "形態率 %";
    case VariantsColumn::SolidAngle:
        return "立体角 sr";
    case VariantsColumn::Note:
        return "備考";
    }
    return {};
}

std::string VariantsTable::CellText(const VariantsRow& row, VariantsColumn column)
{
    switch (column) {
    case VariantsColumn::Position:
        return std::to_string(row.position);
    case VariantsColumn::Name:
        return row.Name();
    case VariantsColumn::ReflectionValue:
        return ReflectionValueText(row.reflectionValue);
    case VariantsColumn::Efficiency:
        return Digits(row.figures.efficiency);
    case VariantsColumn::Distance:
        return Digits(row.figures.distance);
    case VariantsColumn::Area:
        return Digits(row.figures.area);
    case VariantsColumn::PriceDifference:
        return row.figures.priceDifference ? PriceDifferenceDigits(*row.figures.priceDifference) : std::string();
    case VariantsColumn::FormFactor:
    case VariantsColumn::SolidAngle:
        if (!row.sky)
            return kNoFormFactor;
        return (row.skyTouchesTop ? "≥ " : "") + SkyDigits(row, column);
    case VariantsColumn::Note:
        if (row.isBase)
            return std::string(kBaseMark);
        if (row.uncomparableReason)
            return *row.uncomparableReason;
        return row.mixedNormaliser ? std::string(kMixedNormaliserMark) : std::string();
    }
    return {};
}

std::optional<double> VariantsTable::CellValue(const VariantsRow& row, VariantsColumn column)
{
    switch (column) {
    case VariantsColumn::Position:
        return row.position;
    case VariantsColumn::ReflectionValue:
        return static_cast<double>(row.reflectionValue);
    case VariantsColumn::Efficiency:
        return Value(row.figures.efficiency);
    case VariantsColumn::Distance:
        return Value(row.figures.distance);
    case VariantsColumn::Area:
        return Value(row.figures.area);
    case VariantsColumn::PriceDifference:
        return Value(row.figures.priceDifference);
    case VariantsColumn::FormFactor:
    case VariantsColumn::SolidAngle:
        return SkyValue(row, column);
    default:
        return std::nullopt;
    }
}

void VariantsTable::Sort(VariantsColumn column, bool ascending)
{
    // Keys are made once a row and sorted beside the rows' places; the rows move once, at the end.
    // Indexes break ties, which keeps the sort stable with a plain std::sort.
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (IsTextColumn(column)) {
        std::vector<std::string> keys;
        keys.reserve(m_rows.size());
        for (const VariantsRow& row : m_rows)
            keys.push_back(CellText(row, column));
        std::sort(order.begin(), order.end(), [&keys, ascending](std::size_t a, std::size_t b) {
            const int compared = keys[a].compare(keys[b]);
            if (compared != 0)
                return ascending ? compared < 0 : compared > 0;
            return a < b;
        });
    } else {
        // Each key carries its row's place, so the sort reads one small contiguous array. The
        // direction is folded into the key's sign; rows without a finite number get +infinity and
        // so come last in either direction, and places break ties, which keeps the sort stable.
        struct Key {
            double value;
            std::size_t place;
        };
        std::vector<Key> keys;
        keys.reserve(m_rows.size());
        const double sign = ascending ? 1.0 : -1.0;
        constexpr double kLast = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const std::optional<double> value = CellValue(m_rows[i], column);
            keys.push_back({value && std::isfinite(*value) ? sign * *value : kLast, i});
        }
        std::sort(keys.begin(), keys.end(),
            [](const Key& a, const Key& b) { return a.value < b.value || (a.value == b.value && a.place < b.place); });
        for (std::size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].place;
    }
    // The rows are put in their places by following the permutation's cycles, with no second array
    // of rows: a thousand rows are large enough that a copy of them costs more than the sort.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        VariantsRow held = std::move(m_rows[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            m_rows[at] = std::move(m_rows[from]);
            order[at] = at;
            at = from;
        }
        m_rows[at] = std::move(held);
        order[at] = at;
    }
}

std::string VariantsCsv(const VariantsTable& table)
{
    const auto& rows = table.Rows();
    const auto base = std::find_if(rows.begin(), rows.end(), [](const VariantsRow& row) { return row.isBase; });
    const std::string baseName = base != rows.end() ? base->Name() : std::string();
    const std::string price = table.Price() ? std::to_string(*table.Price()) : std::string();
    // The columns files had before the 形態率, in their order, then the 形態率's.
    std::vector<VariantsColumn> columns;
    std::vector<VariantsColumn> sky;
    for (VariantsColumn column : table.Columns())
        (IsSkyColumn(column) ? sky : columns).push_back(column);

    std::string csv = "\xEF\xBB\xBF";
    // One line: the table's cells, what they were computed with, then the 形態率's cells and whether
    // they are lower bounds.
    const auto line = [&](const auto& cell, const std::string& base, const std::string& price,
                          const std::string& topEdge) {
        for (VariantsColumn column : columns)
            csv += CsvField(cell(column)) + ',';
        csv += CsvField(base) + ',' + CsvField(price);
        if (!sky.empty()) {
            for (VariantsColumn column : sky)
                csv += ',' + CsvField(cell(column));
            csv += ',' + CsvField(topEdge);
        }
        csv += "\r\n";
    };
    line([](VariantsColumn column) { return VariantsTable::HeaderText(column); }, std::string(kCsvBaseHeading),
        std::string(kCsvPriceHeading), std::string(kCsvTopEdgeHeading));
    for (const VariantsRow& row : rows) {
        // Plain numbers, which spreadsheets read as numbers: the lower bound has a column of its own.
        const auto cell = [&row](VariantsColumn column) {
            return IsSkyColumn(column) ? SkyDigits(row, column) : VariantsTable::CellText(row, column);
        };
        line(cell, baseName, price, row.sky ? (row.skyTouchesTop ? "はい" : "いいえ") : "");
    }
    return csv;
}

} // namespace quorvel
