/*
 * Exercises the drawable figures through their public calls: the attributes and handles they
 * share, then the plain rectangle, then the row of equal elements. Most tests set bounds or a
 * layout, grab a handle by hitting it, drag, and compare the bounds and handles that result.
 * Drawing goes to a RecordingDC, whose recorded calls and settable clip box show what was painted,
 * in what order and how much was skipped. The order of calls matters: a drag acts on the handle
 * that the last successful hit left grabbed.
 */
#include <limits>

#include <gtest/gtest.h>

#include "core/model/ns_kyomei_rect.h"
#include "recording_dc.h"

using namespace quorvel;
using quorvel::test::RecordingDC;

namespace {

// Builds the expected handles as squares around the given points. The default half of 3 matches
// the handle size a new figure starts with, and the order of the points counts, because the tests
// compare whole vectors.
std::vector<Rect> HandlesAround(std::initializer_list<Point> points, int32_t half = 3)
{
    std::vector<Rect> handles;
    for (Point p : points)
        handles.push_back(Rect::Around(p.x, p.y, half));
    return handles;
}

// Makes a row whose first element has the given bounds. The layout goes in with an empty element
// size; setting the bounds last derives that size and places the handles using the count and gap
// already stored.
NSKyomeiRect MakeGroup(Rect bounds, int32_t count, float spacing)
{
    NSKyomeiRect group;
    group.SetCount(count);
    group.RestoreLayout(count, {}, spacing);
    group.SetBoundsRect(bounds);
    return group;
}

} // namespace

TEST(NSobject, StartsWithTheDocumentedInitialValues)
{
    NSobject figure;
    EXPECT_EQ(figure.GetBrightness(), 1);
    EXPECT_EQ(figure.GetHandleSize(), 3);
    // Colours keep blue in the highest of the three bytes and red in the lowest, so this is the
    // blue with which selected handles are filled.
    EXPECT_EQ(figure.GetHandleColor(), 0x00FF0000u);
    EXPECT_EQ(figure.GetLineColor(), 0x0000FF00u);
    // -1 stands for no handle grabbed; grabbed handles are numbered from 0.
    EXPECT_EQ(figure.GetGrabbedHandle(), -1);
    EXPECT_EQ(figure.GetVerticalTilt(), 0.0f);
    EXPECT_EQ(figure.GetHorizontalTilt(), 0.0f);
    EXPECT_EQ(figure.GetRecessEdges(), 0);
    EXPECT_EQ(figure.GetConcaveKind(), 0);
    EXPECT_EQ(figure.GetConvexKind(), 0);
    EXPECT_EQ(figure.GetTopShape(), 0);
    EXPECT_EQ(figure.GetCurvature(), 0);
    EXPECT_FALSE(figure.IsSelected());
    EXPECT_EQ(figure.GetTypeName(), "");
    EXPECT_EQ(NSRect().GetTypeName(), "NSRect");
    EXPECT_EQ(NSKyomeiRect().GetTypeName(), "NSKyomeiRect");
}

TEST(NSobject, SetCurvatureTurnsTheOutlineCyanEvenForZero)
{
    NSRect figure;
    // The call itself changes the colour, whatever the value, so a curvature of 0 set this way is
    // not the same as one never set.
    figure.SetCurvature(0);
    EXPECT_EQ(figure.GetCurvature(), 0);
    EXPECT_EQ(figure.GetLineColor(), 0x00FFFF00u);
    figure.SetCurvature(4);
    EXPECT_EQ(figure.GetCurvature(), 4);
}

TEST(NSobject, HitHandleReportsTheFirstContainingHandleAndKeepsTheOldOneOnAMiss)
{
    NSRect figure;
    EXPECT_EQ(figure.HitHandle(0, 0), nullptr); // no handles yet
    EXPECT_EQ(figure.GetGrabbedHandle(), -1);

    // A 2x2 rectangle: all four handles overlap around (11, 11).
    figure.SetBounds(10, 10, 12, 12);
    // The handles reach 3 to each side, so all four contain (11, 11): handle 0 spans 7 to 13 both
    // ways and handle 2 spans 9 to 15. The lowest index wins.
    const Rect* hit = figure.HitHandle(11, 11);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(figure.GetGrabbedHandle(), 0);
    EXPECT_EQ(*hit, Rect::Around(10, 10, 3));

    EXPECT_NE(figure.HitHandle(14, 14), nullptr); // only handle 2 (around (12, 12)) reaches here
    EXPECT_EQ(figure.GetGrabbedHandle(), 2);
    EXPECT_EQ(figure.HitHandle(100, 100), nullptr);
    // A miss returns null yet leaves the earlier grab in place, so callers cannot read the grabbed
    // index as the result of the latest hit.
    EXPECT_EQ(figure.GetGrabbedHandle(), 2);
    // Right and bottom edges of a handle are outside it.
    EXPECT_EQ(figure.HitHandle(15, 15), nullptr);
}

