/*
 * Checks how a building's list of figures is turned into an attribute sum, a spectrum of lines and
 * a reflection value. The first tests pin the weight tables and the tilt factor. The later ones
 * build lists with the fixture's helpers and call either the static partial sums and
 * BuildSpectrum, or Evaluate, which runs the whole path and stores the result. The wavelength
 * normaliser outlives a single evaluation, so the order in which buildings are evaluated matters
 * within a test. Exact comparisons are used where the float arithmetic is exact or repeats the
 * same operations, and tolerant ones elsewhere.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/evaluation/ns_result_recode.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/evaluation/weights.h"
#include "core/model/ns_kyomei_rect.h"

using namespace quorvel;

namespace {

// Zero means that no normaliser is set yet. It is cleared before a test so that a width left by an
// earlier one cannot become the divisor, and again afterwards so that nothing leaks into tests
// outside this fixture.
class Evaluation : public testing::Test {
protected:
    void SetUp() override { SetWavelengthNorm(0.0f); }
    void TearDown() override { SetWavelengthNorm(0.0f); }

    NSRect& AddRect(FigureList& list, int32_t width, int32_t height)
    {
        auto figure = std::make_unique<NSRect>();
        figure->SetBounds(0, 0, width, height);
        list.push_back(std::move(figure));
        // The local pointer is empty after the move, so the reference is taken from the list,
        // which now owns the figure. The figure lives on the heap, so the reference stays good
        // when more figures are added, as long as the list itself lives.
        return static_cast<NSRect&>(*list.back());
    }

    // Width and height are those of one element, not of the whole row; count says how many
    // elements the row has.
    NSKyomeiRect& AddGroup(FigureList& list, int32_t width, int32_t height, int32_t count)
    {
        auto group = std::make_unique<NSKyomeiRect>();
        group->SetCount(count);
        group->SetBounds(0, 0, width, height);
        list.push_back(std::move(group));
        return static_cast<NSKyomeiRect&>(*list.back());
    }
};

} // namespace

// EXPECT_EQ on floats asks for the identical value, so the literals need their f suffix: the
// double 0.9 is not equal to 0.9f.
TEST(Weights, TablesGiveTheirSinglePrecisionConstants)
{
    EXPECT_EQ(BrightnessWeight(0), 1.0f);
    EXPECT_EQ(BrightnessWeight(1), 1.0f);
    EXPECT_EQ(BrightnessWeight(2), 0.9f);
    EXPECT_EQ(BrightnessWeight(5), 0.6f);
    EXPECT_EQ(RecessWeight(0), 1.0f);
    EXPECT_EQ(RecessWeight(3), 2.8f);
    EXPECT_EQ(ConvexWeight(1), 0.7f);
    EXPECT_EQ(ConvexWeight(4), 0.2f);
    EXPECT_EQ(ConcaveWeight(2), 0.05f);
    EXPECT_EQ(ConcaveWeight(5), 1.0f);
    EXPECT_EQ(ConcaveDepthFactor(1), 0.0f);
    EXPECT_EQ(ConcaveDepthFactor(2), 0.0f);
    // The depth factors are zero or negative, which is how a concave figure lowers the attribute
    // sum: kind 4 takes away 0.6 of its area.
    EXPECT_EQ(ConcaveDepthFactor(4), -0.6f);
    EXPECT_EQ(TopShapeWeight(1), 1.6f);
    EXPECT_EQ(CurvatureWeight(1), 0.974f);
    // Subtracting 1 from 0.785f exposes the rounding of the stored weight, so this comparison
    // allows a few units in the last place.
    EXPECT_FLOAT_EQ(CurvatureWeight(5) - 1.0f, -0.215f);
}

// A code below the table takes its first entry and one above takes its last: brightness 99 reads
// as 5 and gives 0.6. The extreme integers matter because shifting a code to an index before
// limiting it could overflow.
TEST(Weights, CodesOutsideATableTakeTheNearestListedCode)
{
    EXPECT_EQ(BrightnessWeight(-3), 1.0f);
    EXPECT_EQ(BrightnessWeight(99), 0.6f);
    EXPECT_EQ(RecessWeight(std::numeric_limits<int32_t>::max()), 3.4f);
    EXPECT_EQ(ConvexWeight(0), 0.7f);
    EXPECT_EQ(ConcaveDepthFactor(std::numeric_limits<int32_t>::min()), 0.0f);
    EXPECT_EQ(TopShapeWeight(2), 1.6f);
    EXPECT_EQ(CurvatureWeight(6), 0.785f);
}

// The factor behaves as the product of the two cosines: 60 and 60 degrees give 0.5 * 0.5 = 0.25.
// With a degree constant slightly too small, 90 degrees falls just short of a right angle, so the
// result is a tiny positive number; a constant rounded upwards could make it negative. NaN and
// infinity count as 0 degrees.
TEST(Weights, TiltFactorUsesTheSlightlySmallDegreeConstant)
{
    EXPECT_EQ(TiltFactor(0.0f, 0.0f), 1.0f);
    EXPECT_NEAR(TiltFactor(90.0f, 0.0f), 2.68e-8f, 0.01e-8f);
    EXPECT_GT(TiltFactor(90.0f, 0.0f), 0.0f);
    EXPECT_NEAR(TiltFactor(60.0f, 60.0f), 0.25f, 3e-8f);
    EXPECT_NEAR(TiltFactor(45.0f, 45.0f), 0.5f, 3e-8f);
    EXPECT_EQ(TiltFactor(30.0f, 10.0f), TiltFactor(10.0f, 30.0f));
    EXPECT_EQ(TiltFactor(std::numeric_limits<float>::quiet_NaN(), 0.0f), 1.0f);
    EXPECT_EQ(TiltFactor(std::numeric_limits<float>::infinity(), 60.0f), TiltFactor(0.0f, 60.0f));
}

TEST_F(Evaluation, TheWorkedExampleOfTwoBuildingsInOneRun)
{
    FigureList first;
    AddRect(first, 100, 50);
    NSResultRecode a;
    ASSERT_TRUE(a.Evaluate(first, std::string("a")));
    // 100 * 50 = 5000 with no attribute set. The only line has share 1 and width 100 / 100 = 1, so
    // the moment is 1 and the reflection value equals the sum.
    EXPECT_EQ(a.GetAttributeSum(), 5000.0f);
    ASSERT_EQ(a.GetResults().size(), 1u);
    EXPECT_EQ(a.GetResults()[0]->m_fWavelength, 100.0f);
    EXPECT_EQ(a.GetResults()[0]->m_fReflection, 5000.0f);
    EXPECT_EQ(a.GetResults()[0]->m_fShare, 1.0f);
    EXPECT_EQ(a.GetResults()[0]->m_fNormWavelength, 1.0f);
    EXPECT_EQ(GetWavelengthNorm(), 100.0f);
    EXPECT_EQ(a.GetSpectrumMoment(), 1.0f);
    EXPECT_EQ(a.GetReflectionValue(), 5000.0f);

    FigureList second;
    // 200 * 50 = 10000, weighted by 0.8 for brightness 3, gives 8000. The normaliser is still the
    // first building's 100, so the width becomes 200 / 100 = 2, the moment 2^2 * 1 = 4 and the
    // reflection value 8000 * 4 = 32000.
    AddRect(second, 200, 50).SetBrightness(3);
    NSResultRecode b;
    ASSERT_TRUE(b.Evaluate(second, std::string("b")));
    EXPECT_EQ(NSResultRecode::PlainSum(second), 8000.0f);
    EXPECT_EQ(b.GetAttributeSum(), 8000.0f);
    ASSERT_EQ(b.GetResults().size(), 1u);
    EXPECT_EQ(b.GetResults()[0]->m_fWavelength, 200.0f);
    EXPECT_EQ(b.GetResults()[0]->m_fReflection, 8000.0f);
    EXPECT_EQ(b.GetResults()[0]->m_fShare, 1.0f);
    EXPECT_EQ(b.GetResults()[0]->m_fNormWavelength, 2.0f);
    EXPECT_EQ(GetWavelengthNorm(), 100.0f);
    EXPECT_EQ(b.GetSpectrumMoment(), 4.0f);
    EXPECT_EQ(b.GetReflectionValue(), 32000.0f);
}

TEST_F(Evaluation, LinesOfEqualWidthMergeAndLinesComeInIncreasingWidth)
{
    FigureList list;
    // The widths are added out of order and 30 occurs twice, so both the sorting and the merging
    // are exercised. Brightness is applied to each figure before its area joins the line.
    AddRect(list, 30, 10);
    AddRect(list, 10, 10);
    AddRect(list, 30, 20).SetBrightness(5);
    float moment = 0.0f;
    std::vector<NSResult> lines;
    NSResultRecode::BuildSpectrum(list, moment, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_fWavelength, 10.0f);
    EXPECT_EQ(lines[0].m_fReflection, 100.0f);
    EXPECT_EQ(lines[1].m_fWavelength, 30.0f);
    EXPECT_EQ(lines[1].m_fReflection, 300.0f + 600.0f * 0.6f);
    const float total = 100.0f + (300.0f + 600.0f * 0.6f);
    // 600 * 0.6 = 360, so the lines carry 100 and 660 of 760: shares 5/38 = 0.1316 and 33/38 = 0.8684.
    EXPECT_EQ(lines[0].m_fShare, 100.0f / total);
    EXPECT_FLOAT_EQ(lines[1].m_fShare, 33.0f / 38.0f);
    // The widest line, 30, is the normaliser: 10 / 30 = 1/3 and 30 / 30 = 1.
    EXPECT_FLOAT_EQ(lines[0].m_fNormWavelength, 1.0f / 3.0f);
    EXPECT_EQ(lines[1].m_fNormWavelength, 1.0f);
    // moment = (1/3)^2 * 5/38 + 1^2 * 33/38 = (5 + 297) / 342 = 151/171 = 0.88304
    EXPECT_FLOAT_EQ(moment, 151.0f / 171.0f);
}

TEST_F(Evaluation, AnOpeningLowersTheSumAndKeepsItsLine)
{
    FigureList list;
    NSRect& opening = AddRect(list, 40, 60);
    opening.SetConcaveKind(5);
    opening.SetTopShape(1);
    // Depth factor -1 for kind 5, times area 40 * 60 = 2400, times top shape weight 1.6, gives
    // -3840. The spectrum uses the separate concave weight, 1.0 for kind 5, and no top shape, so
    // the line below is a positive 2400.
    EXPECT_EQ(NSResultRecode::ConcaveSum(list), -3840.0f);
    EXPECT_EQ(NSResultRecode::PlainSum(list), 0.0f);
    float moment = 0.0f;
    std::vector<NSResult> lines;
    NSResultRecode::BuildSpectrum(list, moment, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_fReflection, 2400.0f);
    EXPECT_EQ(lines[0].m_fShare, 1.0f);

    opening.SetConcaveKind(2); // as bright as the wall: adds nothing
    EXPECT_EQ(NSResultRecode::ConcaveSum(list), 0.0f);
}

TEST_F(Evaluation, ConcaveTakesPrecedenceOverConvexOverBrightnessInTheSpectrum)
{
    struct Case {
        int32_t concave, convex, brightness;
        float weight;
    } const cases[] = {{3, 1, 5, 0.2f}, {0, 4, 5, 0.2f}, {0, 0, 4, 0.7f}, {0, 1, 1, 0.7f}};
    for (const Case& c : cases) {
        FigureList list;
        NSRect& r = AddRect(list, 10, 10);
        r.SetConcaveKind(c.concave);
        r.SetConvexKind(c.convex);
        r.SetBrightness(c.brightness);
        r.SetVerticalTilt(20.0f); // tilt plays no part in the spectrum
        float moment = 0.0f;
        std::vector<NSResult> lines;
        NSResultRecode::BuildSpectrum(list, moment, lines);
        ASSERT_EQ(lines.size(), 1u);
        // The three codes are printed on failure, because the loop otherwise hides which case went
        // wrong.
        EXPECT_EQ(lines[0].m_fReflection, 100.0f * c.weight) << c.concave << "/" << c.convex << "/" << c.brightness;
        EXPECT_EQ(lines[0].m_fShare, 1.0f);
    }
}

TEST_F(Evaluation, PartialSumsOverlapAsTheRulesSay)
{
    FigureList list;
    // This figure counts in two partial sums, tilt (+25) and concave (-60), so the parts are not a
    // partition of the list.
    NSRect& tiltedConcave = AddRect(list, 10, 10);
    tiltedConcave.SetVerticalTilt(60.0f);
    tiltedConcave.SetHorizontalTilt(60.0f);
    tiltedConcave.SetConcaveKind(4);
    NSRect& recessed = AddRect(list, 20, 10);
    recessed.SetRecessEdges(2);
    recessed.SetBrightness(2);
    NSRect& curved = AddRect(list, 10, 30);
    curved.SetCurvature(5);
    // A convex figure adds to none of the partial sums below, only to the spectrum.
    NSRect& convex = AddRect(list, 50, 10);
    convex.SetConvexKind(1);

    EXPECT_EQ(NSResultRecode::PlainSum(list), 0.0f); // every figure carries an attribute
    EXPECT_EQ(NSResultRecode::TiltSum(list), TiltFactor(60.0f, 60.0f) * 1.0f * 100.0f);
    EXPECT_EQ(NSResultRecode::RecessSum(list), 0.9f * 200.0f * 2.2f);
    EXPECT_EQ(NSResultRecode::ConcaveSum(list), -0.6f * 100.0f * 1.0f);
    // Curvature adds just the difference from the flat area: 235.5 - 300 = -64.5.
    EXPECT_EQ(NSResultRecode::CurvatureSum(list), 0.785f * 300.0f - 300.0f);

    NSResultRecode building;
    ASSERT_TRUE(building.Evaluate(list, std::nullopt));
    // (((curvature -64.5 + concave -60) + recess 396) + tilt 25) + plain 0 = 296.5. The weights are the
    // floats nearest their decimals, which moves the sum by a few 1e-5; a lost or doubled part moves it
    // by 25 or more.
    EXPECT_NEAR(building.GetAttributeSum(), 296.5f, 1e-3f);
    EXPECT_EQ(building.GetReflectionValue(), building.GetAttributeSum() * building.GetSpectrumMoment());

    // The curved figure has no line; the others have one each, in increasing width:
    //   10 wide, concave 4: 100 * 0.4 = 40;  20 wide, brightness 2: 200 * 0.9 = 180;
    //   50 wide, convex 1: 500 * 0.7 = 350;  total 570, normaliser 50.
    ASSERT_EQ(building.GetResults().size(), 3u);
    const struct {
        float wavelength, reflection, share, normWavelength;
    } lines[] = {{10.0f, 40.0f, 40.0f / 570.0f, 0.2f}, {20.0f, 180.0f, 180.0f / 570.0f, 0.4f},
        {50.0f, 350.0f, 350.0f / 570.0f, 1.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        const NSResult& line = *building.GetResults()[i];
        EXPECT_EQ(line.m_fWavelength, lines[i].wavelength) << i;
        EXPECT_FLOAT_EQ(line.m_fReflection, lines[i].reflection) << i;
        EXPECT_FLOAT_EQ(line.m_fShare, lines[i].share) << i;
        EXPECT_FLOAT_EQ(line.m_fNormWavelength, lines[i].normWavelength) << i;
    }
    // moment = (0.2^2 * 40 + 0.4^2 * 180 + 1^2 * 350) / 570 = (1.6 + 28.8 + 350) / 570 = 0.667368,
    // reflection value = 296.5 * 0.667368 = 197.8747.
    EXPECT_FLOAT_EQ(building.GetSpectrumMoment(), 380.4f / 570.0f);
    EXPECT_NEAR(building.GetReflectionValue(), 197.8747f, 1e-3f);
    // A missing name is replaced by this default.
    EXPECT_EQ(building.GetName(), "damy");
}

// One element is 20 * 40 = 800. The line sits at the element's width, 20, yet carries (10 + 60) *
// 40 = 2800 times the count 3, which is 8400.
TEST_F(Evaluation, AGroupAddsOneElementToThePlainSumButTheWholeRowToItsLine)
{
    FigureList list;
    AddGroup(list, 20, 40, 3); // gap 5: whole row (10 + 60) * 3 * 40
    EXPECT_EQ(NSResultRecode::PlainSum(list), 800.0f);
    float moment = 0.0f;
    std::vector<NSResult> lines;
    NSResultRecode::BuildSpectrum(list, moment, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].m_fWavelength, 20.0f);
    EXPECT_EQ(lines[0].m_fReflection, 8400.0f);
    EXPECT_EQ(lines[0].m_fShare, 1.0f);

    static_cast<NSKyomeiRect&>(*list[0]).SetConcaveKind(5);
    // The concave sum takes a third measure: element area times count, 2400, without the gaps.
    EXPECT_EQ(NSResultRecode::ConcaveSum(list), -1.0f * (800.0f * 3.0f) * 1.0f);
}

TEST_F(Evaluation, AnEmptyListRegistersNothingAndAnEmptyNameStaysEmpty)
{
    NSResultRecode building;
    // Evaluate refuses an empty list before it stores the name, and the same object can still be
    // evaluated below.
    EXPECT_FALSE(building.Evaluate({}, std::string("x")));
    EXPECT_EQ(building.GetName(), "");
    EXPECT_TRUE(building.GetResults().empty());
    EXPECT_EQ(GetWavelengthNorm(), 0.0f);

    FigureList list;
    AddRect(list, 10, 10);
    ASSERT_TRUE(building.Evaluate(list, std::string()));
    EXPECT_EQ(building.GetName(), "");
}

// A figure with a curvature code gets no line. Evaluate still succeeds, but the moment is 0, so
// the reflection value is 0 whatever the attribute sum.
TEST_F(Evaluation, AllCurvedFiguresGiveNoLinesAndLeaveTheNormaliserUnset)
{
    FigureList list;
    AddRect(list, 10, 10).SetCurvature(2);
    NSResultRecode building;
    ASSERT_TRUE(building.Evaluate(list, std::nullopt));
    EXPECT_TRUE(building.GetResults().empty());
    EXPECT_EQ(building.GetSpectrumMoment(), 0.0f);
    EXPECT_EQ(building.GetReflectionValue(), 0.0f);
    EXPECT_EQ(GetWavelengthNorm(), 0.0f);
}

TEST_F(Evaluation, DegenerateFiguresNeverStoreNaNOrInfinity)
{
    // A zero-width figure: the largest width is 0, so no normaliser; the zero-area total gives 0 shares.
    FigureList list;
    NSRect& flat = AddRect(list, 0, 10);
    (void)flat;
    NSResultRecode building;
    ASSERT_TRUE(building.Evaluate(list, std::nullopt));
    EXPECT_EQ(GetWavelengthNorm(), 0.0f);
    ASSERT_EQ(building.GetResults().size(), 1u);
    // Dividing the zero area by the zero total would give NaN, as would width 0 over normaliser 0;
    // both results are set to 0 instead.
    EXPECT_EQ(building.GetResults()[0]->m_fShare, 0.0f);
    EXPECT_EQ(building.GetResults()[0]->m_fNormWavelength, 0.0f);
    EXPECT_EQ(building.GetSpectrumMoment(), 0.0f);

    // Tilts that are not numbers (a damaged file) count as no tilt in the factor.
    FigureList odd;
    AddRect(odd, 10, 10).SetVerticalTilt(std::numeric_limits<float>::quiet_NaN());
    NSResultRecode other;
    ASSERT_TRUE(other.Evaluate(odd, std::nullopt));
    EXPECT_TRUE(std::isfinite(other.GetAttributeSum()));
    EXPECT_TRUE(std::isfinite(other.GetReflectionValue()));
}

TEST_F(Evaluation, TheFirstBuildingWithALineFixesTheNormaliserForTheRun)
{
    FigureList wide;
    // The widest width in the list becomes the normaliser, not the first or the last line built.
    AddRect(wide, 400, 10);
    AddRect(wide, 100, 10);
    NSResultRecode first;
    ASSERT_TRUE(first.Evaluate(wide, std::nullopt));
    EXPECT_EQ(GetWavelengthNorm(), 400.0f);
    // Areas 1000 and 4000 of 5000: shares 0.2 and 0.8 at 100 / 400 = 0.25 and 1.
    ASSERT_EQ(first.GetResults().size(), 2u);
    EXPECT_FLOAT_EQ(first.GetResults()[0]->m_fShare, 0.2f);
    EXPECT_FLOAT_EQ(first.GetResults()[1]->m_fShare, 0.8f);
    EXPECT_EQ(first.GetResults()[0]->m_fNormWavelength, 0.25f);
    EXPECT_EQ(first.GetResults()[1]->m_fNormWavelength, 1.0f);

    FigureList wider;
    AddRect(wider, 800, 10);
    NSResultRecode second;
    ASSERT_TRUE(second.Evaluate(wider, std::nullopt));
    EXPECT_EQ(GetWavelengthNorm(), 400.0f);
    ASSERT_EQ(second.GetResults().size(), 1u);
    EXPECT_EQ(second.GetResults()[0]->m_fShare, 1.0f);
    // 800 / 400 = 2: normalised widths may exceed 1, because a later, wider building does not
    // raise the normaliser.
    EXPECT_EQ(second.GetResults()[0]->m_fNormWavelength, 2.0f);
}
