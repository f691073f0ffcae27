/*
 * Prints the registered buildings compared with a base building as aligned text, CSV or JSON. The
 * format and the price are checked before the document is loaded, and the base number after it.
 * One VariantsTable then supplies the cells for all three formats. The text and JSON printers
 * share its CellText, so their figures carry the same digits.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/evaluation/price_text.h"
#include "core/evaluation/result_texts.h"
#include "core/evaluation/variants_table.h"

namespace quorvel::cli {

namespace {

// How many columns a text takes on a terminal: East Asian wide characters take two.
std::size_t DisplayWidth(const std::string& text)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The lead byte tells how many bytes the character takes and holds its top bits; the bytes
        // after it add six bits each. "あ" is E3 81 82: length 3, code 0x3, then 0xC1, then 0x3042,
        // which counts as two columns.
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = byte;
        std::size_t length = 1;
        if (byte >= 0xF0)
            length = 4, code = byte & 0x07;
        else if (byte >= 0xE0)
            length = 3, code = byte & 0x0F;
        else if (byte >= 0xC0)
            length = 2, code = byte & 0x1F;
        // The second bound keeps a sequence cut off at the end of the text from being read past
        // it.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // Half-width katakana lie above 0x1100 but take one column, so they are excepted from the
        // simple threshold below.
        const bool halfWidthKana = code >= 0xFF61 && code <= 0xFF9F;
        width += code >= 0x1100 && !halfWidthKana ? 2 : 1;
    }
    return width;
}

// Decided by exclusion: a column added to the enum is set to the right unless it is named here.
bool IsNumberColumn(VariantsColumn column)
{
    return column != VariantsColumn::Name && column != VariantsColumn::Note;
}

// Columns padded to their widest cell, numbers to the right; the last column is not padded.
void PrintText(const VariantsTable& table, std::ostream& out)
{
    // The header is collected as the first line, so it takes part in the widths like any row.
    std::vector<std::vector<std::string>> lines;
    lines.emplace_back();
    for (VariantsColumn column : table.Columns())
        lines.back().push_back(VariantsTable::HeaderText(column));
    for (const VariantsRow& row : table.Rows()) {
        lines.emplace_back();
        for (VariantsColumn column : table.Columns())
            lines.back().push_back(VariantsTable::CellText(row, column));
    }
    const std::size_t count = table.Columns().size();
    std::vector<std::size_t> widths(count, 0);
    for (const auto& line : lines) {
        for (std::size_t c = 0; c < count; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(line[c]));
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t c = 0; c < count; ++c) {
            // Measured in columns, not bytes: "あ" has three bytes but fills two columns. The
            // subtraction cannot go below zero, since the width is the maximum over this very cell
            // as well.
            const std::string padding(widths[c] - DisplayWidth(line[c]), ' ');
            if (c > 0)
                text += "  ";
            // In a column of width 5 the number "1.2" becomes "  1.2", while the name "A" becomes
            // "A" and four spaces.
            text += IsNumberColumn(table.Columns()[c]) ? padding + line[c] : line[c] + (c + 1 < count ? padding : "");
        }
        // A row without a note ends at its last number.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << "\n";
    }
}

// A cell's digits as a JSON number (the same digits), null when the row has none.
nlohmann::ordered_json Number(const VariantsRow& row, VariantsColumn column)
{
    // Going through the cell's text keeps the rounding of the printed table. An empty cell must be
    // caught first, because the conversions below throw on it.
    const std::string digits = VariantsTable::CellText(row, column);
    if (digits.empty())
        return nullptr;
    // These two columns hold whole numbers and are kept as integers, so JSON shows no decimal
    // point; the others become doubles.
    if (column == VariantsColumn::PriceDifference || column == VariantsColumn::Position)
        return std::stoll(digits);
    return std::stod(digits);
}

void PrintJson(const VariantsTable& table, int base, std::ostream& out)
{
    // The ordered variant keeps the keys as they are inserted, so the order of the statements here
    // is the order in the output.
    nlohmann::ordered_json json;
    json["base"] = base;
    json["price"] = table.Price() ? nlohmann::ordered_json(*table.Price()) : nlohmann::ordered_json(nullptr);
    json["rows"] = nlohmann::ordered_json::array();
    for (const VariantsRow& row : table.Rows()) {
        nlohmann::ordered_json entry;
        entry["position"] = row.position;
        entry["name"] = row.Name();
        entry["reflectionValue"] = Number(row, VariantsColumn::ReflectionValue);
        entry["efficiency"] = Number(row, VariantsColumn::Efficiency);
        entry["distance"] = Number(row, VariantsColumn::Distance);
        entry["area"] = Number(row, VariantsColumn::Area);
        // Without a price the rows lack this key altogether, whereas the top-level "price" is
        // present as null.
        if (table.HasPrice())
            entry["priceDifference"] = Number(row, VariantsColumn::PriceDifference);
        entry["base"] = row.isBase;
        entry["mixedNormaliser"] = row.mixedNormaliser;
        entry["note"] = VariantsTable::CellText(row, VariantsColumn::Note);
        json["rows"].push_back(std::move(entry));
    }
    out << json.dump(2) << "\n";
}

} // namespace

int RunTable(const std::string& path, int base, const std::optional<std::string>& price, const std::string& format,
    std::ostream& out, std::ostream& err)
{
    if (format != "text" && format != "csv" && format != "json") {
        err << "quorvel-cli: --format \"" << format << "\": give text, csv or json\n";
        return kExitUsage;
    }
    // Stays empty when no price was asked for, which is not a refusal: only a price that was given
    // is tested.
    std::optional<int32_t> amount;
    if (price) {
        amount = ParseLandPrice(*price);
        if (const std::optional<std::string_view> refusal = LandPriceRefusal(amount)) {
            err << "quorvel-cli: --price \"" << *price << "\": " << *refusal << "\n";
            return kExitUsage;
        }
    }
    CKuoberuDoc doc;
    if (!LoadDocument(path, doc, err))
        return kExitFailure;
    if (RegisteredAt(doc, base, path, err) == nullptr)
        return kExitUsage;

    // The command line counts from 1 and the table from 0: base 3 becomes index 2. The cast relies
    // on the check just above, as a base of 0 would wrap to a huge index.
    const VariantsTable table(doc.GetRegistered(), static_cast<std::size_t>(base - 1), amount);
    if (format == "csv")
        out << VariantsCsv(table);
    else if (format == "json")
        PrintJson(table, base, out);
    else
        PrintText(table, out);
    // Standard output stays the table; the explanation of its marks goes beside it.
    if (table.HasMixedNormalisers())
        err << kMixedNormaliserReason << "\n";
    return kExitOk;
}

} // namespace quorvel::cli
