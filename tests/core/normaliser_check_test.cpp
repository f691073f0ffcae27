#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/ns_rect.h"
#include "support/stored_building.h"

using namespace quorvel;

namespace {

// Each test starts as a fresh program run; NewRun() starts another.
class NormaliserCheck : public testing::Test {
protected:
    void SetUp() override { NewRun(); }
    void TearDown() override { NewRun(); }
    static void NewRun() { SetWavelengthNorm(0.0f); }

    // A building registered now from rectangles of the given widths, 10 pixels high.
    static std::unique_ptr<NSResultRecode> Registered(std::initializer_list<int32_t> widths)
    {
        FigureList figures;
        for (int32_t width : widths) {
            auto rect = std::make_unique<NSRect>();
            rect->SetBounds(0, 0, width, 10);
            figures.push_back(std::move(rect));
        }
        auto building = std::make_unique<NSResultRecode>();
        EXPECT_TRUE(building->Evaluate(figures, "b"));
        return building;
    }

    static std::unique_ptr<NSResultRecode> Stored(std::initializer_list<std::pair<float, float>> lines)
    {
        return quorvel::test_buildings::StoredBuilding(lines);
    }
};

} // namespace

TEST_F(NormaliserCheck, TheWorkedExampleSharesOneNormaliser)
{
    // 100 wide sets the normaliser at 100; 200 / 2 reads it back.
    const auto first = Registered({100});
    const auto second = Registered({200});
    EXPECT_EQ(RecoveredNormaliser(*first), 100.0);
    EXPECT_EQ(RecoveredNormaliser(*second), 100.0);
    EXPECT_FALSE(HaveDifferentNormalisers(*first, *second));
    EXPECT_FALSE(HaveDifferentNormalisers(*second, *first));
}

// The normalised wavelengths of one run are rounded quotients (7 / 3 is no float); whatever the
// widths, their rounding must never pass for a second normaliser.
TEST_F(NormaliserCheck, RoundingWithinOneRunIsNeverADifference)
{
    const auto first = Registered({3});
    for (int32_t width = 1; width <= 5000; ++width) {
        const auto later = Registered({width, width / 2 + 1});
        ASSERT_TRUE(RecoveredNormaliser(*later));
        ASSERT_FALSE(HaveDifferentNormalisers(*first, *later)) << width;
    }
    // An awkward normaliser too: 999,983 pixels is prime, and far wider than a float's steps of 1/8.
    NewRun();
    const auto wide = Registered({999983});
    for (int32_t width : {1, 7, 12345, 999982, 1000000, 16777215})
        EXPECT_FALSE(HaveDifferentNormalisers(*wide, *Registered({width}))) << width;
}

TEST_F(NormaliserCheck, BuildingsOfDifferentRunsDiffer)
{
    // Both alone in their run: each is normalised by its own width.
    const auto first = Registered({100});
    NewRun();
    const auto second = Registered({200, 50});
    EXPECT_EQ(RecoveredNormaliser(*second), 200.0);
    EXPECT_TRUE(HaveDifferentNormalisers(*first, *second));

    // One pixel in 100 000 is still a different normaliser.
    NewRun();
    const auto near = Registered({100001});
    NewRun();
    EXPECT_TRUE(HaveDifferentNormalisers(*near, *Registered({100000})));
}

TEST_F(NormaliserCheck, TheToleranceIsSinglePrecisionRounding)
{
    const double step = std::numeric_limits<float>::epsilon(); // 2^-23
    // Two half-unit roundings apart: one normaliser. Eight units apart: two.
    EXPECT_FALSE(NormalisersDiffer(100.0, 100.0 * (1.0 + step)));
    EXPECT_FALSE(NormalisersDiffer(100.0 * (1.0 - step), 100.0 * (1.0 + step)));
    EXPECT_TRUE(NormalisersDiffer(100.0, 100.0 * (1.0 + 8.0 * step)));
    EXPECT_TRUE(NormalisersDiffer(100.0, 100.001));
}

TEST_F(NormaliserCheck, BuildingsWithoutAUsableLineCarryNoNormaliser)
{
    const auto plain = Registered({100});
    struct Case {
        const char* reason;
        std::unique_ptr<NSResultRecode> building;
    };
    const double inf = std::numeric_limits<float>::infinity();
    const double nan = std::numeric_limits<float>::quiet_NaN();
    Case cases[] = {
        {"no lines (every figure curved)", Stored({})},
        {"a zero width: 0 / 0", Stored({{0.0f, 0.0f}})},
        {"a zero normalised wavelength: w / 0", Stored({{50.0f, 0.0f}})},
        {"a negative quotient", Stored({{-50.0f, 0.5f}})},
        {"not a number", Stored({{float(nan), 1.0f}})},
        {"an infinite width", Stored({{float(inf), 1.0f}})},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(RecoveredNormaliser(*c.building)) << c.reason;
        EXPECT_FALSE(HaveDifferentNormalisers(*plain, *c.building)) << c.reason;
        EXPECT_FALSE(HaveDifferentNormalisers(*c.building, *plain)) << c.reason;
    }
}

TEST_F(NormaliserCheck, TheWidestUsableLineGivesTheNormaliser)
{
    // A damaged last line is passed over; of the others the widest speaks: 300 / 1.5 = 200.
    const auto building = Stored({{100.0f, 0.5f}, {300.0f, 1.5f}, {400.0f, 0.0f}});
    EXPECT_EQ(RecoveredNormaliser(*building), 200.0);
    // Lines that disagree among themselves (only a hand-made file holds them): the widest decides.
    EXPECT_EQ(RecoveredNormaliser(*Stored({{100.0f, 1.0f}, {300.0f, 1.0f}})), 300.0);
}