TEST(NSobject, CopyFromCopiesAttributesButNotSelectionGrabOrTypeName)
{
    NSRect source;
    source.SetBounds(0, 0, 10, 10);
    source.SetBrightness(4);
    source.SetVerticalTilt(30.0f);
    source.SetHorizontalTilt(45.0f);
    source.SetRecessEdges(2);
    source.SetConcaveKind(5);
    source.SetTopShape(1);
    source.SetConvexKind(3);
    source.SetCurvature(2);
    source.SetSelected(true);
    // Grabs handle 0 of the source, so that the -1 expected of the copy below shows that the grab
    // stays behind.
    source.HitHandle(0, 0);

    NSKyomeiRect copy; // another class: only the attribute part is copied
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetBrightness(), 4);
    EXPECT_EQ(copy.GetVerticalTilt(), 30.0f);
    EXPECT_EQ(copy.GetHorizontalTilt(), 45.0f);
    EXPECT_EQ(copy.GetRecessEdges(), 2);
    EXPECT_EQ(copy.GetConcaveKind(), 5);
    EXPECT_EQ(copy.GetTopShape(), 1);
    EXPECT_EQ(copy.GetConvexKind(), 3);
    // A group ignores SetCurvature, yet it takes over a curvature and the cyan outline here:
    // copying does not pass through that rule.
    EXPECT_EQ(copy.GetCurvature(), 2);
    EXPECT_EQ(copy.GetLineColor(), kCyan);
    EXPECT_FALSE(copy.IsSelected());
    EXPECT_EQ(copy.GetGrabbedHandle(), -1);
    EXPECT_EQ(copy.GetTypeName(), "NSKyomeiRect");
    EXPECT_EQ(copy.GetBounds(), Rect{});
    // 3 is the count a new group starts with; a plain rectangle has no layout to hand over.
    EXPECT_EQ(copy.GetCount(), 3);
    // Handles are appended as copies, not rebuilt.
    EXPECT_EQ(copy.GetHandles(), source.GetHandles());
}

TEST(NSRect, SetBoundsNormalisesAndBuildsTheFourCornerHandles)
{
    NSRect figure;
    // The corners are given bottom-right first. Each axis is put in order by itself: 50 and 10
    // become left 10 and right 50, 40 and 20 become top 20 and bottom 40.
    figure.SetBounds(50, 40, 10, 20);
    EXPECT_EQ(figure.GetBounds(), (Rect{10, 20, 50, 40}));
    EXPECT_EQ(figure.GetHandles(), HandlesAround({{10, 20}, {50, 20}, {50, 40}, {10, 40}}));
    EXPECT_EQ(figure.GetArea(kElementArea), 800);
    EXPECT_EQ(figure.GetArea(kWholeArea), 800);
    EXPECT_EQ(figure.GetWidth(), 40);
}

// One drag of a corner, starting from the bounds {10, 20, 50, 40}. Handles run clockwise from the
// top left: 0 top left, 1 top right, 2 bottom right, 3 bottom left. For a refused drag the
// expected bounds are the starting ones.
struct CornerDrag {
    const char* why;
    int32_t handle;
    Point to;
    Rect expected;
};

class NSRectCornerDrag : public testing::TestWithParam<CornerDrag> {};

