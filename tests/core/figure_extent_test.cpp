#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/model/figure_extent.h"
#include "core/model/ns_kyomei_rect.h"
#include "recording_dc.h"

using namespace quorvel;
using quorvel::test::RecordingDC;

namespace {

std::unique_ptr<NSKyomeiRect> MakeRow(Rect first, int32_t count, float spacing)
{
    auto row = std::make_unique<NSKyomeiRect>();
    row->RestoreLayout(count, {}, spacing);
    row->SetBoundsRect(first);
    return row;
}

// What the figure's frames cover when drawn on an unlimited surface.
CoveredExtent DrawnArea(const NSobject& figure)
{
    RecordingDC dc;
    figure.Draw(dc);
    CoveredExtent drawn;
    for (const Rect& frame : dc.Frames())
        drawn.Add(frame.left, frame.top, frame.right, frame.bottom);
    return drawn;
}

struct RowCase {
    const char* name;
    Rect first;
    int32_t count;
    float spacing;
    CoveredExtent covered;
};

class RowArea : public ::testing::TestWithParam<RowCase> {};

} // namespace

TEST_P(RowArea, ReachesFromTheFirstElementToTheLastAsDrawn)
{
    const RowCase& c = GetParam();
    const auto row = MakeRow(c.first, c.count, c.spacing);
    EXPECT_EQ(CoveredArea(*row), c.covered);
    EXPECT_EQ(CoveredArea(*row), DrawnArea(*row));
}

INSTANTIATE_TEST_SUITE_P(Rows, RowArea,
    ::testing::Values(
        // Ten windows 100 wide at gaps of 50 from x = 1500: the last one's right edge is 2950,
        // while its last handle stands at its left edge, 2850.
        RowCase{"ten", {1500, 40, 1600, 160}, 10, 50.0f, {1500, 40, 2950, 160}},
        // The float step truncated per element: 9 x 12.7 = 114.3 puts the last at 114.
        RowCase{"fractional", {0, 0, 7, 10}, 10, 5.7f, {0, 0, 121, 10}},
        // A gap more negative than the width walks the row to the left.
        RowCase{"leftwards", {100, 0, 120, 10}, 4, -50.0f, {10, 0, 120, 10}},
        RowCase{"one element", {5, 6, 25, 36}, 1, 50.0f, {5, 6, 25, 36}}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(CoveredArea, OfARectangleIsItsBoundsNormalised)
{
    NSRect rect;
    rect.RestoreBounds({50, 60, 10, 20}); // as a file may hold them
    EXPECT_EQ(CoveredArea(rect), (CoveredExtent{10, 20, 50, 60}));
    // A figure of no figure class covers nothing.
    EXPECT_TRUE(CoveredArea(NSobject()).IsEmpty());
}

TEST(CoveredArea, OfARowWithAGapThatIsNoNumberIsItsFirstElement)
{
    const auto row = MakeRow({10, 10, 30, 40}, 5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(CoveredArea(*row), (CoveredExtent{10, 10, 30, 40}));
}

TEST(CoveredArea, OfARowBeyondThirtyTwoBitsKeepsItsTrueReach)
{
    // From a damaged file: the last element lies 2^40 to the right, which no int32 can hold.
    const auto row = MakeRow({0, 0, 10, 10}, 2, 1099511627776.0f);
    const CoveredExtent area = CoveredArea(*row);
    EXPECT_EQ(area.left, 0.0);
    EXPECT_EQ(area.right, 10.0 + double(1099511627776.0f + 10.0f));
}

TEST(CoveredArea, OfAListTakesInEveryFigure)
{
    FigureList figures;
    figures.push_back(MakeRow({1500, 40, 1600, 160}, 10, 50.0f));
    auto rect = std::make_unique<NSRect>();
    rect->SetBounds(-20, 200, 40, 260);
    figures.push_back(std::move(rect));
    EXPECT_EQ(CoveredArea(figures), (CoveredExtent{-20, 40, 2950, 260}));
    EXPECT_TRUE(CoveredArea(FigureList()).IsEmpty());
}

TEST(CoveredExtent, LeavesOutWhatIsNotANumber)
{
    CoveredExtent extent;
    extent.Add(0, 0, std::numeric_limits<double>::infinity(), 5);
    extent.Add(std::nan(""), 0, 1, 1);
    EXPECT_TRUE(extent.IsEmpty());
    extent.Add(3, 4, 1, 2);
    EXPECT_EQ(extent, (CoveredExtent{1, 2, 3, 4}));
    extent.Add(CoveredExtent());
    EXPECT_EQ(extent, (CoveredExtent{1, 2, 3, 4}));
}
