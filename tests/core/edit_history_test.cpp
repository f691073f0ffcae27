/*
 * Drives the document's undo history and judges it mainly by stored bytes: the document is
 * serialised before and after an edit, and undo and redo must reproduce those bytes exactly.
 * Geometry edits are made on the figures first and then recorded from captured states, while
 * additions, removals and attribute changes go through the history, which applies them itself.
 * Tests call SetModified(false) to fix the state that counts as saved. Two table-driven suites
 * cover kinds of edit and notices to listeners, and a random run mixes edits over a longer
 * history.
 */
#include <functional>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/document/kuoberu_doc.h"
#include "core/evaluation/wavelength_norm.h"
#include "core/model/figure_geometry.h"
#include "core/model/ns_kyomei_rect.h"

using namespace quorvel;

namespace {

std::unique_ptr<NSobject> Rect4(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    auto figure = std::make_unique<NSRect>();
    figure->SetBounds(left, top, right, bottom);
    return figure;
}

std::unique_ptr<NSobject> Row(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t count)
{
    auto figure = std::make_unique<NSKyomeiRect>();
    figure->SetCount(count);
    figure->SetBounds(left, top, right, bottom);
    return figure;
}

// Built with push_back because a braced initialiser list would have to copy its elements, and a
// unique_ptr can only be moved.
FigureList List(std::unique_ptr<NSobject> figure)
{
    FigureList list;
    list.push_back(std::move(figure));
    return list;
}

// Moves the figures as the move tool does and records it.
void MoveAndRecord(CKuoberuDoc& doc, const FigureSet& figures, int32_t dx, int32_t dy, EditKind kind = EditKind::Move,
    bool mergeable = false)
{
    // Captures all the before states ahead of the first move and all the after states once the
    // last figure has moved. The after member stays empty until then. RecordGeometry comes last
    // because it is told of a change already made to the figures.
    std::vector<GeometryChange> changes;
    for (NSobject* figure : figures)
        changes.push_back({figure, CaptureGeometry(*figure), {}});
    for (NSobject* figure : figures)
        figure->MoveBy(dx, dy);
    for (GeometryChange& change : changes)
        change.after = CaptureGeometry(*change.figure);
    doc.History().RecordGeometry(kind, changes, mergeable);
}

// A document of three rectangles and a row, saved: the starting point of most tests.
class History : public testing::Test {
protected:
    // Indices 0 to 3 are a rectangle, the row of four, a rectangle with brightness 3 and another
    // rectangle. The tests rely on these positions. AddFigure works past the history, so there is
    // nothing to undo yet, and the closing SetModified(false) makes this the saved state.
    void SetUp() override
    {
        SetWavelengthNorm(0.0f);
        doc.AddFigure(Rect4(10, 10, 50, 40));
        doc.AddFigure(Row(60, 10, 80, 30, 4));
        doc.AddFigure(Rect4(5, 50, 25, 90));
        doc.AddFigure(Rect4(100, 100, 140, 130));
        doc.GetFigure(2)->SetBrightness(3);
        doc.SetModified(false);
    }
    void TearDown() override { SetWavelengthNorm(0.0f); }

    // Gives a pointer the document still owns. The index counts figures in document order, so the
    // same index can name another figure after a removal.
    NSobject* At(int index) const { return doc.GetFigure(index); }

    CKuoberuDoc doc;
};

// One row of the edit table. The edit runs on the fixture's document and must leave exactly one
// step, whose kind UndoKind then has to report.
struct EditCase {
    const char* name;
    EditKind kind;
    std::function<void(CKuoberuDoc&)> edit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const EditCase& edit, std::ostream* os)
{
    *os << edit.name;
}

// Inherits the fixture, so each table entry starts from a freshly built document.
class EachKindOfEdit : public History, public testing::WithParamInterface<EditCase> {};

} // namespace