TEST_P(NSRectCornerDrag, MovesTheGrabbedCornerUnlessTheRectangleWouldBeSmallerThanTwo)
{
    const CornerDrag& c = GetParam();
    NSRect figure;
    figure.SetBounds(10, 20, 50, 40);
    const Rect& h = figure.GetHandles()[static_cast<std::size_t>(c.handle)];
    // Three in from the handle's left and top is its centre, the corner itself. The corners lie at
    // least 20 apart, so no other handle reaches there and the index grabbed is the one asked for.
    ASSERT_NE(figure.HitHandle(h.left + 3, h.top + 3), nullptr);
    ASSERT_EQ(figure.GetGrabbedHandle(), c.handle);
    figure.DragHandle(c.to.x, c.to.y);
    EXPECT_EQ(figure.GetBounds(), c.expected) << c.why;
    // The handles follow the accepted geometry, in corner order.
    const Rect& b = figure.GetBounds();
    EXPECT_EQ(figure.GetHandles(),
        HandlesAround({{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}));
}

// A drag moves the two edges that meet at the corner and is taken or refused as a whole. Handle 0
// at (48, 30) leaves width 50 - 48 = 2, accepted; at (49, 30) it leaves 1, and nothing changes,
// not even the top. Pulling past the opposite edge gives a negative width, which is refused rather
// than normalised as SetBounds would do.
INSTANTIATE_TEST_SUITE_P(Table, NSRectCornerDrag,
    testing::Values(CornerDrag{"width 2 is still accepted", 0, {48, 30}, {48, 30, 50, 40}},
        CornerDrag{"width 1 is refused", 0, {49, 30}, {10, 20, 50, 40}},
        CornerDrag{"a corner pulled past the opposite edge is refused", 0, {60, 30}, {10, 20, 50, 40}},
        CornerDrag{"height 1 is refused", 1, {30, 39}, {10, 20, 50, 40}},
        CornerDrag{"top-right corner", 1, {70, 5}, {10, 5, 70, 40}},
        CornerDrag{"bottom-right corner", 2, {12, 22}, {10, 20, 12, 22}},
        CornerDrag{"bottom-right onto the opposite edge", 2, {10, 30}, {10, 20, 50, 40}},
        CornerDrag{"bottom-left corner", 3, {0, 100}, {0, 20, 50, 100}}));

TEST(NSRect, DragWithoutAGrabbedHandleDoesNothing)
{
    NSRect figure;
    figure.SetBounds(10, 20, 50, 40);
    figure.DragHandle(0, 0);
    EXPECT_EQ(figure.GetBounds(), (Rect{10, 20, 50, 40}));
    figure.HitHandle(10, 20);
    // Without the release, handle 0 would still be grabbed and the drag would move the top-left
    // corner to (0, 0).
    figure.ReleaseHandle();
    figure.DragHandle(0, 0);
    EXPECT_EQ(figure.GetBounds(), (Rect{10, 20, 50, 40}));
}

TEST(NSRect, HitTestCountsLeftAndTopEdgesInsideAndRightAndBottomOutside)
{
    NSRect figure;
    figure.SetBounds(10, 20, 50, 40);
    EXPECT_TRUE(figure.HitTest(10, 20));
    EXPECT_TRUE(figure.HitTest(49, 39));
    EXPECT_FALSE(figure.HitTest(50, 30));
    EXPECT_FALSE(figure.HitTest(30, 40));
    EXPECT_FALSE(figure.HitTest(9, 30));
}

TEST(NSRect, HitTestBuildsTheHandlesOfAFigureThatHasNone)
{
    NSRect figure;
    figure.RestoreBounds({10, 20, 50, 40}); // as a figure just read from a file
    EXPECT_TRUE(figure.GetHandles().empty());
    // Restored bounds bring no handles, so nothing can be grabbed until a hit test has run. Code
    // that loads figures depends on this order.
    EXPECT_EQ(figure.HitHandle(10, 20), nullptr);
    // Even a hit test that misses builds the handles.
    EXPECT_FALSE(figure.HitTest(0, 0));
    EXPECT_EQ(figure.GetHandles().size(), 4u);
    EXPECT_NE(figure.HitHandle(10, 20), nullptr);
}

TEST(NSRect, CopyFromAGroupKeepsTheOwnBounds)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    group.SetBrightness(5);
    NSRect figure;
    figure.SetBounds(1, 2, 3, 4);
    // Bounds are taken over only from another plain rectangle; from a group, only attributes such
    // as the brightness arrive.
    figure.CopyFrom(group);
    EXPECT_EQ(figure.GetBounds(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(figure.GetBrightness(), 5);

    NSRect other;
    other.RestoreBounds({9, 8, 7, 6}); // copied as it is, not normalised
    figure.CopyFrom(other);
    EXPECT_EQ(figure.GetBounds(), (Rect{9, 8, 7, 6}));
}

TEST(NSRect, MoveByShiftsBoundsAndHandlesTogether)
{
    NSRect figure;
    figure.SetBounds(10, 20, 50, 40);
    figure.MoveBy(-5, 7);
    EXPECT_EQ(figure.GetBounds(), (Rect{5, 27, 45, 47}));
    EXPECT_EQ(figure.GetHandles(), HandlesAround({{5, 27}, {45, 27}, {45, 47}, {5, 47}}));
}

TEST(NSRect, DrawFramesTheBoundsAndFillsHandlesOnlyWhenSelected)
{
    NSRect figure;
    figure.SetBounds(10, 20, 50, 40);
    RecordingDC plain;
    figure.Draw(plain);
    ASSERT_EQ(plain.calls.size(), 1u);
    EXPECT_EQ(plain.calls[0], (RecordingDC::Call{RecordingDC::Call::Frame, {10, 20, 50, 40}, kGreen}));

    figure.SetSelected(true);
    RecordingDC selected;
    figure.Draw(selected);
    EXPECT_EQ(selected.Frames(), std::vector<Rect>{(Rect{10, 20, 50, 40})});
    EXPECT_EQ(selected.Fills(), figure.GetHandles());
    // The frame was drawn in green above, so a blue last call means that the handles are painted
    // after it and stay visible on top.
    EXPECT_EQ(selected.calls.back().colour, kBlue);
}

TEST(NSRect, AreaOfAbsurdBoundsWrapsInsteadOfOverflowing)
{
    NSRect figure;
    figure.RestoreBounds({std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 3});
    // Width wraps to -1, height 3: |-3| = 3, as 32-bit machine arithmetic gives.
    EXPECT_EQ(figure.GetArea(kWholeArea), 3);
}

TEST(NSKyomeiRect, LaysOutElementsAndPlacesTheGapHandles)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    group.SetSelected(true);
    RecordingDC dc;
    group.Draw(dc);
    // Neighbours start one width plus one gap apart, 20 + 5 = 25, hence left edges at 100, 125 and
    // 150.
    EXPECT_EQ(dc.Frames(), (std::vector<Rect>{{100, 50, 120, 90}, {125, 50, 145, 90}, {150, 50, 170, 90}}));
    // After the four corners of the first element come two gap handles at half height, (50 + 90) /
    // 2 = 70: handle 4 on the left edge of the second element and handle 5 on that of the last.
    EXPECT_EQ(group.GetHandles(), HandlesAround({{100, 50}, {120, 50}, {120, 90}, {100, 90}, {125, 70}, {150, 70}}));
    EXPECT_EQ(dc.Fills(), group.GetHandles());
    EXPECT_EQ(group.GetElementSize(), (Rect{0, 0, 20, 40}));
}

TEST(NSKyomeiRect, TwoElementsPutBothGapHandlesOnOnePointAndHandleFourWins)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 2, 5.0f);
    EXPECT_EQ(group.GetHandles()[4], group.GetHandles()[5]);
    // The search stops at the first handle containing the point, so with two elements handle 5 can
    // never be the one grabbed.
    ASSERT_NE(group.HitHandle(125, 70), nullptr);
    EXPECT_EQ(group.GetGrabbedHandle(), 4);
}

