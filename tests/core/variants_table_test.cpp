#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/evaluation/building_form_factor.h"
#include "core/evaluation/fixed_text.h"
#include "core/evaluation/variants_table.h"
#include "support/comma_locale.h"
#include "support/sky_buildings.h"
#include "support/stored_building.h"

using namespace quorvel;

namespace {

const std::string kBuilding1 = "\x8C\x9A\x91\xA2\x95\xA8\x31"; // 建造物1
const std::string kBuilding2 = "\x8C\x9A\x91\xA2\x95\xA8\x32"; // 建造物2

// A registered building as a file holds it; its one line gives back its normaliser,
// wavelength / normalised wavelength.
std::unique_ptr<NSResultRecode> Building(const std::string& nameCp932, float reflection, float normaliser = 100.0f)
{
    auto building = test_buildings::StoredBuilding({{normaliser, 1.0f}});
    building->SetName(nameCp932);
    building->SetValues(reflection, 1.0f);
    return building;
}

// The worked example's two buildings, and four more. Against 建造物1 (5000) at 10000000 yen, by hand:
//   Taller  20000: e = 4, D = 1/4^(1/4) = 1/sqrt(2) = 0.7071, S = 1/2; the price becomes
//                  1e7 + 1e7 x (0.5 - 1) x 0.6 = 7000000: 3000000 lost.
//   Lower   1250:  e = 0.25, D = sqrt(2) = 1.4142, S = 2; 1e7 + 1e7 x 1 x 0.6 = 16000000: 6000000
//                  gained. Registered in another run (normaliser 200 against 100).
//   Tower   50000: e = 10, D = 10^(-1/4) = 0.56234, S = 10^(-1/2) = 0.316228; 1e7 x (1 - 0.316228)
//                  x 0.6 = 4102633.40 lost, the float 4102633.5, truncated 4102633.
//   Empty   0:     no numbers; the window's sentence says why.
struct Variants {
    Variants()
    {
        list.push_back(Building(kBuilding1, 5000.0f));
        list.push_back(Building(kBuilding2, 32000.0f));
        list.push_back(Building("Taller", 20000.0f));
        list.push_back(Building("Lower", 1250.0f, 200.0f));
        list.push_back(Building("Tower", 50000.0f));
        list.push_back(Building("Empty", 0.0f));
    }
    std::vector<std::unique_ptr<NSResultRecode>> list;
};

const std::string kEmptyReason = "Empty の反射値が 0 以下のため、クオベル効率を求めることができません。";

std::vector<std::string> RowTexts(const VariantsTable& table, const VariantsRow& row)
{
    std::vector<std::string> texts;
    for (VariantsColumn column : table.Columns())
        texts.push_back(VariantsTable::CellText(row, column));
    return texts;
}

std::vector<int> Positions(const VariantsTable& table)
{
    std::vector<int> positions;
    for (const VariantsRow& row : table.Rows())
        positions.push_back(row.position);
    return positions;
}

} // namespace

using Row = std::vector<std::string>;

// The rows against 建造物1 at 10000000 yen, worked out above, in the list's order.
const std::vector<Row> kHandWorkedRows{
    {"1", "建造物1", "5000.000000", "1.000", "1.000", "1.000", "0", "基準"},
    {"2", "建造物2", "32000.000000", "6.400", "0.629", "0.395", "-3628291", ""},
    {"3", "Taller", "20000.000000", "4.000", "0.707", "0.500", "-3000000", ""},
    {"4", "Lower", "1250.000000", "0.250", "1.414", "2.000", "6000000", "※ 基準と異なる実行で登録"},
    {"5", "Tower", "50000.000000", "10.000", "0.562", "0.316", "-4102633", ""},
    {"6", "Empty", "0.000000", "", "", "", "", kEmptyReason},
};

TEST(VariantsTable, HandWorkedRowsAgainstTheFirstBuilding)
{
    const Variants variants;
    const VariantsTable table(variants.list, 0, 10000000);
    ASSERT_EQ(table.Rows().size(), kHandWorkedRows.size());
    for (std::size_t i = 0; i < kHandWorkedRows.size(); ++i)
        EXPECT_EQ(RowTexts(table, table.Rows()[i]), kHandWorkedRows[i]) << "row " << i + 1;
    EXPECT_TRUE(table.Rows()[0].isBase);
    EXPECT_FALSE(table.Rows()[1].isBase);
    EXPECT_TRUE(table.HasMixedNormalisers());
}

