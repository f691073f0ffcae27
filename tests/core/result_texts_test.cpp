/*
 * Checks the sentences that compare two buildings by reflection value, from the bare factors up to
 * the finished Japanese text. Most tests build two buildings with Building, pass them to
 * EfficiencyText or LandPriceText and compare the whole text or a telling part of it. The first
 * building passed is the reference that counts as 1, so swapping the two turns a loss into a gain.
 * Number formatting is tested on its own through FixedText, and again inside the sentences under a
 * locale that writes a decimal comma.
 */
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "core/evaluation/fixed_text.h"
#include "core/evaluation/result_texts.h"
#include "support/comma_locale.h"
#include "support/worked_example.h"

using namespace quorvel;

namespace {

// A registered building with a given reflection value and code-page-932 name.
NSResultRecode Building(const std::string& nameCp932, float reflection)
{
    NSResultRecode building;
    building.SetName(nameCp932);
    building.SetValues(reflection, 1.0f);
    return building;
}

// The final digit is written as \x31 because a plain 1 after \xA8 would be read as part of that
// hex escape. The names go in as code page 932, while the expected sentences below hold them as
// ordinary source text.
const std::string kBuilding1 = "\x8C\x9A\x91\xA2\x95\xA8\x31"; // 建造物1
const std::string kBuilding2 = "\x8C\x9A\x91\xA2\x95\xA8\x32"; // 建造物2

} // namespace

// The efficiency is 32000 / 5000 = 6.4, which gives a distance factor of about 0.629 and an area
// factor of about 0.395. The price moves by 0.6 of the area change: 10000000 + 10000000 *
// (0.395285 - 1) * 0.6 = 6371708.25. EXPECT_DOUBLE_EQ allows a few units in the last place, so a
// result rounded to float on the way would fail.
TEST(ComparisonOperations, WorkInDoublePrecisionFromTheFloatValues)
{
    const NSResultRecode a = Building(kBuilding1, 5000.0f);
    const NSResultRecode b = Building(kBuilding2, 32000.0f);
    EXPECT_DOUBLE_EQ(b.EfficiencyAgainst(a), 6.4);
    EXPECT_DOUBLE_EQ(b.DistanceFactor(a), 1.0 / std::sqrt(std::sqrt(6.4)));
    EXPECT_DOUBLE_EQ(b.AreaFactor(a), 1.0 / std::sqrt(6.4));
    EXPECT_NEAR(b.ConvertLandPrice(a, 10000000.0f), 6371708.25, 0.01);
    EXPECT_NEAR(a.ConvertLandPrice(b, 10000000.0f), 19178932.77, 0.01);
}

TEST(EfficiencyText, TheWorkedExampleReadsLineByLine)
{
    const NSResultRecode a = Building(kBuilding1, 5000.0f);
    const NSResultRecode b = Building(kBuilding2, 32000.0f);
    EXPECT_EQ(EfficiencyText(a, b), worked_example::kEfficiencyText);
}

TEST(FixedText, WritesWhatPrintfWritesInTheCLocale)
{
    // Ties of the binary value (0.0625, 0.1875) round to even as printf does; floats widened to
    // double keep their exact value (6.4f is 6.40000009...).
    const double values[] = {0.0, -0.0, 1.5, 6.4f, 0.0625, 0.1875, 2.0005, 0.0005f, 1.0 / 3.0, -3.25, 0.629, 9178933.0,
        3628291.75, 123456789.125, 1e20, 3.4e38, -1e-7};
    // The expected strings come from snprintf, which follows the locale, so the comparison means
    // something only while the decimal sign is a point.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    for (const double value : values) {
        for (const int decimals : {0, 3, 6}) {
            // The longest case, 3.4e38 with 6 decimals, needs 39 digits, a point and 6 more
            // digits, well within the buffer.
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            EXPECT_EQ(FixedText(value, decimals), expected) << value << " with " << decimals << " decimals";
        }
    }
}