TEST_P(EachKindOfEdit, UndoAndRedoGiveTheExactBytesBeforeAndAfter)
{
    // The stored bytes stand for the whole state of the document, so a side effect of an edit that
    // reaches the file is compared too, with no list of fields to keep up to date.
    const std::vector<uint8_t> before = doc.Store();
    GetParam().edit(doc);
    const std::vector<uint8_t> after = doc.Store();
    // Guards against an edit that does nothing, for which the undo comparison below would pass
    // without proving anything.
    ASSERT_NE(after, before);
    ASSERT_EQ(doc.History().UndoKind(), GetParam().kind);
    EXPECT_TRUE(doc.IsModified());

    // The second round shows that an undo and redo leave the step usable again, for instance that
    // figures handed back and forth are still there to hand over.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(doc.History().Undo());
        EXPECT_EQ(doc.Store(), before);
        EXPECT_FALSE(doc.IsModified()) << "back at the saved state";
        // Nothing is left to undo after one call, so the edit was recorded as a single step.
        EXPECT_FALSE(doc.History().CanUndo());
        ASSERT_TRUE(doc.History().Redo());
        EXPECT_EQ(doc.Store(), after);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(doc.History().CanRedo());
    }
}

// The lambda at the end turns the name of each case into part of the test name, so names must be
// unique and hold only characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(History, EachKindOfEdit,
    testing::Values(EditCase{"CreateRect", EditKind::CreateRect,
                        [](CKuoberuDoc& d) { d.History().AddFigures(EditKind::CreateRect, List(Rect4(1, 2, 3, 4))); }},
        EditCase{"CreateRow", EditKind::CreateRow,
            [](CKuoberuDoc& d) { d.History().AddFigures(EditKind::CreateRow, List(Row(0, 0, 9, 9, 7))); }},
        EditCase{"Paste", EditKind::Paste,
            [](CKuoberuDoc& d) {
                // Two figures of different types go in with one call and must leave together with
                // one undo.
                FigureList list;
                list.push_back(Rect4(1, 1, 5, 5));
                list.push_back(Row(0, 20, 9, 29, 3));
                d.History().AddFigures(EditKind::Paste, std::move(list));
            }},
        EditCase{"DeleteFirstAndLast", EditKind::Delete,
            [](CKuoberuDoc& d) {
                // Given against document order, 3 before 0. Undo must still put each figure back
                // at its own index, first and last, as order is part of the stored bytes.
                const FigureSet doomed{d.GetFigure(3), d.GetFigure(0)};
                d.History().RemoveFigures(EditKind::Delete, doomed);
            }},
        EditCase{"CutMiddle", EditKind::Cut,
            [](CKuoberuDoc& d) {
                // Two neighbours: putting them back at 1 and 2 works only if the earlier one is in
                // place first or the shift is allowed for.
                const FigureSet doomed{d.GetFigure(1), d.GetFigure(2)};
                d.History().RemoveFigures(EditKind::Cut, doomed);
            }},
        EditCase{"MoveEverything", EditKind::Move,
            [](CKuoberuDoc& d) {
                // A single shift for all four figures. The rectangle with left edge 5 ends at -2,
                // so negative coordinates are covered as well.
                MoveAndRecord(d, {d.GetFigure(0), d.GetFigure(1), d.GetFigure(2), d.GetFigure(3)}, -7, 12);
            }},
        EditCase{"DragTheGapOfARow", EditKind::HandleDrag,
            [](CKuoberuDoc& d) {
                NSobject* row = d.GetFigure(1);
                // Captured before the handle is touched, since dragging changes the row directly
                // and the old layout could not be read afterwards.
                const GeometryChange change{row, CaptureGeometry(*row), {}};
                row->HitHandle(84, 20); // the left edge of the second element
                // The pointer goes from x 84 to 95, 11 to the right, at y 20, halfway down the
                // row's 10 to 30.
                row->DragHandle(95, 20);
                row->ReleaseHandle();
                // Built anew because change is const. It pairs the earlier capture with the layout
                // after the handle was released.
                const std::vector<GeometryChange> changes{{row, change.before, CaptureGeometry(*row)}};
                d.History().RecordGeometry(EditKind::HandleDrag, changes);
            }},
        EditCase{"Tilt", EditKind::Tilt,
            [](CKuoberuDoc& d) {
                // Both tilts are set in one callback, so a single undo has to restore the two
                // together, on two figures.
                const FigureSet figures{d.GetFigure(2), d.GetFigure(0)};
                d.History().ChangeAttributes(EditKind::Tilt, figures, [](NSobject& f) {
                    f.SetVerticalTilt(12.5f);
                    f.SetHorizontalTilt(-3.0f);
                });
            }},
        EditCase{"CurvatureTurnsTheOutlineCyan", EditKind::Curvature,
            [](CKuoberuDoc& d) {
                // Only the curvature is set here, but the byte comparison also covers whatever
                // else SetCurvature alters in the stored figure, such as the outline colour the
                // case is named for.
                const FigureSet figures{d.GetFigure(0)};
                d.History().ChangeAttributes(EditKind::Curvature, figures, [](NSobject& f) { f.SetCurvature(2); });
            }},
        EditCase{"BrightnessFromDifferentValues", EditKind::Brightness,
            [](CKuoberuDoc& d) {
                // The third figure starts at brightness 3, unlike the first. All become 5, so undo
                // needs the old value of each figure and cannot use one shared value.
                const FigureSet figures{d.GetFigure(0), d.GetFigure(1), d.GetFigure(2)};
                d.History().ChangeAttributes(EditKind::Brightness, figures, [](NSobject& f) { f.SetBrightness(5); });
            }},
        EditCase{"Register", EditKind::Register, [](CKuoberuDoc& d) { ASSERT_TRUE(d.Register("east")); }},
        // A step's kind is only its name: what was recorded says how it is undone.
        EditCase{"AddedUnderAnotherName", EditKind::Delete,
            [](CKuoberuDoc& d) { d.History().AddFigures(EditKind::Delete, List(Rect4(1, 2, 3, 4))); }},
        EditCase{"RemovedUnderAnotherName", EditKind::Paste,
            [](CKuoberuDoc& d) {
                // A removal recorded as a Paste. An undo that chose its action by kind would try
                // to take figures out instead of putting this one back.
                const FigureSet doomed{d.GetFigure(1)};
                d.History().RemoveFigures(EditKind::Paste, doomed);
            }},
        EditCase{"AttributesUnderAnotherName", EditKind::Register,
            [](CKuoberuDoc& d) {
                const FigureSet figures{d.GetFigure(0)};
                d.History().ChangeAttributes(EditKind::Register, figures, [](NSobject& f) { f.SetBrightness(5); });
            }},
        EditCase{"ReshapedUnderAnotherName", EditKind::CreateRect,
            [](CKuoberuDoc& d) {
                // Two figures moved apart: not one shift.
                std::vector<GeometryChange> changes;
                // The rectangles at 0 and 2 go by (4, 0) and (0, -6), so no one offset describes
                // the step and each figure needs its own before and after states.
                for (int i : {0, 2})
                    changes.push_back({d.GetFigure(i), CaptureGeometry(*d.GetFigure(i)), {}});
                d.GetFigure(0)->MoveBy(4, 0);
                d.GetFigure(2)->MoveBy(0, -6);
                for (GeometryChange& change : changes)
                    change.after = CaptureGeometry(*change.figure);
                d.History().RecordGeometry(EditKind::CreateRect, changes);
            }}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(History, ARowMovedFromBoundsItsReaderLeftUnnormalisedComesBackBitForBit)
{
    // As a damaged or hand-made file may hold it: corners swapped, element size not its bounds.
    auto* row = static_cast<NSKyomeiRect*>(At(1));
    // The Restore calls set the values as given, left 80 beyond right 60 and top 30 beyond bottom
    // 10. An undo that tidied the corners or recomputed the elements would give different bytes.
    row->RestoreBounds(Rect{80, 30, 60, 10});
    row->RestoreLayout(4, Rect{0, 0, 3, 3}, 2.5f);
    doc.SetModified(false);
    const std::vector<uint8_t> before = doc.Store();

    // The row is moved together with an ordinary rectangle by the same offset, so both must come
    // back from one step.
    MoveAndRecord(doc, {At(0), row}, 4, 4);
    const std::vector<uint8_t> after = doc.Store();
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.Store(), before);
    ASSERT_TRUE(doc.History().Redo());
    EXPECT_EQ(doc.Store(), after);
}

