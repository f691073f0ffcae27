/*
 * Checks how ParseLandPrice turns typed text into an amount, using tables of input and expected
 * result that ExpectReadings parses and compares row by row. Three outcomes are kept apart: an
 * amount, 0 when the text does not begin with a readable number, and an empty optional when the
 * amount does not fit 32 bits.
 */
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/evaluation/price_text.h"

using namespace quorvel;

namespace {

struct Reading {
    const char* typed;
    std::optional<int32_t> amount;
};

// A failed row does not stop the loop, and the quotes in the message make leading blanks visible.
void ExpectReadings(std::initializer_list<Reading> readings)
{
    for (const Reading& reading : readings)
        EXPECT_EQ(ParseLandPrice(reading.typed), reading.amount) << '"' << reading.typed << '"';
}

} // namespace

// Units add up: 1億2000万 is 1 * 100000000 + 2000 * 10000 = 120000000. Digits after the last unit
// count as ones, so 1万5 is 10005, not 15000.
TEST(ParseLandPrice, ReadsAmountsAsPeopleWriteThem)
{
    ExpectReadings({
        {"1億2000万", 120000000},
        {"5000万", 50000000},
        {"1,000,000", 1000000},
        {"１２３", 123},
        {"１，０００，０００", 1000000},
        {"1，000", 1000},
        {"１2３", 123},
        {"5,000万", 50000000},
        {"1億2,000万", 120000000},
        {"1億", 100000000},
        {"1億5", 100000005},
        {"2億3万", 200030000},
        {"1万5000", 15000},
        {"1万5", 10005},
        {"0万", 0},
        {"3,000万円", 30000000},
        {"1,000円", 1000},
    });
}

// Blanks before a sign are skipped, but the sign must touch its digits, so "- 5" reads as 0.
TEST(ParseLandPrice, SignsAndWhiteSpaceAsBefore)
{
    ExpectReadings({
        {"12abc", 12},
        {" 700", 700},
        {"\t+42", 42},
        {"-500", -500},
        {"- 5", 0},
        {"", 0},
        {"abc", 0},
        {"0", 0},
        {"　７００", 700},
        {"－５万", -50000},
        {"＋1", 1},
        {"-1億", -100000000},
    });
}

// A tail that breaks a rule is dropped whole: in 1万20000 the 20000 is not below 10000, so 10000
// remains.
TEST(ParseLandPrice, OddFormsEndTheNumberWhereTheyStopMakingSense)
{
    ExpectReadings({
        // A comma groups exactly three digits.
        {"1,00", 1},
        {"1,0000", 1},
        {"1,000,00", 1000},
        {"1,,000", 1},
        {"1,000,", 1000},
        {",000", 0},
        // A unit needs digits before it, and what follows it must be worth less.
        {"万", 0},
        {"億5000", 0},
        {"1万20000", 10000},
        {"1億20000万", 100000000},
        {"5万3億", 50000},
        {"1億2億", 100000000},
        {"1万万", 10000},
        // A decimal point and a space end the number, as they always did.
        {"1.5万", 1},
        {"1 万", 1},
        // Broken UTF-8 is other text.
        {"1\xEF\xBC", 1},
        {"\xEF\xBC\x91", 1},
        {"\xEF\xBC\x9A", 0},
        {"7\xE4\xB8", 7},
    });
}

// 21 * 100000000 + 4748 * 10000 + 3647 = 2147483647 is the upper limit; a negative amount may go
// one further.
TEST(ParseLandPrice, AmountsBeyondThirtyTwoBitsAreRefused)
{
    ExpectReadings({
        {"21億4748万3647", INT32_MAX},
        {"-21億4748万3648", INT32_MIN},
        {"2,147,483,647", INT32_MAX},
        {"21億4748万3648", std::nullopt},
        {"-21億4748万3649", std::nullopt},
        {"22億", std::nullopt},
        {"2,147,483,648", std::nullopt},
        {"100000000億", std::nullopt},
        {"99999999999999999999999万", std::nullopt},
        {"99999999999999999999999999999999999999", std::nullopt},
    });
}