TEST(NSKyomeiRect, DraggingTheGapHandlesSetsTheGap)
{
    NSKyomeiRect second = MakeGroup({100, 50, 120, 90}, 2, 5.0f);
    second.HitHandle(125, 70);
    second.DragHandle(110, 70);
    // Handle 4 sets the gap to its distance from the first element's right edge: 110 - 120 = -10.
    // Negative gaps are allowed.
    EXPECT_EQ(second.GetSpacing(), -10.0f); // the elements now overlap
    EXPECT_EQ(second.GetHandles()[4], Rect::Around(110, 70, 3));

    NSKyomeiRect last = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    ASSERT_NE(last.HitHandle(150, 70), nullptr);
    ASSERT_EQ(last.GetGrabbedHandle(), 5);
    last.DragHandle(160, 70);
    EXPECT_EQ(last.GetSpacing(), 10.0f); // ((160 - 120) - 20) / 2
    EXPECT_EQ(last.GetHandles()[5], Rect::Around(160, 70, 3));
    // Gap handles leave the first element alone; only the ones after it move.
    EXPECT_EQ(last.GetBounds(), (Rect{100, 50, 120, 90}));
}

TEST(NSKyomeiRect, DraggingTheLastHandleOfAGroupWithFewerThanTwoElementsIsIgnored)
{
    // Handle 5 shares the dragged distance among count - 1 gaps, which would mean dividing by zero
    // for one element. Such counts, and the zero or negative ones a layout can be restored with,
    // must leave the gap unchanged.
    for (int32_t count : {1, 0, -4}) {
        NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, count, 5.0f);
        group.RestoreLayout(count, group.GetElementSize(), 5.0f);
        const Rect handle5 = group.GetHandles()[5];
        // Grab handle 5 where handle 4 does not reach.
        ASSERT_NE(handle5, group.GetHandles()[4]);
        // A handle's left and top edges belong to it, so its top-left pixel hits.
        ASSERT_NE(group.HitHandle(handle5.left, handle5.top), nullptr);
        ASSERT_EQ(group.GetGrabbedHandle(), 5);
        group.DragHandle(300, 70);
        EXPECT_EQ(group.GetSpacing(), 5.0f) << "count " << count;
    }
}

