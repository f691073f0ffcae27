// The 形態率 each registered building keeps: measured from its own figure copies through its own
// photograph when it is registered, again by "すべて再計算", and whenever a file is opened.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/building_form_factor.h"
#include "core/evaluation/sky_diagram.h"
#include "core/evaluation/wavelength_norm.h"
#include "support/sky_buildings.h"

using namespace quorvel;
using test_sky::Face;
using test_sky::Photograph;

namespace {

// What the 形態率 window's measure gives for `figures` traced over `placed`, worked out here
// without any building.
FormFactor Direct(const FigureList& figures, const PlacedPhotograph& placed)
{
    const FormFactorInput input = FormFactorInputOf(figures, placed);
    EXPECT_TRUE(input.box && input.camera);
    return FormFactorOf(figures, *input.box, *input.camera);
}

void ExpectKept(const std::optional<FormFactor>& kept, const FormFactor& expected, const char* building)
{
    ASSERT_TRUE(kept.has_value()) << building;
    EXPECT_EQ(kept->fault, FormFactorFault::None) << building;
    EXPECT_EQ(kept->share.formFactor, expected.share.formFactor) << building;
    EXPECT_EQ(kept->share.solidAngle, expected.share.solidAngle) << building;
    EXPECT_EQ(kept->touchesTop, expected.touchesTop) << building;
}

FigureList CopyOf(const FigureList& figures)
{
    FigureList copy;
    for (const auto& figure : figures)
        copy.emplace_back(static_cast<NSobject*>(figure->Clone().release()));
    return copy;
}

// Over a level 500-pixel lens: a face above the horizon (y 200).
const PlacedPhotograph kFirst = Photograph(500.0);
// Another lens, pitched up 10 degrees, the photograph placed elsewhere at another scale.
const PlacedPhotograph kSecond = Photograph(900.0, 10.0, -50.0, 20.0, 1.5);

class BuildingFormFactor : public testing::Test {
protected:
    void SetUp() override { SetWavelengthNorm(0.0f); }
    void TearDown() override { SetWavelengthNorm(0.0f); }

    // A over kFirst, B over kSecond with one more face, C over a photograph whose lens is unknown,
    // D with no photograph placed. The figures A and B were registered from are kept.
    void RegisterFour()
    {
        doc.AddFigure(Face(200, 120, 400, 190));
        doc.PlacePhotograph(EditKind::OpenImage, kFirst, nullptr);
        ASSERT_TRUE(doc.Register("A"));
        figuresA = CopyOf(doc.GetFigures());
        doc.AddFigure(Face(60, 40, 160, 260));
        doc.PlacePhotograph(EditKind::OpenImage, kSecond, nullptr);
        ASSERT_TRUE(doc.Register("B"));
        figuresB = CopyOf(doc.GetFigures());
        doc.PlacePhotograph(EditKind::OpenImage, Photograph(std::nullopt), nullptr);
        ASSERT_TRUE(doc.Register("C"));
        doc.PlacePhotograph(EditKind::OpenImage, std::nullopt, nullptr);
        ASSERT_TRUE(doc.Register("D"));
    }

    const NSResultRecode& Building(int i) const { return *doc.GetRegistered()[static_cast<std::size_t>(i)]; }

    CKuoberuDoc doc;
    FigureList figuresA;
    FigureList figuresB;
};

} // namespace

TEST_F(BuildingFormFactor, RegistrationMeasuresEachBuildingThroughItsOwnPhotograph)
{
    RegisterFour();
    ASSERT_EQ(doc.GetRegisteredCount(), 4);
    const FormFactor a = Direct(figuresA, kFirst);
    const FormFactor b = Direct(figuresB, kSecond);
    ExpectKept(Building(0).GetFormFactor(), a, "A");
    ExpectKept(Building(1).GetFormFactor(), b, "B");
    // The two cameras see different shares, and A's face alone is not A's value through B's camera:
    // a building measured through the document's photograph of the moment would fail above.
    EXPECT_GT(a.share.formFactor, 0.0);
    EXPECT_NE(a.share.formFactor, b.share.formFactor);
    EXPECT_NE(a.share.formFactor, Direct(figuresA, kSecond).share.formFactor);
    // No lens, no photograph: no value.
    EXPECT_FALSE(Building(2).GetFormFactor());
    EXPECT_FALSE(Building(3).GetFormFactor());

    // Undone and done again, a registration brings its value back with it.
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_TRUE(doc.History().Undo());
    ASSERT_EQ(doc.GetRegisteredCount(), 2);
    ASSERT_TRUE(doc.History().Redo());
    ASSERT_TRUE(doc.History().Redo());
    ASSERT_EQ(doc.GetRegisteredCount(), 3);
    ExpectKept(Building(1).GetFormFactor(), b, "B redone");
    EXPECT_FALSE(Building(2).GetFormFactor());
    const auto copy = Building(1).Clone();
    ExpectKept(static_cast<const NSResultRecode&>(*copy).GetFormFactor(), b, "B copied");
}

