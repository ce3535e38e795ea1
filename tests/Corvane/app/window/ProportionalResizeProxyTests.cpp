/*
 * Checks how a window size proposed during a resize is turned into one the shape rules allow.
 * LiveResize::Drag records which way each edge last moved and derives from that the range a
 * corrected size may lie in, and aspectLocked() scales a size to the proportions the drag began
 * with. ProportionalResizeProxy puts these together: beginDrag() stores the start, then each
 * resize() takes the proposal, the current size and the window state. Full screen and the
 * any-shape setting let proposals through unchanged.
 */
#include "Corvane/app/window/ProportionalResizeProxy.h"
#include "tests/Corvane/support/Doubles.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

namespace {

using corvane::test::infinity;
const QSizeF minimum(WindowShapeRules::minWidth, WindowShapeRules::minHeight);

// The fields are, in order, full screen, live resize, Shift held and minimum size.
ProportionalResizeProxy::WindowState live(bool shift = false)
{
    return {false, true, shift, minimum};
}

// The tolerance absorbs rounding from the divisions; tests whose result must be exact compare
// sizes directly.
void expectProxySize(QSizeF actual, double width, double height)
{
    EXPECT_NEAR(actual.width(), width, 1e-9);
    EXPECT_NEAR(actual.height(), height, 1e-9);
}

} // namespace

TEST(LiveResizeDrag, TracksTheWayEachEdgeLastMoved)
{
    LiveResize::Drag drag = LiveResize::Drag::beginningAt({1600, 900});
    drag.track({1700, 900});
    EXPECT_EQ(drag.widthWay, 1);
    EXPECT_EQ(drag.heightWay, 0);
    drag.track({1650, 900.0000001}); // a change within 1e-6 does not count
    // Only the latest move counts: 1700 to 1650 turns the width round, although it is still wider
    // than the 1600 at the start.
    EXPECT_EQ(drag.widthWay, -1);
    EXPECT_EQ(drag.heightWay, 0);
    drag.track({infinity, 950});
    EXPECT_EQ(drag.widthWay, -1);
    // The axes are judged apart: the infinite width is ignored, while the height from 900 to 950
    // still counts as growing.
    EXPECT_EQ(drag.heightWay, 1);
    EXPECT_EQ(drag.last, QSizeF(1650, 900.0000001)); // a non-finite proposal is not kept
    EXPECT_EQ(drag.start, QSizeF(1600, 900));
}

TEST(LiveResizeDrag, AllowedRangeFollowsTheDirections)
{
    struct Case {
        int widthWay, heightWay;
        bool locked;
        SizeRange expected;
    };
    // Ranges read minimum width, maximum width, minimum height, maximum height. An edge that grows
    // may not end below the current size, one that shrinks may not end above it, and one that has
    // not moved is fixed at it. When locked, 1 and 0 combine to growing on both axes, while 1 and
    // -1 cancel out and leave both axes unbounded.
    const Case cases[] = {
        {1, 0, false, {1600, infinity, 900, 900}},
        {-1, 0, false, {-infinity, 1600, 900, 900}},
        {0, 0, false, {1600, 1600, 900, 900}},
        {0, 1, false, {1600, 1600, 900, infinity}},
        {1, -1, false, {1600, infinity, -infinity, 900}},
        // Aspect-locked, both axes follow the combined direction.
        {1, 0, true, {1600, infinity, 900, infinity}},
        {0, -1, true, {-infinity, 1600, -infinity, 900}},
        {1, 1, true, {1600, infinity, 900, infinity}},
        {1, -1, true, {-infinity, infinity, -infinity, infinity}},
        {0, 0, true, {-infinity, infinity, -infinity, infinity}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.widthWay) + " " + std::to_string(c.heightWay) + (c.locked ? " locked" : ""));
        const LiveResize::Drag drag{{1600, 900}, {1600, 900}, c.widthWay, c.heightWay};
        EXPECT_EQ(drag.allowedRange({1600, 900}, c.locked), c.expected);
    }
}

TEST(LiveResize, AspectLockFollowsTheEdgeThatMovedMore)
{
    struct Case {
        QSizeF proposed, start, minimum;
        double width, height;
    };
    // In the first row the width leads: 1700 / 1600 = 1.0625, and 1000 * 1.0625 = 1062.5. In the
    // second the height leads: 1100 / 1000 = 1.1, and 1600 * 1.1 = 1760. The last row starts with
    // a width of 0, which gives no proportions to keep, so the proposal comes back as it is.
    const Case cases[] = {
        {{1700, 1010}, {1600, 1000}, minimum, 1700, 1062.5},
        {{1610, 1100}, {1600, 1000}, minimum, 1760, 1100},
        // Kept at the minimum height, the width follows the proportions.
        {{900, 500}, {1600, 1000}, minimum, 1045.9076923076922, 653.6923076923076},
        {{1590, 400}, {2000, 700}, minimum, 1867.6923076923076, 653.6923076923076},
        {{1000, 800}, {0, 900}, minimum, 1000, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed.width());
        expectProxySize(LiveResize::aspectLocked(c.proposed, c.start, c.minimum), c.width, c.height);
    }
}