TEST(NSKyomeiRect, CornerDragResizesTheFirstElementAndRefreshesTheSize)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    // The point is the bottom-right corner, handle 2, so the top-left corner stays fixed while the
    // element grows.
    group.HitHandle(120, 90);
    group.DragHandle(130, 100);
    EXPECT_EQ(group.GetBounds(), (Rect{100, 50, 130, 100}));
    EXPECT_EQ(group.GetElementSize(), (Rect{0, 0, 30, 50}));
    EXPECT_EQ(group.GetHandles()[5], Rect::Around(170, 75, 3)); // 130 + 30 + 2 * 5
}

TEST(NSKyomeiRect, AreaOfOneElementAndOfTheWholeRow)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    EXPECT_EQ(group.GetArea(kElementArea), 800);
    EXPECT_EQ(group.GetArea(kWholeArea), 8400); // (10 + 60) * 3 * 40
    EXPECT_EQ(group.GetWidth(), 20);
    // The gaps are added up before truncation: 2 x 2.7 = 5.4 gives 5, where truncating each gap
    // first would give 4.
    group.RestoreLayout(3, group.GetElementSize(), 2.7f);
    EXPECT_EQ(group.GetArea(kWholeArea), (5 + 60) * 3 * 40); // trunc(2 * 2.7) = 5
}

TEST(NSKyomeiRect, OnlyTheFirstElementIsHit)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    EXPECT_TRUE(group.HitTest(110, 60));
    // 130 lies in the second element, which spans 125 to 145, and 155 in the third, from 150 to
    // 170. Both are drawn but do not react to a hit.
    EXPECT_FALSE(group.HitTest(130, 60));
    EXPECT_FALSE(group.HitTest(155, 60));
}

TEST(NSKyomeiRect, NeverTakesACurvature)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    // The call is dropped entirely: unlike on a plain rectangle, the outline does not turn cyan
    // either.
    group.SetCurvature(3);
    EXPECT_EQ(group.GetCurvature(), 0);
    EXPECT_EQ(group.GetLineColor(), kGreen);
}

TEST(NSKyomeiRect, CopyFromAPlainRectangleCopiesOnlyAttributes)
{
    NSRect plain;
    plain.SetBounds(0, 0, 5, 5);
    plain.SetRecessEdges(3);
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 4, 7.0f);
    group.CopyFrom(plain);
    EXPECT_EQ(group.GetRecessEdges(), 3);
    EXPECT_EQ(group.GetBounds(), (Rect{100, 50, 120, 90}));
    EXPECT_EQ(group.GetCount(), 4);
    EXPECT_EQ(group.GetSpacing(), 7.0f);

    NSKyomeiRect copy;
    // Between two groups the count, gap, element size and bounds are copied as well as the
    // attributes.
    copy.CopyFrom(group);
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(copy.GetSpacing(), 7.0f);
    EXPECT_EQ(copy.GetElementSize(), group.GetElementSize());
    EXPECT_EQ(copy.GetBounds(), group.GetBounds());
}

TEST(NSKyomeiRect, MoveByRefreshesTheWholeLayout)
{
    NSKyomeiRect group = MakeGroup({100, 50, 120, 90}, 3, 5.0f);
    group.MoveBy(-5, 7);
    EXPECT_EQ(group.GetBounds(), (Rect{95, 57, 115, 97}));
    EXPECT_EQ(group.GetHandles()[5], Rect::Around(145, 77, 3));
}