TEST(EfficiencyText, NumbersKeepTheirPointUnderACommaLocale)
{
    // The window's process runs under the user's locale (Qt sets it from the environment).
    quorvel::test::CommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << quorvel::test::CommaDecimalLocale::kWhyNot;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%1.3f", 1.5);
    ASSERT_STREQ(probe, "1,500"); // the locale is in effect

    EXPECT_EQ(FixedText(1.5, 3), "1.500");
    const NSResultRecode a = Building(kBuilding1, 5000.0f);
    const NSResultRecode b = Building(kBuilding2, 32000.0f);
    const std::string text = EfficiencyText(a, b);
    EXPECT_NE(text.find("建造物2 のクオベル効率は 6.400 です。"), std::string::npos) << text;
    EXPECT_NE(text.find("にくらべ 0.629 倍遠く"), std::string::npos) << text;
    EXPECT_NE(text.find("見かけ上 0.395 倍広く"), std::string::npos) << text;
    // The sentences use the Japanese 、 and the names hold no comma, so an ASCII comma here could
    // only come from a number.
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    EXPECT_EQ(LandPriceText(b, a, "10000000"), worked_example::kSwappedLandPriceText);
}

// With the buildings swapped the efficiency is 5000 / 32000 = 0.15625, printed as 0.156. Below 1
// both factors exceed 1, and the remarks in brackets about looking nearer and narrower are left
// out.
TEST(EfficiencyText, ALessOppressiveBuildingGetsTheWordingWithoutRemarks)
{
    const NSResultRecode a = Building(kBuilding1, 5000.0f);
    const NSResultRecode b = Building(kBuilding2, 32000.0f);
    EXPECT_EQ(EfficiencyText(b, a),
        "建造物2 のクオベル効率を 1 とすると\n\n"
        "建造物1 のクオベル効率は 0.156 です。つまり、\n\n"
        "クオベル効率により圧迫感が減少しています。このため、\n\n"
        "建造物1 は 建造物2 にくらべ 1.591 倍遠くに見える事になります\n"
        "\n"
        "同様に建物の前の敷地面積も見かけ上 2.530 倍広く感じられる事になります\n");
}

// 700 / 700 is exactly 1, the border between the two wordings; it belongs to the increase, remarks
// included.
TEST(EfficiencyText, EqualReflectionValuesCountAsAnIncrease)
{
    const std::string text = EfficiencyText(Building("x", 700.0f), Building("y", 700.0f));
    EXPECT_NE(text.find("y のクオベル効率は 1.000 です。"), std::string::npos);
    EXPECT_NE(text.find("増加"), std::string::npos);
    EXPECT_NE(text.find("( つまり、圧迫感が増えた分だけ近く見えます。)"), std::string::npos);
    EXPECT_NE(text.find("( つまり、圧迫感が増えた分だけ狭く見えます。)"), std::string::npos);
    EXPECT_NE(text.find("1.000 倍遠く"), std::string::npos);
    EXPECT_NE(text.find("1.000 倍広く"), std::string::npos);
}

TEST(EfficiencyText, NamesAreTextNotFormat)
{
    const std::string text = EfficiencyText(Building("%s%d%n", 100.0f), Building("b", 100.0f));
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(text.rfind("%s%d%n のクオベル効率を 1 とすると", 0), 0u);
}

TEST(EfficiencyText, ZeroOrNegativeReflectionValuesGiveASentenceInsteadOfNumbers)
{
    // The third field is the building the sentence must blame. NaN is listed because every ordered
    // comparison with it is false, so a plain "<= 0" test would let it through.
    struct Case {
        float left, right;
        const char* named;
    } const cases[] = {{0.0f, 10.0f, "A"}, {-5.0f, 10.0f, "A"}, {10.0f, 0.0f, "B"}, {10.0f, -1.0f, "B"},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, "A"}};
    for (const Case& c : cases) {
        const std::string text = EfficiencyText(Building("A", c.left), Building("B", c.right));
        EXPECT_EQ(text, std::string(c.named) + " の反射値が 0 以下のため、クオベル効率を求めることができません。");
        EXPECT_EQ(LandPriceText(Building("A", c.left), Building("B", c.right), "1000"), text);
    }
    // Both positive, but the quotient does not fit a float.
    const std::string huge = EfficiencyText(Building("A", 1e-40f), Building("B", 1e38f));
    // 1e38 / 1e-40 is about 1e78, far over the largest float of about 3.4e38.
    EXPECT_EQ(huge.find("nan"), std::string::npos);
    EXPECT_EQ(huge.find("inf"), std::string::npos);
    EXPECT_NE(huge.find("数値で表すことができません"), std::string::npos);
}

