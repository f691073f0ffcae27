#include <cmath>

#include <gtest/gtest.h>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/normaliser_check.h"
#include "core/evaluation/reevaluation.h"
#include "core/evaluation/wavelength_norm.h"
#include "support/designs_in_runs.h"
#include "support/stored_building.h"

using namespace quorvel;
using namespace quorvel::test_designs;

namespace {

class Reevaluate : public testing::Test {
protected:
    void SetUp() override { SetWavelengthNorm(0.0f); }
    void TearDown() override { SetWavelengthNorm(0.0f); }

    static std::vector<uint8_t> StoredBuildingBytes(const NSResultRecode& building)
    {
        CKuoberuDoc doc;
        doc.AddRegistered(std::unique_ptr<NSResultRecode>(static_cast<NSResultRecode*>(building.Clone().release())));
        return doc.Store();
    }
};

} // namespace

// The heart of it: buildings registered in three runs, re-evaluated in a fresh run, are stored with
// the very bytes of the same designs registered one after another in one run.
TEST_F(Reevaluate, BuildingsFromSeveralRunsBecomeThoseOfOneRunByteForByte)
{
    CKuoberuDoc oneRun;
    ASSERT_TRUE(RegisterDesigns(oneRun, ThreeDesigns(), false));
    const std::vector<uint8_t> expected = oneRun.Store();

    CKuoberuDoc severalRuns;
    ASSERT_TRUE(RegisterDesigns(severalRuns, ThreeDesigns(), true));
    const std::vector<uint8_t> before = severalRuns.Store();
    ASSERT_NE(before, expected) << "the runs must have given different values to begin with";
    ASSERT_TRUE(test_designs::AnyPairDiffers(severalRuns));

    SetWavelengthNorm(0.0f); // the document opened in a new run
    std::vector<std::size_t> kept{99};
    ASSERT_TRUE(severalRuns.RecomputeRegistered(&kept));
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(severalRuns.Store(), expected);
    EXPECT_FALSE(test_designs::AnyPairDiffers(severalRuns));
    // The first building set this run's normaliser from its widest line, as registering it would.
    EXPECT_EQ(GetWavelengthNorm(), 100.0f);
}

// When the run already has a normaliser it stays: buildings registered earlier in this run keep
// their values bit for bit, and every other building is divided by the same normaliser.
TEST_F(Reevaluate, ARunThatHasANormaliserKeepsItAndItsOwnBuildingsStayAsTheyWere)
{
    CKuoberuDoc doc;
    ASSERT_TRUE(RegisterDesigns(doc, ThreeDesigns(), true));
    // A new run in which the user registers one more design first: its widest figure (150) is the
    // run's normaliser, which no earlier building of the document was divided by.
    SetWavelengthNorm(0.0f);
    std::vector<Design> more = ThreeDesigns();
    Trace(doc, std::move(more[2].figures));
    ASSERT_TRUE(doc.Register("north again"));
    ASSERT_EQ(GetWavelengthNorm(), 150.0f);
    const std::vector<uint8_t> registeredNow = StoredBuildingBytes(*doc.GetRegistered().back());

    ASSERT_TRUE(doc.RecomputeRegistered());
    EXPECT_EQ(GetWavelengthNorm(), 150.0f);
    EXPECT_EQ(StoredBuildingBytes(*doc.GetRegistered().back()), registeredNow);
    for (const auto& building : doc.GetRegistered()) {
        const std::optional<double> normaliser = RecoveredNormaliser(*building);
        ASSERT_TRUE(normaliser.has_value()) << building->GetName();
        EXPECT_FALSE(NormalisersDiffer(*normaliser, 150.0)) << building->GetName() << ": " << *normaliser;
    }
    // The third building is the same design as the last one: now the same values too.
    EXPECT_EQ(doc.GetRegistered()[2]->GetReflectionValue(), doc.GetRegistered()[3]->GetReflectionValue());
    EXPECT_EQ(doc.GetRegistered()[2]->GetName(), "north");
}

