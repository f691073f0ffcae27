/*
 * Checks that a figure's attribute block survives the binary archive unchanged, appears in the
 * figure's JSON in a fixed order and compares by bits. A block of distinct numbers is put into a
 * figure with RestoreAttributes and then looked for in the output. The last test covers telling
 * row figures from other figures.
 */
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/model/archive.h"
#include "core/model/figure_attributes.h"
#include "core/model/figure_json.h"
#include "core/model/ns_kyomei_rect.h"

using namespace quorvel;
using testing::ElementsAreArray;

namespace {

// Every field unlike every other and unlike its initial value, so a field in another's place shows.
FigureAttributes Distinct()
{
    // The numbers run from 1 to 11 in record order, so a field's value is also its position in the
    // archive and in the JSON.
    FigureAttributes a;
    a.m_brightness = 1;
    a.m_verticalTilt = 2.0f;
    a.m_horizontalTilt = 3.0f;
    a.m_recessEdges = 4;
    a.m_concaveKind = 5;
    a.m_convexKind = 6;
    a.m_topShape = 7;
    a.m_handleColor = 8;
    a.m_lineColor = 9;
    a.m_handleSize = 10;
    a.m_curvature = 11;
    return a;
}

} // namespace

TEST(FigureAttributes, StartAsAFigureStarts)
{
    const FigureAttributes a;
    EXPECT_EQ(a.m_brightness, 1);
    EXPECT_EQ(a.m_handleSize, 3);
    EXPECT_EQ(a.m_handleColor, kBlue);
    EXPECT_EQ(a.m_lineColor, kGreen);
    // The struct and a new figure must agree on their starting values; this also covers the fields
    // not listed above, such as the tilts.
    EXPECT_EQ(NSRect().GetAttributes(), a);
}

TEST(FigureAttributes, AreStoredAsTheAttributeRecordInItsOrderAndReadBack)
{
    // Serialize works in both directions, depending on the archive it is given. The record is 11
    // fields of 4 bytes, 44 in all, and one zero byte for the type name follows. Moving a field
    // would break the reading of files already stored.
    NSobject figure;
    figure.RestoreAttributes(Distinct());
    ArchiveWriter out;
    figure.Serialize(out);
    // Little-endian 32-bit fields; 2.0f is 0x40000000 and 3.0f 0x40400000. Then the empty type name.
    const std::vector<uint8_t> expected{1, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0,
        7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0, 0};
    EXPECT_THAT(out.Bytes(), ElementsAreArray(expected));

    ArchiveReader in(out.Bytes(), {});
    // This figure starts from the initial values, so a match can only come from the bytes read.
    NSobject back;
    back.Serialize(in);
    EXPECT_EQ(back.GetAttributes(), Distinct());
}

TEST(FigureAttributes, AppearInTheFiguresJsonUnderTheirNamesInTheRecordsOrder)
{
    NSRect figure;
    figure.RestoreAttributes(Distinct());
    const Json json = FigureToJson(figure);
    // Pairs in a vector keep the order of the keys, so a JSON type that sorted them would fail
    // here. Entries that are not numbers are skipped, while an extra top-level number would break
    // the comparison. The tilts are whole numbers, so casting them to integers loses nothing.
    std::vector<std::pair<std::string, int64_t>> fields;
    for (const auto& [key, value] : json.items())
        if (value.is_number())
            fields.emplace_back(
                key, value.is_number_float() ? static_cast<int64_t>(value.get<float>()) : value.get<int64_t>());
    const std::vector<std::pair<std::string, int64_t>> expected{{"brightness", 1}, {"verticalTilt", 2},
        {"horizontalTilt", 3}, {"recessEdges", 4}, {"concaveKind", 5}, {"convexKind", 6}, {"topShape", 7},
        {"handleColor", 8}, {"lineColor", 9}, {"handleSize", 10}, {"curvature", 11}};
    EXPECT_EQ(fields, expected);
}

TEST(FigureAttributes, AreEqualOnlyWhenEveryFieldHoldsTheSameBits)
{
    // The row with -0.0f needs the bitwise rule: an ordinary float comparison calls it equal to
    // the initial 0. A new field needs its own row here, or leaving it out of the comparison goes
    // unnoticed.
    const std::vector<std::pair<const char*, std::function<void(FigureAttributes&)>>> changes{
        {"brightness", [](FigureAttributes& a) { a.m_brightness = 2; }},
        {"verticalTilt", [](FigureAttributes& a) { a.m_verticalTilt = 1.0f; }},
        {"verticalTilt -0", [](FigureAttributes& a) { a.m_verticalTilt = -0.0f; }},
        {"horizontalTilt", [](FigureAttributes& a) { a.m_horizontalTilt = 1.0f; }},
        {"recessEdges", [](FigureAttributes& a) { a.m_recessEdges = 1; }},
        {"concaveKind", [](FigureAttributes& a) { a.m_concaveKind = 1; }},
        {"convexKind", [](FigureAttributes& a) { a.m_convexKind = 1; }},
        {"topShape", [](FigureAttributes& a) { a.m_topShape = 1; }},
        {"handleColor", [](FigureAttributes& a) { a.m_handleColor = kCyan; }},
        {"lineColor", [](FigureAttributes& a) { a.m_lineColor = kCyan; }},
        {"handleSize", [](FigureAttributes& a) { a.m_handleSize = 4; }},
        {"curvature", [](FigureAttributes& a) { a.m_curvature = 1; }},
    };
    for (const auto& [name, change] : changes) {
        // Starting from a fresh block each time leaves exactly one field different.
        FigureAttributes changed;
        change(changed);
        EXPECT_FALSE(changed == FigureAttributes()) << name;
    }
    // A damaged file's tilt that is not a number still equals itself, so undoing restores it.
    FigureAttributes odd;
    odd.m_horizontalTilt = std::numeric_limits<float>::quiet_NaN();
    const FigureAttributes copy = odd;
    EXPECT_TRUE(copy == odd);
}

TEST(Rows, AreToldByTheirTypeName)
{
    NSKyomeiRect row;
    NSRect rect;
    NSobject bare;
    EXPECT_TRUE(IsRow(row));
    // The cast hides the concrete type, so AsRow has to recognise the row through its base and
    // return the same object.
    EXPECT_EQ(AsRow(static_cast<NSobject&>(row)), &row);
    // The first pointer is cast because the braced list needs a single element type. The bare
    // figure has an empty type name, which must not pass for a row.
    for (NSobject* figure : {static_cast<NSobject*>(&rect), &bare}) {
        EXPECT_FALSE(IsRow(*figure));
        EXPECT_EQ(AsRow(*figure), nullptr);
        // The const cast selects the const form of AsRow, which must give the same answer.
        EXPECT_EQ(AsRow(static_cast<const NSobject&>(*figure)), nullptr);
    }
}