TEST(LandPriceText, TheWorkedExampleLosesAndTheSwappedCaseGains)
{
    const NSResultRecode a = Building(kBuilding1, 5000.0f);
    const NSResultRecode b = Building(kBuilding2, 32000.0f);
    // Starts at -1, a value no accepted price has, so the check below shows that the call wrote to
    // it.
    int32_t stored = -1;
    EXPECT_EQ(LandPriceText(a, b, "10000000", &stored), worked_example::kLandPriceText);
    EXPECT_EQ(stored, 10000000);
    // 9178932.77 becomes the float 9178933.0 before truncation.
    EXPECT_EQ(LandPriceText(b, a, "10000000"), worked_example::kSwappedLandPriceText);
}

TEST(LandPriceText, ReadsThePriceAsTheCLibraryDoes)
{
    const NSResultRecode a = Building("a", 5000.0f);
    const NSResultRecode b = Building("b", 32000.0f);
    struct Case {
        const char* typed;
        int32_t price;
    } const cases[] = {{"12abc", 12}, {" 700", 700}, {"\t+42", 42}, {"", 0}, {"abc", 0}, {"0", 0}, {"-0", 0},
        {"- 5", 0}, {"2147483647", 2147483647}};
    for (const Case& c : cases) {
        int32_t stored = -1;
        const std::string text = LandPriceText(a, b, c.typed, &stored);
        EXPECT_EQ(stored, c.price) << c.typed;
        // A price of 0 gets the request to enter one, whether it was typed as 0 or nothing
        // readable was found.
        if (c.price == 0) {
            EXPECT_EQ(text, "地所価格を入力して下さい。") << c.typed;
        } else {
            EXPECT_EQ(text.rfind("b の場合、クオベル効率によって ", 0), 0u) << c.typed;
        }
    }
    const std::string plus = LandPriceText(a, b, "500");
    // 500 * (1 - 0.395285) * 0.6 = 181.41, and the fraction is cut off.
    EXPECT_NE(plus.find("181 円、損を"), std::string::npos) << plus;
}

TEST(LandPriceText, APriceBelowZeroOrBeyondThirtyTwoBitsIsRefusedWithWhatToType)
{
    const NSResultRecode a = Building("a", 5000.0f);
    const NSResultRecode b = Building("b", 32000.0f);
    // Below 0 a price used to turn a loss into a gain ("-500"), or say "0 円、損" ("-5").
    for (const char* typed : {"-1", "-5", "-500", "-100000000", "－５", "-2147483648", "2147483648", "-2147483649",
             "99999999999999999999999"}) {
        int32_t stored = -1;
        EXPECT_EQ(LandPriceText(a, b, typed, &stored), "地所価格は 1 から 2147483647 までの整数で入力してください。")
            << typed;
        // A refusal stores 0 even for "-500", which does fit 32 bits, so the caller does not
        // receive the negative amount.
        EXPECT_EQ(stored, 0) << typed;
    }
    EXPECT_FALSE(ParseLandPrice("2147483648").has_value());
    // An empty result means the price is accepted. 0 has its own message, while a negative price
    // and one that could not be held in 32 bits share the range message.
    EXPECT_EQ(LandPriceRefusal(1), std::nullopt);
    EXPECT_EQ(LandPriceRefusal(0), kEnterLandPrice);
    EXPECT_EQ(LandPriceRefusal(-1), kLandPriceRange);
    EXPECT_EQ(LandPriceRefusal(std::nullopt), kLandPriceRange);
}

TEST(LandPriceText, ADifferenceBeyondThirtyTwoBitsIsPrintedInFull)
{
    // e = 1e-12f / 1 = 9.99999996e-13 (the float nearest 1e-12), so S = 1 / sqrt(e) = 1000000.002.
    // v = 2e9 + 2e9 * (1000000.002 - 1) * 0.6 = 1.2000008024e15, diff = v - 2e9 = 1199998802397481.5.
    // Between 2^50 and 2^51 floats lie 2^27 = 134217728 apart: diff / 2^27 = 8940687.79 rounds to
    // 8940688, and 8940688 * 134217728 = 1199998830116864 is the float that is printed.
    const NSResultRecode a = Building("a", 1.0f);
    const NSResultRecode b = Building("b", 1e-12f);
    // The typed price itself is below 2147483647, so it passes the range check and only the
    // difference outgrows 32 bits.
    EXPECT_EQ(LandPriceText(a, b, "2000000000"),
        "b の場合、クオベル効率によって 1199998830116864 円、得をすることになります");
}