TEST_F(Reevaluate, NamesOrderAndFigureCopiesStayOnlyTheValuesChange)
{
    CKuoberuDoc doc;
    ASSERT_TRUE(RegisterDesigns(doc, ThreeDesigns(), true));
    std::vector<const NSResultRecode*> objects;
    std::vector<std::vector<uint8_t>> figureBytes;
    for (const auto& building : doc.GetRegistered()) {
        objects.push_back(building.get());
        CKuoberuDoc figuresOnly;
        for (const auto& figure : building->GetFigures())
            figuresOnly.AddFigure(std::unique_ptr<NSobject>(static_cast<NSobject*>(figure->Clone().release())));
        figureBytes.push_back(figuresOnly.Store());
    }
    const float westBefore = doc.GetRegistered()[1]->GetReflectionValue();

    SetWavelengthNorm(0.0f);
    ASSERT_TRUE(doc.RecomputeRegistered());
    ASSERT_EQ(doc.GetRegisteredCount(), 3);
    const char* names[] = {"east", "west", "north"};
    for (std::size_t i = 0; i < 3; ++i) {
        const NSResultRecode& building = *doc.GetRegistered()[i];
        EXPECT_EQ(&building, objects[i]) << "the same building, changed in place";
        EXPECT_EQ(building.GetName(), names[i]);
        CKuoberuDoc figuresOnly;
        for (const auto& figure : building.GetFigures())
            figuresOnly.AddFigure(std::unique_ptr<NSobject>(static_cast<NSobject*>(figure->Clone().release())));
        EXPECT_EQ(figuresOnly.Store(), figureBytes[i]) << names[i];
    }
    // West's widest face (200) over east's normaliser (100): normalised wavelength 2 where its own
    // run had 1, so its moment and reflection value grew.
    const NSResultRecode& west = *doc.GetRegistered()[1];
    EXPECT_EQ(west.GetResults().back()->m_fWavelength, 200.0f);
    EXPECT_EQ(west.GetResults().back()->m_fNormWavelength, 2.0f);
    EXPECT_GT(std::abs(west.GetReflectionValue()), std::abs(westBefore));
}

// Curved faces have no line: such a building sets no normaliser, and the next one does, exactly as
// when registering. A building without figure copies (only a hand-made file has one) cannot be
// evaluated and is kept as stored.
TEST_F(Reevaluate, BuildingsWithoutLinesOrWithoutFigureCopies)
{
    CKuoberuDoc doc;
    std::vector<Design> designs = ThreeDesigns();
    Design curved{"curved", {}};
    curved.figures.push_back(test_designs::Rect(0, 0, 500, 10));
    curved.figures.back()->SetCurvature(1);
    designs.insert(designs.begin(), std::move(curved));
    ASSERT_TRUE(RegisterDesigns(doc, std::move(designs), true));
    auto stored = test_buildings::StoredBuilding({{300.0f, 1.0f}});
    stored->SetName("stored");
    doc.AddRegistered(std::move(stored));
    const std::vector<uint8_t> storedBytes = StoredBuildingBytes(*doc.GetRegistered().back());

    SetWavelengthNorm(0.0f);
    std::vector<std::size_t> kept;
    ASSERT_TRUE(doc.RecomputeRegistered(&kept));
    EXPECT_EQ(kept, std::vector<std::size_t>{4});
    EXPECT_EQ(StoredBuildingBytes(*doc.GetRegistered()[4]), storedBytes);
    EXPECT_EQ(GetWavelengthNorm(), 100.0f) << "east, the first building with a line, sets it";
    const NSResultRecode& first = *doc.GetRegistered()[0];
    EXPECT_TRUE(first.GetResults().empty());
    EXPECT_EQ(first.GetSpectrumMoment(), 0.0f);
    EXPECT_EQ(first.GetReflectionValue(), 0.0f);
}