TEST_F(History, ShiftsWrapAtTheEdgeOfTheCoordinateRangeAndComeBack)
{
    // Moving by 10 takes the left edge from INT32_MAX - 5 round to INT32_MIN + 4, and the right
    // edge to INT32_MIN + 9. Undo has to wrap the other way.
    static_cast<NSRect*>(At(0))->RestoreBounds(Rect{INT32_MAX - 5, 0, INT32_MAX, 10});
    doc.SetModified(false);
    const std::vector<uint8_t> before = doc.Store();
    // The vertical shift of INT32_MIN has no positive counterpart in int32_t, so undoing it by
    // adding the negated shift also depends on wrapping.
    MoveAndRecord(doc, {At(0), At(1)}, 10, INT32_MIN);
    const std::vector<uint8_t> after = doc.Store();
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.Store(), before);
    ASSERT_TRUE(doc.History().Redo());
    EXPECT_EQ(doc.Store(), after);
}

TEST_F(History, ModifiedMarkFollowsTheSavedState)
{
    EditHistory& history = doc.History();
    history.AddFigures(EditKind::CreateRect, List(Rect4(0, 0, 1, 1)));
    history.AddFigures(EditKind::CreateRect, List(Rect4(0, 0, 2, 2)));
    doc.SetModified(false); // saved with two steps done
    EXPECT_TRUE(history.IsClean());

    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(doc.IsModified());
    // Two redos return to the two steps that were done at the save, and the document counts as
    // unmodified again.
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_FALSE(doc.IsModified());

    // A new step after undoing past the save leaves the saved state out of reach.
    ASSERT_TRUE(history.Undo());
    // One step was done, so this makes two, the same number as at the save but with other
    // contents. The saved mark must not be matched by position alone, and the undos below stay
    // modified too.
    history.AddFigures(EditKind::CreateRect, List(Rect4(0, 0, 3, 3)));
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(doc.IsModified());

    // An edit past the history at the saved state: that state is gone too.
    history.Clear();
    doc.SetModified(false);
    // AddFigure leaves no step behind, yet the document no longer equals the saved one, so IsClean
    // has to turn false without any move through the steps.
    doc.AddFigure(Rect4(0, 0, 4, 4));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(history.IsClean());
}

