/*
 * Checks the comparison of two registered buildings: the efficiency and price texts, how the typed
 * price was read, and the warning about different normalisers. A table of cases picks pairs by
 * position from a freshly built list, so the order of that list is part of what each case means.
 * Efficiency is the right building's reflection value over the left's, here 32000 / 5000 = 6.4.
 * Separate tests cover the whole text for an entry compared with itself, a reflection value of
 * zero, and the price difference as a number and as digits.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/evaluation/building_comparison.h"
#include "support/stored_building.h"

using namespace quorvel;

namespace {

// A registered building as a file holds it: a code-page-932 name, a reflection value and one line of
// (wavelength, normalised wavelength), from which its normaliser is read back.
std::unique_ptr<NSResultRecode> Building(
    const std::string& nameCp932, float reflection, float wavelength, float normalised)
{
    // The normaliser read back is wavelength / normalised wavelength: 100 / 1 and 200 / 2 both
    // give 100 and so belong to one run, while 200 / 1 gives 200 and belongs to another.
    auto building = quorvel::test_buildings::StoredBuilding({{wavelength, normalised}});
    building->SetName(nameCp932);
    building->SetValues(reflection, 1.0f);
    return building;
}

// The final digit is written as \x31 because a hex escape takes in every hex digit that follows
// it; a plain 1 after \xA8 would be read as part of that escape.
const std::string kBuilding1 = "\x8C\x9A\x91\xA2\x95\xA8\x31"; // 建造物1
const std::string kBuilding2 = "\x8C\x9A\x91\xA2\x95\xA8\x32"; // 建造物2

// The registered list the cases pick from, by position.
struct Registered {
    // The cases refer to these entries by index, so a new entry belongs at the end; inserting one
    // earlier would silently change which buildings the cases compare.
    Registered()
    {
        // The worked example: one run, normaliser 100.
        list.push_back(Building(kBuilding1, 5000.0f, 100.0f, 1.0f));
        list.push_back(Building(kBuilding2, 32000.0f, 200.0f, 2.0f));
        // Registered in another run: normaliser 200.
        list.push_back(Building(kBuilding2, 32000.0f, 200.0f, 1.0f));
        // Another entry with the first one's name and values.
        list.push_back(Building(kBuilding1, 5000.0f, 100.0f, 1.0f));
        // A building without lines: its normaliser cannot be read back.
        auto bare = std::make_unique<NSResultRecode>();
        bare->SetName(kBuilding2);
        // With a reflection value but no lines, the efficiency can still be worked out. Only the
        // normaliser is unknown, and the case using this entry expects no warning then.
        bare->SetValues(32000.0f, 1.0f);
        list.push_back(std::move(bare));
    }
    std::vector<std::unique_ptr<NSResultRecode>> list;
};

// The case table copies these strings while it is being initialised, and objects at namespace
// scope are initialised in order of definition within a file, so they must stay above it.
const std::string kChooseDifferent = "異なる建造物を選択してください。";
const std::string kEnterPrice = "地所価格を入力して下さい。";
const std::string kPriceRange = "地所価格は 1 から 2147483647 までの整数で入力してください。";
const std::string kWarning = "注意: この2つの建造物は異なる基準で登録されているため、比較結果は正確ではありません。"
                             "同じ実行中に登録し直してください。";
// The amount is written without a sign, and the wording says whether it is a loss or a gain. Here
// 10000000 x 0.6 x (0.39528471 - 1) is about -3628291.7, where 0.39528471 is 1 / sqrt(6.4), and
// the fraction is dropped.
const std::string kLoss = "建造物2 の場合、クオベル効率によって 3628291 円、損をすることになります";
const std::string kEfficiency12 = "建造物1 のクオベル効率を 1 とすると\n\n建造物2 のクオベル効率は 6.400 です。";
const std::string kEfficiency11 = "建造物1 のクオベル効率を 1 とすると\n\n建造物1 のクオベル効率は 1.000 です。";

// No price at all (nullopt) differs from an empty string: the first leaves the price unread with
// no price text, the second counts as missing and asks for one. The price read stays 0 unless the
// reading is Converted.
struct Case {
    const char* what;
    int left;
    int right;
    std::optional<std::string> price;
    // True only when both sides are the same list entry; entries 0 and 3 share name and values and
    // still count as different.
    bool same;
    std::string efficiencyBegins;
    std::string priceText;
    LandPriceReading reading;
    int32_t priceRead;
    std::string warning;
};

// Two cases worked through: " 1,000万円" is 1000 x 10000 = 10000000, the same price as the plain
// digits. From entry 2 to entry 0 the efficiency is 0.15625, so a price of 100 gives 100 x 0.6 x
// (2.5298 - 1) = 91.79, shown as a gain of 91.
const Case kCases[] = {
    {"different buildings, no price", 0, 1, std::nullopt, false, kEfficiency12, "", LandPriceReading::NotRead, 0, ""},
    {"a price converted", 0, 1, "10000000", false, kEfficiency12, kLoss, LandPriceReading::Converted, 10000000, ""},
    {"a price typed as people write it", 0, 1, " 1,000万円", false, kEfficiency12, kLoss, LandPriceReading::Converted,
        10000000, ""},
    {"a price of 0", 0, 1, "0", false, kEfficiency12, kEnterPrice, LandPriceReading::Missing, 0, ""},
    {"an empty price box", 0, 1, "", false, kEfficiency12, kEnterPrice, LandPriceReading::Missing, 0, ""},
    {"a price without digits", 0, 1, "abc", false, kEfficiency12, kEnterPrice, LandPriceReading::Missing, 0, ""},
    {"a price beyond 32 bits", 0, 1, "99999999999", false, kEfficiency12, kPriceRange, LandPriceReading::OutOfRange, 0,
        ""},
    // A land price is a positive amount: below 0 it is refused as 0 is, with what to type.
    {"a negative price", 0, 1, "-5", false, kEfficiency12, kPriceRange, LandPriceReading::OutOfRange, 0, ""},
    {"a large negative price", 0, 1, "-100000000", false, kEfficiency12, kPriceRange, LandPriceReading::OutOfRange, 0,
        ""},
    {"a negative price in full-width forms", 0, 1, "－１億", false, kEfficiency12, kPriceRange,
        LandPriceReading::OutOfRange, 0, ""},
    {"minus zero", 0, 1, "-0", false, kEfficiency12, kEnterPrice, LandPriceReading::Missing, 0, ""},
    // The upper limit stays, and the price still reaches the conversion as a float (2147483648):
    // 2^31 x (1 + 0.6 x (0.39528 - 1)) - 2147483647 = -779169727.6, the float -779169728.
    {"the largest price", 0, 1, "2147483647", false, kEfficiency12,
        "建造物2 の場合、クオベル効率によって 779169728 円、損をすることになります", LandPriceReading::Converted,
        2147483647, ""},
    {"the same entry, no price", 1, 1, std::nullopt, true, kChooseDifferent, "", LandPriceReading::NotRead, 0, ""},
    {"the same entry: the price is not read", 0, 0, "10000000", true, kChooseDifferent, kChooseDifferent,
        LandPriceReading::NotRead, 0, ""},
    {"the same entry, a price out of range", 0, 0, "99999999999", true, kChooseDifferent, kChooseDifferent,
        LandPriceReading::NotRead, 0, ""},
    {"two entries of one name are different", 0, 3, std::nullopt, false, kEfficiency11, "", LandPriceReading::NotRead,
        0, ""},
    {"different normalisers", 0, 2, std::nullopt, false, kEfficiency12, "", LandPriceReading::NotRead, 0, kWarning},
    {"different normalisers, either way round", 2, 0, "100", false, "建造物2 のクオベル効率を 1 とすると",
        "建造物1 の場合、クオベル効率によって 91 円、得をすることになります", LandPriceReading::Converted, 100,
        kWarning},
    {"a normaliser that cannot be read back", 0, 4, std::nullopt, false, kEfficiency12, "", LandPriceReading::NotRead,
        0, ""},
};

} // namespace

TEST(CompareBuildings, ShowsWhatTheWindowAndTheToolShow)
{
    const Registered registered;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The view points into the case table's own string, which outlives the call.
        const BuildingComparison comparison = CompareBuildings(*registered.list[c.left], *registered.list[c.right],
            c.price ? std::optional<std::string_view>(*c.price) : std::nullopt);
        EXPECT_EQ(comparison.sameBuilding, c.same);
        // Only the beginning is compared, so a case may give just the first part of the text; an
        // empty string here would match anything.
        EXPECT_EQ(comparison.efficiencyText.substr(0, c.efficiencyBegins.size()), c.efficiencyBegins);
        EXPECT_EQ(comparison.priceText, c.priceText);
        EXPECT_EQ(comparison.priceReading, c.reading);
        EXPECT_EQ(comparison.price, c.priceRead);
        EXPECT_EQ(comparison.warning, c.warning);
    }
}

TEST(CompareBuildings, TheSameEntryAsksForDifferentBuildingsWhole)
{
    const Registered registered;
    const BuildingComparison comparison = CompareBuildings(*registered.list[2], *registered.list[2], "500");
    // Compared whole, unlike in the case table, so extra text after the request would fail.
    EXPECT_EQ(comparison.efficiencyText, kChooseDifferent);
    EXPECT_EQ(comparison.priceText, kChooseDifferent);
}

TEST(CompareBuildings, AnUncomparableBuildingIsNamedInBothTexts)
{
    // A zero reflection value makes every figure meaningless; the price is still read.
    Registered registered;
    // The left building is the divisor, so 32000 / 0 has no meaning. The list is local and not
    // const, which keeps this change out of the other tests.
    registered.list[0]->SetValues(0.0f, 1.0f);
    const BuildingComparison comparison = CompareBuildings(*registered.list[0], *registered.list[1], "1000");
    const std::string reason = "建造物1 の反射値が 0 以下のため、クオベル効率を求めることができません。";
    EXPECT_EQ(comparison.efficiencyText, reason);
    EXPECT_EQ(comparison.priceText, reason);
    EXPECT_EQ(comparison.priceReading, LandPriceReading::Converted);
    EXPECT_EQ(comparison.price, 1000);
}

TEST(CompareFigures, OnlyAPositivePriceHasADifference)
{
    const Registered registered;
    const NSResultRecode& a = *registered.list[0];
    const NSResultRecode& b = *registered.list[1];
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int,
    // so negating that literal would give a wider type.
    for (const std::optional<int32_t> price : {std::optional<int32_t>(), std::optional<int32_t>(0),
             std::optional<int32_t>(-5), std::optional<int32_t>(-2147483647 - 1)})
        EXPECT_FALSE(CompareFigures(a, b, price).priceDifference) << price.value_or(12345);
    // The difference keeps its sign and fraction here. Floats of this size are 0.25 apart and the
    // check allows four such steps, so it accepts a deviation of up to 1.
    EXPECT_FLOAT_EQ(*CompareFigures(a, b, 10000000).priceDifference, -3628291.75f);
}

TEST(PriceDifferenceDigits, TruncatesAndNeverWritesMinusZero)
{
    // Digits are cut toward zero, so -3628291.75 gives -3628291 and not -3628292. Values between
    // -1 and 0 must lose their sign along with the fraction, and the last case is far beyond 32
    // bits, so the digits cannot pass through a 32-bit integer.
    const struct {
        float difference;
        const char* digits;
    } cases[] = {{-3628291.75f, "-3628291"}, {9178933.0f, "9178933"}, {0.0f, "0"}, {-0.0f, "0"}, {-0.3f, "0"},
        {-0.999f, "0"}, {0.6f, "0"}, {-1.0f, "-1"}, {1199998830116864.0f, "1199998830116864"}};
    for (const auto& c : cases)
        EXPECT_EQ(PriceDifferenceDigits(c.difference), c.digits) << c.difference;
}