TEST(ProportionalResizeProxy, SideDragStopsAtTwiceTheHeight)
{
    ProportionalResizeProxy proxy;
    proxy.beginDrag({1600, 900});
    // The height has not moved, so it stays at 900 and the width is cut to 2 * 900 = 1800.
    expectProxySize(proxy.resize({2000, 900}, {1600, 900}, live()), 1800, 900);
}

TEST(ProportionalResizeProxy, ShiftKeepsTheStartProportions)
{
    ProportionalResizeProxy proxy;
    proxy.beginDrag({1600, 1000});
    expectProxySize(proxy.resize({1700, 1010}, {1600, 1000}, live(true)), 1700, 1062.5);
}

TEST(ProportionalResizeProxy, FullScreenAnswersTheProposal)
{
    ProportionalResizeProxy proxy;
    proxy.beginDrag({1600, 900});
    const ProportionalResizeProxy::WindowState fullScreen{true, true, false, minimum};
    // At six times as wide as high, this size would be cut in a normal window.
    EXPECT_EQ(proxy.resize({3000, 500}, {1600, 900}, fullScreen), QSizeF(3000, 500));
}

TEST(ProportionalResizeProxy, BottomEdgeDragNeverChangesTheWidth)
{
    ProportionalResizeProxy proxy;
    proxy.beginDrag({1300, 900});
    QSizeF current(1300, 900);
    // The heights go up, down and up again, and each answer becomes the current size of the next
    // step, so a drift in width would add up. The width is compared exactly because an edge that
    // has not moved is fixed, not merely kept close.
    for (double h : {920.0, 880.0, 700.0, 660.0, 1000.0}) {
        SCOPED_TRACE(h);
        current = proxy.resize({1300, h}, current, live());
        EXPECT_EQ(current.width(), 1300);
        EXPECT_TRUE(WindowShapeRules(false).allows(current));
    }
}

TEST(ProportionalResizeProxy, WidthFollowsTheDragDirection)
{
    ProportionalResizeProxy proxy;
    proxy.beginDrag({1300, 900});
    // Growing the width towards a shape that needs a narrower window: the nearest allowed
    // size that does not shrink the width.
    QSizeF current = proxy.resize({1400, 900}, {1300, 900}, live());
    EXPECT_EQ(current, QSizeF(1400, 900));
    current = proxy.resize({1420, 1200}, current, live());
    // Both edges grew, so the answer may not fall below the current 1400 by 900, even though the
    // height of 1200 asks for another shape.
    EXPECT_GE(current.width(), 1400);
    EXPECT_GE(current.height(), 900);
    EXPECT_TRUE(WindowShapeRules(false).allows(current));
    // Reversing the drag lets the width shrink again.
    const QSizeF back = proxy.resize({1300, 900}, current, live());
    EXPECT_EQ(back, QSizeF(1300, 900));
}

TEST(ProportionalResizeProxy, OutsideALiveDragResolves)
{
    ProportionalResizeProxy proxy;
    // Shift is set here but has no effect outside a live resize; only the limit of twice the
    // height applies.
    expectProxySize(proxy.resize({2000, 900}, {1600, 900}, {false, false, true, minimum}), 1800, 900);
    proxy.setAnyShape(true);
    EXPECT_EQ(proxy.resize({2000, 900}, {1600, 900}, {}), QSizeF(2000, 900));
    // No drag record: Shift changes nothing.
    proxy.setAnyShape(false);
    // With a drag record, Shift would give 1700 by 1062.5, as in ShiftKeepsTheStartProportions.
    // Without one there are no start proportions, and 1700 by 1010 is already an allowed shape.
    expectProxySize(proxy.resize({1700, 1010}, {1600, 1000}, live(true)), 1700, 1010);
}

TEST(ProportionalResizeProxy, ZoomFrameIsCentredUnderTheTop)
{
    ProportionalResizeProxy proxy;
    const QRectF frame = proxy.standardFrame(QRectF(0, 40, 2560, 1000));
    // A height of 1000 allows a width of 2000, and the 560 left over is split evenly: (2560 -
    // 2000) / 2 = 280. The top stays at 40.
    EXPECT_EQ(frame, QRectF(280, 40, 2000, 1000));
    proxy.setAnyShape(true);
    EXPECT_EQ(proxy.standardFrame(QRectF(0, 40, 2560, 1000)), QRectF(0, 40, 2560, 1000));
}