TEST_F(History, NewAndOpenedDocumentsStartWithAnEmptyHistory)
{
    doc.History().AddFigures(EditKind::CreateRect, List(Rect4(0, 0, 1, 1)));
    const std::vector<uint8_t> bytes = doc.Store();
    doc.OnNewDocument();
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_FALSE(doc.IsModified());

    // Gives the history a step again, so the checks after Load show that loading empties it and
    // not that it was empty already.
    doc.History().AddFigures(EditKind::CreateRect, List(Rect4(0, 0, 1, 1)));
    ASSERT_TRUE(doc.Load(bytes).Ok());
    EXPECT_FALSE(doc.History().CanUndo());
    EXPECT_FALSE(doc.History().CanRedo());
    EXPECT_TRUE(doc.History().IsClean());
}

TEST_F(History, DeletedFiguresStayAliveInTheirStepAndComeBackAsTheSameObjects)
{
    std::vector<const NSobject*> left;
    doc.SetFigureLeavingObserver([&](const NSobject& figure) { left.push_back(&figure); });
    NSobject* second = At(1);
    NSobject* fourth = At(3);
    // Passed as fourth, second. The observer below still hears them in document order, and undo
    // reports them in that order too.
    const FigureSet doomed{fourth, second};
    EXPECT_EQ(doc.History().RemoveFigures(EditKind::Delete, doomed), 2u);
    EXPECT_THAT(left, testing::ElementsAre(second, fourth));
    EXPECT_EQ(doc.GetFigureCount(), 2);
    // Still readable: owned by the step.
    EXPECT_EQ(second->GetTypeName(), NSKyomeiRect::kTypeName);

    FigureSet touched;
    ASSERT_TRUE(doc.History().Undo(&touched));
    // After an undo, touched holds the figures that came back. They are the same objects as
    // before, at their old indices 1 and 3, so pointers kept elsewhere hold good again.
    EXPECT_THAT(touched, testing::ElementsAre(second, fourth));
    EXPECT_EQ(At(1), second);
    EXPECT_EQ(At(3), fourth);

    ASSERT_TRUE(doc.History().Redo(&touched));
    // Redo takes the figures out once more, so no touched figure remains in the document and the
    // set is emptied. The observer hears both again, which makes four reports.
    EXPECT_TRUE(touched.empty());
    EXPECT_EQ(left.size(), 4u);

    // Figures that are not in the document record nothing.
    NSRect stranger;
    // The figure lives on the stack and was never added, so removing it must neither take
    // ownership nor add a step.
    const FigureSet none{&stranger};
    EXPECT_EQ(doc.History().RemoveFigures(EditKind::Delete, none), 0u);
    EXPECT_EQ(doc.History().StepCount(), 1u);
}