TEST_F(BuildingFormFactor, RecomputingMeasuresTheFigureCopiesAgainAndUndoPutsTheOldValuesBack)
{
    RegisterFour();
    const FormFactor before = Direct(figuresA, kFirst);
    // A's copies gain a tower that reaches above the photograph: its value grows and becomes a
    // lower bound, once every building is evaluated again.
    NSResultRecode& a = *doc.GetRegistered()[0];
    a.MutableFigures().push_back(Face(420, -30, 480, 199));
    figuresA.push_back(Face(420, -30, 480, 199));
    const FormFactor after = Direct(figuresA, kFirst);
    ASSERT_GT(after.share.formFactor, before.share.formFactor);
    ASSERT_TRUE(after.touchesTop);

    ASSERT_TRUE(doc.RecomputeRegistered());
    ExpectKept(Building(0).GetFormFactor(), after, "A recomputed");
    ExpectKept(Building(1).GetFormFactor(), Direct(figuresB, kSecond), "B recomputed");
    EXPECT_FALSE(Building(2).GetFormFactor());
    EXPECT_FALSE(Building(3).GetFormFactor());
    ASSERT_TRUE(doc.History().Undo());
    ExpectKept(Building(0).GetFormFactor(), before, "A undone");
    ASSERT_TRUE(doc.History().Redo());
    ExpectKept(Building(0).GetFormFactor(), after, "A redone");
}

TEST_F(BuildingFormFactor, ASavedDocumentOpensWithTheSameValues)
{
    RegisterFour();
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    CKuoberuDoc opened;
    ASSERT_TRUE(opened.Load(doc.Store(folder), folder).Ok());
    ASSERT_EQ(opened.GetRegisteredCount(), 4);
    ExpectKept(opened.GetRegistered()[0]->GetFormFactor(), Direct(figuresA, kFirst), "A");
    ExpectKept(opened.GetRegistered()[1]->GetFormFactor(), Direct(figuresB, kSecond), "B");
    EXPECT_FALSE(opened.GetRegistered()[2]->GetFormFactor());
    EXPECT_FALSE(opened.GetRegistered()[3]->GetFormFactor());

    // Documents the original program wrote keep no photograph: no building has a value.
    CKuoberuDoc original;
    ASSERT_TRUE(original.LoadFromFile(std::filesystem::path(QUORVEL_SAMPLES) / "two-buildings.kbr").Ok());
    ASSERT_EQ(original.GetRegisteredCount(), 2);
    for (const auto& building : original.GetRegistered())
        EXPECT_FALSE(building->GetFormFactor());
}

TEST_F(BuildingFormFactor, AValueThatCannotBeMeasuredKeepsItsFaultAndShowsNoNumber)
{
    // A box that maps drawing space nowhere.
    PlacedPhotograph flat = kFirst;
    flat.box.right = flat.box.left;
    doc.AddFigure(Face(200, 120, 400, 190));
    doc.PlacePhotograph(EditKind::OpenImage, flat, nullptr);
    ASSERT_TRUE(doc.Register("A"));
    const std::optional<FormFactor>& kept = Building(0).GetFormFactor();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->fault, FormFactorFault::Box);
    EXPECT_FALSE(HasFormFactor(kept));
    EXPECT_EQ(FormFactorPercentText(kept), "—");
}

TEST(FormFactorPercentText, TwoDecimalsAndTheMarkOfALowerBound)
{
    FormFactor measured;
    measured.share = {0.091249, 0.3};
    FormFactor cut = measured;
    cut.touchesTop = true;
    FormFactor failed;
    failed.fault = FormFactorFault::TooManyFaces;
    const struct {
        std::optional<FormFactor> value;
        const char* text;
    } cases[] = {
        {measured, "9.12 %"},
        {cut, "≥ 9.12 %"},
        {failed, "—"},
        {std::nullopt, "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormFactorPercentText(c.value), c.text);
}