TEST(VariantsTable, ColumnsAndMarksFollowTheBaseAndThePrice)
{
    const Variants variants;
    // Without a price (or at 0, which the price box reads as none) there is no price column.
    for (const std::optional<int32_t> price : {std::optional<int32_t>(), std::optional<int32_t>(0)}) {
        const VariantsTable table(variants.list, 1, price);
        EXPECT_FALSE(table.HasPrice());
        EXPECT_EQ(std::count(table.Columns().begin(), table.Columns().end(), VariantsColumn::PriceDifference), 0);
    }
    // Against the other-run building, every building of the first run is the mixed one.
    const VariantsTable other(variants.list, 3);
    std::vector<bool> mixed;
    for (const VariantsRow& row : other.Rows())
        mixed.push_back(row.mixedNormaliser);
    EXPECT_EQ(mixed, (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(RowTexts(other, other.Rows()[3]),
        (std::vector<std::string>{"4", "Lower", "1250.000000", "1.000", "1.000", "1.000", "基準"}));
    // 建造物1 against Lower: e = 4, as Taller against 建造物1.
    EXPECT_EQ(VariantsTable::CellText(other.Rows()[0], VariantsColumn::Efficiency), "4.000");
    // A base without numbers leaves every row without them, each saying why.
    const VariantsTable empty(variants.list, 5, 1000);
    for (const VariantsRow& row : empty.Rows()) {
        EXPECT_FALSE(row.figures.efficiency) << row.Name();
        EXPECT_FALSE(row.figures.priceDifference) << row.Name();
    }
    EXPECT_EQ(VariantsTable::CellText(empty.Rows()[5], VariantsColumn::Note), "基準");
    // A base past the list gives an empty table, never a read beyond it.
    EXPECT_TRUE(VariantsTable(variants.list, 6).Rows().empty());
}

TEST(VariantsTable, DigitsAreTheComparisonWindowsDigits)
{
    const Variants variants;
    const VariantsTable table(variants.list, 0, 10000000);
    for (const VariantsRow& row : table.Rows()) {
        const BuildingComparison window = CompareBuildings(
            *variants.list[0], *variants.list[row.position - 1], std::optional<std::string_view>("10000000"));
        if (row.isBase || !row.figures.efficiency)
            continue;
        for (VariantsColumn column : {VariantsColumn::Efficiency, VariantsColumn::Distance, VariantsColumn::Area}) {
            const std::string digits = VariantsTable::CellText(row, column);
            EXPECT_NE(window.efficiencyText.find(" " + digits + " "), std::string::npos)
                << digits << " in " << window.efficiencyText;
        }
        std::string amount = VariantsTable::CellText(row, VariantsColumn::PriceDifference);
        const bool loss = amount.front() == '-';
        if (loss)
            amount.erase(0, 1);
        EXPECT_NE(window.priceText.find(" " + amount + " 円、" + (loss ? "損" : "得")), std::string::npos)
            << amount << " in " << window.priceText;
    }
}

TEST(VariantsTable, SortsStablyByValueNotByText)
{
    const Variants variants;
    // Another entry equal to 建造物2 in every number: ties keep the list's order.
    Variants withTwin;
    withTwin.list.push_back(Building(kBuilding2, 32000.0f));
    struct Case {
        VariantsColumn column;
        bool ascending;
        std::vector<int> order;
    };
    const Case cases[] = {
        // "10.000" sorts before "4.000" as text; as numbers it is the largest.
        {VariantsColumn::Efficiency, true, {4, 1, 3, 2, 7, 5, 6}},
        {VariantsColumn::Efficiency, false, {5, 2, 7, 3, 1, 4, 6}},
        // "-3000000" before "-3628291" as text.
        {VariantsColumn::PriceDifference, true, {5, 2, 7, 3, 1, 4, 6}},
        {VariantsColumn::Distance, true, {5, 2, 7, 3, 1, 4, 6}},
        {VariantsColumn::ReflectionValue, false, {5, 2, 7, 3, 1, 4, 6}},
        // Names by code point: ASCII before kanji; the twins keep their order.
        {VariantsColumn::Name, true, {6, 4, 3, 5, 1, 2, 7}},
        {VariantsColumn::Position, false, {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        VariantsTable table(withTwin.list, 0, 10000000);
        table.Sort(c.column, c.ascending);
        EXPECT_EQ(Positions(table), c.order)
            << VariantsTable::HeaderText(c.column) << (c.ascending ? " ascending" : " descending");
    }
    // Rows move whole: sorted by area (Tower 0.316, 建造物2 0.395, ...) every row keeps its own cells,
    // and sorted back by position they are the hand-worked rows again.
    VariantsTable table(variants.list, 0, 10000000);
    table.Sort(VariantsColumn::Area, true);
    EXPECT_EQ(RowTexts(table, table.Rows()[0]), kHandWorkedRows[4]);
    EXPECT_EQ(RowTexts(table, table.Rows()[1]), kHandWorkedRows[1]);
    EXPECT_EQ(RowTexts(table, table.Rows()[5]), kHandWorkedRows[5]);
    table.Sort(VariantsColumn::Position, true);
    for (std::size_t i = 0; i < kHandWorkedRows.size(); ++i)
        EXPECT_EQ(RowTexts(table, table.Rows()[i]), kHandWorkedRows[i]) << "row " << i + 1;
    EXPECT_TRUE(table.Rows()[0].isBase);
}

TEST(VariantsCsv, ByteOrderMarkQuotingAndLineEnds)
{
    std::vector<std::unique_ptr<NSResultRecode>> list;
    list.push_back(Building(kBuilding1, 5000.0f));
    list.push_back(Building("Plan \"B\", low", 1250.0f));
    list.push_back(Building("two\nlines", 20000.0f));
    const VariantsTable table(list, 0, 10000000);
    const std::string expected =
        "\xEF\xBB\xBF"
        "番号,建造物名,反射値,クオベル効率,見かけの距離 (倍),見かけの敷地面積 (倍),損得 (円),備考,基準の建造物,"
        "地所価格 (円)\r\n"
        "1,建造物1,5000.000000,1.000,1.000,1.000,0,基準,建造物1,10000000\r\n"
        "2,\"Plan \"\"B\"\", low\",1250.000000,0.250,1.414,2.000,6000000,,建造物1,10000000\r\n"
        "3,\"two\nlines\",20000.000000,4.000,0.707,0.500,-3000000,,建造物1,10000000\r\n";
    EXPECT_EQ(VariantsCsv(table), expected);
    // Against another base and without a price: the base column names it, the price column is empty.
    const std::string plain = VariantsCsv(VariantsTable(list, 1));
    EXPECT_NE(
        plain.find("\r\n1,建造物1,5000.000000,4.000,0.707,0.500,,\"Plan \"\"B\"\", low\",\r\n"), std::string::npos)
        << plain;
}

TEST(VariantsTable, APriceOfZeroOrBelowIsNone)
{
    const Variants variants;
    for (const int32_t price : {0, -5, -100000000}) {
        const VariantsTable table(variants.list, 0, price);
        EXPECT_FALSE(table.HasPrice()) << price;
        EXPECT_EQ(std::count(table.Columns().begin(), table.Columns().end(), VariantsColumn::PriceDifference), 0);
        for (const VariantsRow& row : table.Rows())
            EXPECT_FALSE(row.figures.priceDifference) << price;
    }
}

TEST(VariantsTable, AReflectionValueShowsAsTheGraphWritesIt)
{
    // 130903.2265625 is a float, and a tie in the sixth decimal: printf's "%f" rounds it to even.
    std::vector<std::unique_ptr<NSResultRecode>> list;
    list.push_back(Building(kBuilding1, 130903.2265625f));
    list.push_back(Building(kBuilding2, 0.0000015f));
    const VariantsTable table(list, 0);
    EXPECT_EQ(VariantsTable::CellText(table.Rows()[0], VariantsColumn::ReflectionValue), "130903.226562");
    EXPECT_EQ(VariantsTable::CellText(table.Rows()[1], VariantsColumn::ReflectionValue), "0.000002");
}

TEST(VariantsCsv, NumbersKeepTheirPointUnderACommaLocale)
{
    test::CommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << test::CommaDecimalLocale::kWhyNot;
    const Variants variants;
    const std::string csv = VariantsCsv(VariantsTable(variants.list, 0, 10000000));
    EXPECT_NE(
        csv.find("\r\n2,建造物2,32000.000000,6.400,0.629,0.395,-3628291,,建造物1,10000000\r\n"), std::string::npos)
        << csv;
}

namespace {

// Buildings with their own 形態率 over a level 500-pixel lens: Small's face lies inside Large's,
// Large's inside Tall's, which reaches above the photograph (a lower bound); the two Nones have no
// camera.
struct SkyVariants {
    SkyVariants()
    {
        Add("Small", 4000.0f, test_sky::Face(250, 120, 350, 190), true);
        Add("None1", 5000.0f, test_sky::Face(250, 120, 350, 190), false);
        Add("Tall", 6000.0f, test_sky::Face(150, -20, 450, 199), true);
        Add("Large", 7000.0f, test_sky::Face(200, 80, 400, 195), true);
        Add("None2", 8000.0f, test_sky::Face(200, 80, 400, 195), false);
    }
    void Add(const std::string& name, float reflection, std::unique_ptr<NSRect> face, bool camera)
    {
        auto building = Building(name, reflection);
        building->MutableFigures().push_back(std::move(face));
        building->SetPlacedPhotograph(test_sky::Photograph(camera ? std::optional<double>(500.0) : std::nullopt));
        list.push_back(std::move(building));
    }
    double FormFactorOf(std::size_t i) const { return list[i]->GetFormFactor()->share.formFactor; }
    std::vector<std::unique_ptr<NSResultRecode>> list;
};

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

std::vector<std::string> Lines(const std::string& csv)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = csv.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(csv.substr(from, end - from));
    return lines;
}

} // namespace

TEST(VariantsTable, FormFactorColumnsShowEachBuildingsOwnValue)
{
    const SkyVariants sky;
    ASSERT_LT(sky.FormFactorOf(0), sky.FormFactorOf(3));
    ASSERT_LT(sky.FormFactorOf(3), sky.FormFactorOf(2));
    using C = VariantsColumn;
    const std::vector<C> plain{C::Position, C::Name, C::ReflectionValue, C::Efficiency, C::Distance, C::Area, C::Note};
    EXPECT_EQ(VariantsTable(sky.list, 0).Columns(), plain);
    EXPECT_EQ(VariantsTable(sky.list, 0, {}, SkyColumns::Shown).Columns(),
        (std::vector<C>{C::Position, C::Name, C::ReflectionValue, C::Efficiency, C::Distance, C::Area, C::FormFactor,
            C::SolidAngle, C::Note}));
    const VariantsTable priced(sky.list, 1, 10000000, SkyColumns::Shown);
    EXPECT_EQ(priced.Columns(),
        (std::vector<C>{C::Position, C::Name, C::ReflectionValue, C::Efficiency, C::Distance, C::Area,
            C::PriceDifference, C::FormFactor, C::SolidAngle, C::Note}));
    EXPECT_EQ(VariantsTable::HeaderText(C::FormFactor), "形態率 %");
    EXPECT_EQ(VariantsTable::HeaderText(C::SolidAngle), "立体角 sr");

    // Each row its own building's values, whichever the base: percent with two decimals and
    // steradians with four, "≥" before a lower bound, "—" without a camera.
    const auto& rows = priced.Rows();
    for (std::size_t i : {0u, 3u}) {
        const SkyShare& share = sky.list[i]->GetFormFactor()->share;
        EXPECT_EQ(VariantsTable::CellText(rows[i], C::FormFactor), FixedText(share.formFactor * 100.0, 2));
        EXPECT_EQ(VariantsTable::CellText(rows[i], C::SolidAngle), FixedText(share.solidAngle, 4));
        EXPECT_EQ(VariantsTable::CellValue(rows[i], C::FormFactor), share.formFactor * 100.0);
    }
    EXPECT_EQ(VariantsTable::CellText(rows[2], C::FormFactor).rfind("≥ ", 0), 0u);
    EXPECT_EQ(VariantsTable::CellText(rows[2], C::SolidAngle).rfind("≥ ", 0), 0u);
    for (std::size_t i : {1u, 4u}) {
        EXPECT_EQ(VariantsTable::CellText(rows[i], C::FormFactor), "—");
        EXPECT_EQ(VariantsTable::CellText(rows[i], C::SolidAngle), "—");
        EXPECT_FALSE(VariantsTable::CellValue(rows[i], C::FormFactor));
    }
}

TEST(VariantsTable, FormFactorSortsByValueWithBuildingsWithoutACameraLast)
{
    const SkyVariants sky;
    const struct {
        VariantsColumn column;
        bool ascending;
        std::vector<int> order;
    } cases[] = {
        // Small 1, Tall 3, Large 4; Nones 2 and 5 last, in list order, either way.
        {VariantsColumn::FormFactor, true, {1, 4, 3, 2, 5}},
        {VariantsColumn::FormFactor, false, {3, 4, 1, 2, 5}},
        {VariantsColumn::SolidAngle, true, {1, 4, 3, 2, 5}},
        {VariantsColumn::SolidAngle, false, {3, 4, 1, 2, 5}},
    };
    for (const auto& c : cases) {
        VariantsTable table(sky.list, 0, {}, SkyColumns::Shown);
        table.Sort(c.column, c.ascending);
        EXPECT_EQ(Positions(table), c.order)
            << VariantsTable::HeaderText(c.column) << (c.ascending ? " ascending" : " descending");
        // Rows move with their own values.
        for (const VariantsRow& row : table.Rows()) {
            const auto& kept = sky.list[static_cast<std::size_t>(row.position - 1)]->GetFormFactor();
            EXPECT_EQ(row.sky.has_value(), HasFormFactor(kept));
        }
    }
}

TEST(VariantsCsv, FormFactorColumnsComeAfterTheColumnsFilesAlwaysHad)
{
    const SkyVariants sky;
    const std::vector<std::string> before = Lines(VariantsCsv(VariantsTable(sky.list, 0, 10000000)));
    const std::vector<std::string> after = Lines(VariantsCsv(VariantsTable(sky.list, 0, 10000000, SkyColumns::Shown)));
    ASSERT_EQ(after.size(), sky.list.size() + 1);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(after[0],
        "\xEF\xBB\xBF"
        "番号,建造物名,反射値,クオベル効率,見かけの距離 (倍),見かけの敷地面積 (倍),損得 (円),備考,"
        "基準の建造物,地所価格 (円),形態率 %,立体角 sr,写真の上端で切れている (値は下限)");
    for (std::size_t line = 0; line < after.size(); ++line) {
        // Every line begins with what it always held, whole.
        EXPECT_EQ(after[line].rfind(before[line] + ",", 0), 0u) << after[line];
        const std::vector<std::string> cells = Split(after[line]);
        ASSERT_EQ(cells.size(), Split(before[line]).size() + 3) << after[line];
        if (line == 0)
            continue;
        const std::vector<std::string> sky3(cells.end() - 3, cells.end());
        const std::optional<FormFactor>& kept = sky.list[line - 1]->GetFormFactor();
        if (!HasFormFactor(kept)) {
            // No camera: empty, as the file's other missing numbers are.
            EXPECT_EQ(sky3, (std::vector<std::string>{"", "", ""})) << after[line];
            continue;
        }
        // Plain numbers a spreadsheet reads as numbers; the lower bound is said in its own column.
        EXPECT_EQ(sky3,
            (std::vector<std::string>{FixedText(kept->share.formFactor * 100.0, 2),
                FixedText(kept->share.solidAngle, 4), kept->touchesTop ? "はい" : "いいえ"}))
            << after[line];
    }
    EXPECT_TRUE(sky.list[2]->GetFormFactor()->touchesTop);
}