TEST_F(Reevaluate, NothingToEvaluateRecordsNothing)
{
    CKuoberuDoc doc;
    EXPECT_FALSE(doc.RecomputeRegistered());
    auto stored = test_buildings::StoredBuilding({{300.0f, 1.0f}});
    doc.AddRegistered(std::move(stored));
    doc.SetModified(false);
    std::vector<std::size_t> kept;
    EXPECT_FALSE(doc.RecomputeRegistered(&kept));
    EXPECT_EQ(kept, std::vector<std::size_t>{0});
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(GetWavelengthNorm(), 0.0f);
}

// One step: undo gives back the bytes of before, redo those of after, as often as asked; the
// values come back bit for bit, not evaluated again under whatever normaliser the run has then.
TEST_F(Reevaluate, IsOneUndoStepThatRestoresTheOldValuesBitForBit)
{
    CKuoberuDoc doc;
    ASSERT_TRUE(RegisterDesigns(doc, ThreeDesigns(), true));
    doc.SetModified(false);
    const std::size_t steps = doc.History().StepCount();
    const std::vector<uint8_t> before = doc.Store();

    SetWavelengthNorm(0.0f);
    ASSERT_TRUE(doc.RecomputeRegistered());
    const std::vector<uint8_t> after = doc.Store();
    ASSERT_NE(after, before);
    EXPECT_EQ(doc.History().StepCount(), steps + 1);
    EXPECT_EQ(doc.History().UndoKind(), EditKind::RecomputeAll);
    EXPECT_TRUE(doc.IsModified());

    for (int round = 0; round < 2; ++round) {
        SetWavelengthNorm(7.0f); // a normaliser neither state was divided by
        ASSERT_TRUE(doc.History().Undo());
        EXPECT_EQ(doc.Store(), before);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(test_designs::AnyPairDiffers(doc));
        ASSERT_TRUE(doc.History().Redo());
        EXPECT_EQ(doc.Store(), after);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(test_designs::AnyPairDiffers(doc));
    }
}

TEST_F(Reevaluate, AStepTheBuildingsNoLongerMatchIsRefused)
{
    CKuoberuDoc doc;
    ASSERT_TRUE(RegisterDesigns(doc, ThreeDesigns(), true));
    ASSERT_TRUE(doc.RecomputeRegistered());
    doc.ClearRegistered(); // past the history
    doc.AddRegistered(test_buildings::StoredBuilding({{10.0f, 1.0f}}));
    const std::vector<uint8_t> now = doc.Store();
    EXPECT_FALSE(doc.History().Undo());
    EXPECT_EQ(doc.Store(), now);
    EXPECT_EQ(doc.History().UndoKind(), EditKind::RecomputeAll);
}

// The core function alone leaves the buildings untouched and hands over their new values.
TEST_F(Reevaluate, TheEvaluationAloneChangesNoBuilding)
{
    CKuoberuDoc doc;
    ASSERT_TRUE(RegisterDesigns(doc, ThreeDesigns(), true));
    const std::vector<uint8_t> before = doc.Store();
    SetWavelengthNorm(0.0f);
    const Reevaluation result = ReevaluateInOneRun(doc.GetRegistered());
    EXPECT_EQ(doc.Store(), before);
    ASSERT_EQ(result.values.size(), 3u);
    EXPECT_TRUE(result.kept.empty());
    for (const auto& values : result.values) {
        ASSERT_NE(values, nullptr);
        EXPECT_TRUE(values->GetFigures().empty());
        EXPECT_TRUE(values->GetName().empty());
    }
    EXPECT_EQ(result.values[0]->GetReflectionValue(), doc.GetRegistered()[0]->GetReflectionValue());
    EXPECT_NE(result.values[1]->GetReflectionValue(), doc.GetRegistered()[1]->GetReflectionValue());
}