TEST_F(History, UndoingACreationTellsTheObserverAndRedoingBringsTheFigureBack)
{
    std::vector<const NSobject*> left;
    doc.SetFigureLeavingObserver([&](const NSobject& figure) { left.push_back(&figure); });
    doc.History().AddFigures(EditKind::CreateRect, List(Rect4(0, 0, 1, 1)));
    NSobject* made = At(4);
    // Filled beforehand to show that Undo replaces the contents of the set and does not append to
    // them.
    FigureSet touched{At(0)};
    ASSERT_TRUE(doc.History().Undo(&touched));
    EXPECT_TRUE(touched.empty());
    EXPECT_THAT(left, testing::ElementsAre(made));
    ASSERT_TRUE(doc.History().Redo(&touched));
    EXPECT_THAT(touched, testing::ElementsAre(made));
    EXPECT_EQ(At(4), made);
}

// An undone registration keeps its building for redo, and lets it go when its step is dropped: what
// refers to buildings by address (the photographs they were traced over) asks before trusting one.
TEST_F(History, AnUndoneRegistrationHoldsItsBuildingUntilItsStepIsDropped)
{
    ASSERT_TRUE(doc.Register("x"));
    const NSResultRecode* building = doc.GetRegistered().back().get();
    EXPECT_FALSE(doc.History().HoldsBuilding(building)); // the document has it
    // The undo moves the building from the document to the step without copying it, so its address
    // stays the same while HoldsBuilding changes its answer.
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_TRUE(doc.History().HoldsBuilding(building));
    ASSERT_TRUE(doc.History().Redo());
    EXPECT_EQ(doc.GetRegistered().back().get(), building);
    EXPECT_FALSE(doc.History().HoldsBuilding(building));
    ASSERT_TRUE(doc.History().Undo());
    // A new step drops the undone one, and the building with it.
    ASSERT_TRUE(doc.Register("y"));
    // The pointer is only compared here, not followed, because the building went away with its
    // step.
    EXPECT_FALSE(doc.History().HoldsBuilding(building));
    EXPECT_FALSE(doc.History().HoldsBuilding(nullptr));
}

TEST_F(History, AStepTheDocumentNoLongerMatchesIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(doc.Register("x"));
    doc.ClearRegistered(); // past the history
    const std::vector<uint8_t> bytes = doc.Store();
    // The step expects its building among the registered ones and it is gone. The refusal leaves
    // the step where it was, still ready to undo and not moved to the redo side.
    EXPECT_FALSE(doc.History().Undo());
    EXPECT_EQ(doc.Store(), bytes);
    EXPECT_TRUE(doc.History().CanUndo());
    EXPECT_FALSE(doc.History().CanRedo());

    // Nothing to undo or redo.
    doc.History().Clear();
    EXPECT_FALSE(doc.History().Undo());
    EXPECT_FALSE(doc.History().Redo());
    // With no step to name, UndoKind gives an empty result that tests as false. Elsewhere it
    // compares directly with an EditKind.
    EXPECT_FALSE(doc.History().UndoKind());
}

