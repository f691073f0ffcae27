/*
 * Checks conversion between code page 932 and UTF-8: the strict calls return an empty optional for
 * input they cannot convert, while the lossy one puts U+FFFD in its place.
 */
#include <gtest/gtest.h>

#include "core/model/cp932.h"

using namespace quorvel;

TEST(Cp932, ConvertsBothWaysIncludingHalfWidthKatakana)
{
    const std::string building = "\x8C\x9A\x91\xA2\x95\xA8\x31";
    EXPECT_EQ(cp932::ToUtf8(building), "建造物1");
    EXPECT_EQ(cp932::FromUtf8("建造物1"), building);
    // Each half-width character takes one byte, with the voiced mark as its own byte, DE.
    EXPECT_EQ(cp932::FromUtf8("ﾚﾃﾞｨ"), std::string("\xDA\xC3\xDE\xA8"));
    EXPECT_EQ(cp932::ToUtf8(""), "");
    // Characters only code page 932 has (NEC special characters) survive the trip.
    const auto circled = cp932::FromUtf8("①");
    ASSERT_TRUE(circled.has_value());
    EXPECT_EQ(cp932::ToUtf8(*circled), "①");
}

TEST(Cp932, RefusesWhatItCannotRepresent)
{
    EXPECT_FALSE(cp932::FromUtf8("😀").has_value());
    EXPECT_FALSE(cp932::FromUtf8("\xFF\xFE").has_value()); // not UTF-8
    EXPECT_FALSE(cp932::ToUtf8("\x8C").has_value()); // a lead byte without its trail
}

TEST(Cp932, LossyConversionMarksBadBytesAndKeepsTheRest)
{
    EXPECT_EQ(cp932::ToUtf8Lossy("a\x8C"), "a\xEF\xBF\xBD");
    // The literals are split because b is a hex digit and would otherwise be read into the escape
    // before it.
    EXPECT_EQ(cp932::ToUtf8Lossy("\x8C\x9A\xFF"
                                 "b"),
        "建\xEF\xBF\xBD"
        "b");
}