// Drawing must work out which elements reach the clip box instead of visiting each one; with
// billions of elements a plain loop would take far too long.
TEST(NSKyomeiRect, DrawingAHugeRowCostsOnlyWhatIsVisible)
{
    struct Case {
        const char* why;
        Rect bounds;
        int32_t count;
        float spacing;
        Rect clip;
        // Expected left edges in drawing order, so a row that walks left lists them descending.
        std::vector<int32_t> lefts;
    };
    // The step is the width plus the gap. In the second case it is 10 from -1000000, so the first
    // 100000 elements end at or before 0 and are skipped. In the third it is 1 - 0.999 = 0.001:
    // about a thousand elements share each pixel and one frame is drawn for them. In the fourth it
    // is 10 - 20 = -10, and the element at -10 ends at 0, outside the view.
    const Case cases[] = {
        {"a billion elements, a view 100 pixels wide", {0, 0, 10, 10}, 1000000000, 0.0f, {0, 0, 100, 50},
            {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"elements before the view are skipped", {-1000000, 0, -999990, 10}, 2000000000, 0.0f, {0, 0, 30, 50},
            {0, 10, 20}},
        {"a tiny step lands many elements on each pixel", {0, 0, 1, 10}, 2000000000, -0.999f, {0, 0, 3, 50}, {0, 1, 2}},
        {"a negative step walks left", {50, 0, 60, 10}, 2000000000, -20.0f, {0, 0, 100, 50}, {50, 40, 30, 20, 10, 0}},
        {"a zero step draws its one place once", {5, 0, 15, 10}, 2000000000, -10.0f, {0, 0, 100, 50}, {5}},

    };
    for (const Case& c : cases) {
        NSKyomeiRect group = MakeGroup(c.bounds, c.count, c.spacing);
        RecordingDC dc;
        dc.clip = c.clip;
        group.Draw(dc);
        std::vector<int32_t> lefts;
        for (const Rect& frame : dc.Frames())
            lefts.push_back(frame.left);
        EXPECT_EQ(lefts, c.lefts) << c.why;
    }
}

TEST(NSKyomeiRect, DrawingSkipsNothingThatAnUnlimitedSurfaceWouldShow)
{
    // With a clip box narrower than the row, exactly the frames that reach into it are drawn.
    NSKyomeiRect group = MakeGroup({0, 0, 7, 10}, 50, 1.5f);
    RecordingDC all;
    group.Draw(all);
    // Makes sure the reference drawing is complete before frames are picked from it.
    ASSERT_EQ(all.Frames().size(), 50u);
    RecordingDC some;
    // The step is 7 + 1.5 = 8.5, truncated per element. Element 11 starts at 93 and ends at 100,
    // so it only touches the box and is left out; element 12 starts at 102 and element 23 at 195,
    // the last before 200.
    some.clip = {100, 0, 200, 10};
    group.Draw(some);
    std::vector<Rect> expected;
    for (const Rect& frame : all.Frames())
        if (frame.right > 100 && frame.left < 200)
            expected.push_back(frame);
    EXPECT_EQ(some.Frames(), expected);
}

TEST(NSKyomeiRect, OfFramesWiderThanTheViewOnBothSidesOnlyOneIsDrawn)
{
    // Element k spans (-1000000 + k, 1000000 + k): the first million cover the whole view and look
    // alike there; then the left edges walk through it.
    NSKyomeiRect group = MakeGroup({-1000000, 0, 1000000, 10}, 2000000000, -1999999.0f);
    RecordingDC dc;
    dc.clip = {0, 0, 100, 50};
    group.Draw(dc);
    std::vector<int32_t> lefts;
    for (const Rect& frame : dc.Frames())
        lefts.push_back(frame.left);
    // This one frame stands for the million elements with left edges from -1000000 to -1, which
    // fill the view from side to side. The step is 2000000 - 1999999 = 1, so the left edges then
    // appear at 0 to 99, one frame each, and later elements start beyond the view.
    std::vector<int32_t> expected{-1000000};
    for (int32_t left = 0; left < 100; ++left)
        expected.push_back(left);
    EXPECT_EQ(lefts, expected);
}