TEST_F(History, RemovingAFigureIsOneDeleteStepThatKeepsTheStepsBeforeIt)
{
    MoveAndRecord(doc, {At(0)}, 1, 1);
    NSobject* doomed = At(0);
    const std::vector<uint8_t> moved = doc.Store();
    // Unlike AddFigure, RemoveFigure goes through the history. The earlier move therefore stays
    // undoable and the count goes from 1 to 2.
    doc.RemoveFigure(doomed);
    EXPECT_EQ(doc.GetFigureCount(), 3);
    EXPECT_EQ(doc.History().UndoKind(), EditKind::Delete);
    EXPECT_EQ(doc.History().StepCount(), 2u);

    // Not a figure of the document: nothing happens, nothing is recorded.
    auto stranger = Rect4(0, 0, 1, 1);
    doc.RemoveFigure(stranger.get());
    EXPECT_EQ(doc.History().StepCount(), 2u);

    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(At(0), doomed);
    EXPECT_EQ(doc.Store(), moved);
    // The second undo takes back the move, which reaches the state saved in SetUp.
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(History, RegisteringIsOneStepAndNothingIsRecordedWithoutFigures)
{
    ASSERT_TRUE(doc.Register("a"));
    EXPECT_EQ(doc.GetRegisteredCount(), 1);
    EXPECT_EQ(doc.History().UndoKind(), EditKind::Register);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_EQ(doc.GetRegisteredCount(), 0);
    EXPECT_FALSE(doc.IsModified());

    doc.OnNewDocument();
    // The new document has no figures, so registering fails, and a failed attempt must leave
    // neither a step nor a modified mark.
    EXPECT_FALSE(doc.Register("b"));
    EXPECT_EQ(doc.GetRegisteredCount(), 0);
    EXPECT_EQ(doc.History().StepCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
}

// What the listeners hear: exactly one notice per change, saying whether the document is the saved
// one after it.
struct NoticeCase {
    const char* name;
    std::function<void(CKuoberuDoc&)> change;
    // An empty list means the change must stay silent.
    std::vector<bool> heard; // the `clean` of each notice, in order
};

void PrintTo(const NoticeCase& notice, std::ostream* os)
{
    *os << notice.name;
}

class EachChange : public History, public testing::WithParamInterface<NoticeCase> {};

TEST_P(EachChange, IsHeardOnceWithTheCleanStateAfterIt)
{
    // Two steps done, saved after the first.
    doc.History().AddFigures(EditKind::CreateRect, List(Rect4(0, 0, 1, 1)));
    // The saved mark sits between the two steps, so one undo reaches the saved state and a second
    // one goes past it.
    doc.SetModified(false);
    MoveAndRecord(doc, {At(0)}, 1, 1);
    std::vector<bool> heard;
    std::vector<bool> alsoHeard;
    // Added only after the setup edits, so those are not heard. Two listeners show that each one
    // gets every notice.
    doc.History().AddCleanListener([&](bool clean) { heard.push_back(clean); });
    doc.History().AddCleanListener([&](bool clean) { alsoHeard.push_back(clean); });
    GetParam().change(doc);
    EXPECT_EQ(heard, GetParam().heard);
    EXPECT_EQ(alsoHeard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Notices, EachChange,
    testing::Values(
        NoticeCase{"RecordedEdit",
            [](CKuoberuDoc& d) { d.History().AddFigures(EditKind::CreateRect, List(Rect4(1, 1, 2, 2))); }, {false}},
        NoticeCase{"UndoBackToTheSavedState", [](CKuoberuDoc& d) { ASSERT_TRUE(d.History().Undo()); }, {true}},
        NoticeCase{"UndoPastTheSavedState",
            [](CKuoberuDoc& d) {
                // The first undo lands on the saved state and gives true, the second leaves it and
                // gives false.
                ASSERT_TRUE(d.History().Undo());
                ASSERT_TRUE(d.History().Undo());
            },
            {true, false}},
        NoticeCase{"RefusedUndo",
            [](CKuoberuDoc& d) {
                // One false is expected for all three calls together, so the refused undo must not
                // add a notice of its own.
                ASSERT_TRUE(d.Register("x"));
                d.ClearRegistered(); // past the history: the step no longer matches
                EXPECT_FALSE(d.History().Undo());
            },
            {false}},
        NoticeCase{"AttributesThatChangeNothing",
            [](CKuoberuDoc& d) {
                // Changing attributes of no figures still gives a notice, while removing no
                // figures, in the next case, gives none.
                const FigureSet none{};
                d.History().ChangeAttributes(EditKind::Brightness, none, [](NSobject&) {});
            },
            {false}},
        NoticeCase{"NothingToRemove",
            [](CKuoberuDoc& d) {
                const FigureSet none{};
                EXPECT_EQ(d.History().RemoveFigures(EditKind::Delete, none), 0u);
            },
            {}},
        NoticeCase{"EditPastTheHistory", [](CKuoberuDoc& d) { d.AddFigure(Rect4(3, 3, 4, 4)); }, {false}},
        NoticeCase{"Saved", [](CKuoberuDoc& d) { d.SetModified(false); }, {true}},
        NoticeCase{"NewDocument", [](CKuoberuDoc& d) { d.OnNewDocument(); }, {true}},
        NoticeCase{"Opened", [](CKuoberuDoc& d) { ASSERT_TRUE(d.Load(d.Store()).Ok()); }, {true}},
        NoticeCase{"EmptiedHistory", [](CKuoberuDoc& d) { d.ClearAll(); }, {false}},
        NoticeCase{"BreakMerge", [](CKuoberuDoc& d) { d.History().BreakMerge(); }, {}},
        NoticeCase{"RemovedListener",
            [](CKuoberuDoc& d) {
                // This listener fails the test if it is ever called. It is removed by its id
                // before the save, and the expected true is what the two remaining listeners hear.
                const EditHistory::ListenerId id = d.History().AddCleanListener([](bool) { FAIL(); });
                d.History().RemoveCleanListener(id);
                d.SetModified(false);
            },
            {true}}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST_F(History, EmptyingTheHistoryKeepsTheModifiedMark)
{
    // A modified document stays modified with no step left to undo back to its saved state.
    MoveAndRecord(doc, {At(0)}, 1, 1);
    doc.History().Clear();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.History().CanUndo());

    doc.SetModified(false);
    MoveAndRecord(doc, {At(0)}, 1, 1);
    // The undo makes the document clean again. Clear then drops the step that could be redone but
    // must not turn the clean state into a modified one.
    ASSERT_TRUE(doc.History().Undo());
    doc.History().Clear();
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(History, AnEditPastTheHistoryLeavesTheSavedStateOutOfReach)
{
    MoveAndRecord(doc, {At(0)}, 1, 1);
    doc.AddFigure(Rect4(0, 0, 4, 4));
    // This brings the history back to where it stood at the save, but the figure added past it is
    // still there, so the document has to stay modified.
    ASSERT_TRUE(doc.History().Undo());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(History, ARunOfMovesOfTheSameFiguresUndoesBackToTheSavedState)
{
    const FigureSet all{At(0), At(1), At(2), At(3)};
    for (int i = 0; i < 5; ++i)
        MoveAndRecord(doc, all, 1, 0);
    // MoveAndRecord is not mergeable by default, so five equal shifts stay five steps. The left
    // edge of the first rectangle goes from 10 to 15 and back.
    EXPECT_EQ(doc.History().StepCount(), 5u);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(doc.History().Undo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(static_cast<NSRect*>(At(0))->GetBounds(), (Rect{10, 10, 50, 40}));
}

TEST_F(History, NudgesInOneDirectionMergeIntoOneStep)
{
    EditHistory& history = doc.History();
    const FigureSet figures{At(0), At(1)};
    const std::vector<uint8_t> start = doc.Store();
    MoveAndRecord(doc, figures, 1, 0, EditKind::Nudge, true);
    MoveAndRecord(doc, figures, 10, 0, EditKind::Nudge, true);
    MoveAndRecord(doc, figures, 1, 0, EditKind::Nudge, true);
    // Distances may differ as long as the direction and the figures match: 1, 10 and 1 become one
    // step of 12.
    EXPECT_EQ(history.StepCount(), 1u);
    const std::vector<uint8_t> right = doc.Store();

    // Another direction, another step; then a break in the run, another step.
    MoveAndRecord(doc, figures, 0, -1, EditKind::Nudge, true);
    EXPECT_EQ(history.StepCount(), 2u);
    history.BreakMerge();
    MoveAndRecord(doc, figures, 0, -1, EditKind::Nudge, true);
    EXPECT_EQ(history.StepCount(), 3u);
    // Other figures, another step.
    MoveAndRecord(doc, {At(0)}, 0, -1, EditKind::Nudge, true);
    EXPECT_EQ(history.StepCount(), 4u);
    // A move is never merged, even in the same direction.
    MoveAndRecord(doc, {At(0)}, 0, -1);
    MoveAndRecord(doc, {At(0)}, 0, -1, EditKind::Nudge, true);
    // Two more steps, not one: the nudge follows a plain move and does not join it, although
    // direction and figures are the same.
    EXPECT_EQ(history.StepCount(), 6u);

    // Never into the saved step.
    doc.SetModified(false);
    // Merging here would change the step the save points to, and undoing it would then skip over
    // the saved state.
    MoveAndRecord(doc, {At(0)}, 0, -1, EditKind::Nudge, true);
    EXPECT_EQ(history.StepCount(), 7u);

    // Six of the seven steps are undone, which leaves just the merged run to the right.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(history.Undo());
    EXPECT_EQ(doc.Store(), right);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(doc.Store(), start);
    // Undoing ends the run: nudging again starts a new step.
    MoveAndRecord(doc, figures, 1, 0, EditKind::Nudge, true);
    EXPECT_EQ(history.StepCount(), 1u);
}

TEST_F(History, TwoHundredRandomEditsUndoToTheStartAndRedoToTheEnd)
{
    // A fixed seed repeats the same sequence from the engine on each run, so a failure can be
    // reproduced with the same build.
    std::mt19937 random(20261217);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    EditHistory& history = doc.History();
    // Entry k holds the bytes after k steps, with the start at index 0, so there is one entry more
    // than there are steps.
    std::vector<std::vector<uint8_t>> states{doc.Store()};
    for (int i = 0; i < 200; ++i) {
        auto pickSome = [&] {
            FigureSet some;
            for (int k = 0; k < doc.GetFigureCount(); ++k)
                if (pick(3) == 0)
                    some.push_back(At(k));
            // Makes sure an edit has at least one figure to work on. It needs a non-empty
            // document, since pick(0) would ask for a range from 0 to -1.
            if (some.empty())
                some.push_back(At(pick(doc.GetFigureCount())));
            return some;
        };
        const int n = doc.GetFigureCount();
        const FigureSet some = n > 0 ? pickSome() : FigureSet{};
        // An empty document always gets a new figure. Otherwise 0 to 5 pick the cases below and 6
        // falls to the default.
        switch (n == 0 ? 0 : pick(7)) {
        case 0:
            history.AddFigures(pick(2) ? EditKind::CreateRect : EditKind::CreateRow,
                List(pick(2) ? Rect4(pick(300), pick(300), pick(300), pick(300))
                             : Row(pick(300), pick(300), pick(300), pick(300), 2 + pick(9))));
            break;
        case 1:
            history.RemoveFigures(EditKind::Delete, some);
            break;
        case 2:
            MoveAndRecord(doc, some, pick(41) - 20, pick(41) - 20);
            break;
        case 3:
            // Draws a new number for each figure. Redo must therefore restore the recorded values,
            // as calling the function again would give others.
            history.ChangeAttributes(EditKind::Brightness, some, [&](NSobject& f) { f.SetBrightness(1 + pick(5)); });
            break;
        case 4:
            history.ChangeAttributes(EditKind::Curvature, some, [&](NSobject& f) { f.SetCurvature(pick(4)); });
            break;
        case 5:
            doc.Register("b" + std::to_string(i));
            break;
        default: {
            // Now and then take a few steps back first, so later edits drop a redo branch.
            for (int back = pick(4); back > 0 && history.CanUndo(); --back) {
                ASSERT_TRUE(history.Undo());
                // Each undone step takes its entry along, so the list again ends with the current
                // state before the next edit.
                states.pop_back();
            }
            // The undos may have taken figures out or emptied the document. The earlier selection
            // can therefore be stale and is drawn again, and an empty document gets a rectangle
            // instead.
            if (doc.GetFigureCount() > 0)
                MoveAndRecord(doc, pickSome(), 3, -2, EditKind::Nudge, true);
            else
                history.AddFigures(EditKind::CreateRect, List(Rect4(1, 1, 9, 9)));
            break;
        }
        }
        // With 2 steps there are 3 entries. An edit that adds a step makes the count 3 and its
        // bytes are appended. A merged nudge leaves it at 2, so the last entry is replaced.
        if (history.StepCount() == states.size())
            states.push_back(doc.Store());
        else
            states.back() = doc.Store();
        ASSERT_EQ(history.StepCount() + 1, states.size());
    }
    const std::vector<uint8_t> end = doc.Store();
    // Walks back one step at a time and compares at each stop, so a failure names the step that
    // went wrong and not only the end result.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(history.Undo());
        ASSERT_EQ(doc.Store(), states[k - 1]) << "after undoing step " << k;
    }
    EXPECT_FALSE(history.CanUndo());
    // The run began at the state saved in SetUp and no save came after it, so undoing everything
    // must clear the modified mark.
    EXPECT_FALSE(doc.IsModified());
    while (history.CanRedo())
        ASSERT_TRUE(history.Redo());
    EXPECT_EQ(doc.Store(), end);
}
