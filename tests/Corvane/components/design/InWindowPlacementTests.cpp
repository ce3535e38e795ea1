/*
 * Pins the numbers InWindowPlacement produces for a card inside an area: its frame, the side it
 * takes and the arrow's x within the card. Popovers are placed against an anchor, while sheets,
 * dimmed sheets and the switcher need only the card and area sizes. Expected values are written
 * out by hand, so a changed gap or margin shows up as a failing number. Most checks go through
 * expectPlacement, and the last test covers equality itself.
 */
#include "Corvane/components/design/InWindowPlacement.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

namespace {

using Side = InWindowPlacement::Side;

// The checks are non-fatal, so one call reports each differing part. Failures point at these lines
// rather than the caller, which is why the table-driven test adds a trace with the case name.
void expectPlacement(const InWindowPlacement& p, QRectF frame, Side side, double arrowX)
{
    EXPECT_NEAR(p.frame.x(), frame.x(), 1e-9);
    EXPECT_NEAR(p.frame.y(), frame.y(), 1e-9);
    EXPECT_EQ(p.frame.size(), frame.size());
    EXPECT_EQ(p.side, side);
    EXPECT_NEAR(p.arrowX, arrowX, 1e-9);
}

} // namespace

TEST(InWindowPlacement, Popovers)
{
    const QSizeF area(1200, 800);
    struct Case {
        const char* name;
        QSizeF card;
        QRectF anchor;
        QSizeF area;
        QRectF frame;
        Side side;
        double arrowX;
    };
    // In "room below" the card is centred on the anchor, 550 - 150 = 400, and starts 11 under it,
    // 130 + 11 = 141. "More room below" has 220 under the anchor against 150 over it, then moves
    // up to 400 - 14 - 300 = 86. At the right edge the arrow would be 1190 - 886 = 304 but stops
    // 21 short of the end, at 279.
    const Case cases[] = {
        {"room below", {300, 200}, {500, 100, 100, 30}, area, {400, 141, 300, 200}, Side::below, 150},
        {"near the bottom", {300, 200}, {500, 700, 100, 30}, area, {400, 489, 300, 200}, Side::above, 150},
        // Fits neither way: the side with more room, pulled inside the bottom margin.
        {"more room below", {300, 300}, {500, 150, 100, 30}, {1200, 400}, {400, 86, 300, 300}, Side::below, 150},
        {"more room above", {300, 300}, {500, 220, 100, 30}, {1200, 400}, {400, 14, 300, 300}, Side::above, 150},
        {"a tie goes below", {300, 300}, {500, 185, 100, 30}, {1200, 400}, {400, 86, 300, 300}, Side::below, 150},
        // Larger than the area less its margins: the top and left margins win.
        {"too large", {1300, 900}, {500, 100, 100, 30}, area, {14, 14, 1300, 900}, Side::below, 536},
        {"near the left edge", {300, 200}, {0, 100, 20, 20}, area, {14, 131, 300, 200}, Side::below, 21},
        {"near the right edge", {300, 200}, {1180, 100, 20, 20}, area, {886, 131, 300, 200}, Side::below, 279},
        {"narrower than 42", {30, 40}, {500, 100, 100, 30}, area, {535, 141, 30, 40}, Side::below, 21},
        {"no number",
         {300, 200},
         {std::numeric_limits<double>::quiet_NaN(), 100, 20, 20},
         area,
         {14, 131, 300, 200},
         Side::below,
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InWindowPlacement p = InWindowPlacement::popover(c.card, c.anchor, c.area);
        // A NaN anchor must still give a finite arrow, here the lower limit of 21, compared
        // exactly.
        if (std::isnan(c.anchor.x())) {
            EXPECT_EQ(p.arrowX, 21);
            continue;
        }
        expectPlacement(p, c.frame, c.side, c.arrowX);
    }
}

TEST(InWindowPlacement, Sheets)
{
    expectPlacement(InWindowPlacement::sheet({400, 400}, {800, 600}), {200, 56, 400, 400}, Side::below, 200);
    // A top of 56 would end at 616, so the card moves up to 600 - 14 - 560 = 26.
    expectPlacement(InWindowPlacement::sheet({400, 560}, {800, 600}), {200, 26, 400, 560}, Side::below, 200);
    // A card larger than the area keeps to the top margin and stays below the band.
    expectPlacement(InWindowPlacement::sheet({400, 700}, {800, 600}), {200, 14, 400, 700}, Side::below, 200);
    // The band ties at 48 points high and goes above only in a lower area.
    EXPECT_EQ(InWindowPlacement::sheet({100, 10}, {800, 48}).side, Side::below);
    EXPECT_EQ(InWindowPlacement::sheet({100, 10}, {800, 40}).side, Side::above);
    // Wider than the area: left margin; the arrow value is clamped to 12 from the ends.
    expectPlacement(InWindowPlacement::sheet({900, 100}, {800, 600}), {14, 56, 900, 100}, Side::below, 386);
    // At 20 wide the two limits cross, 12 against 20 - 12 = 8, and the lower limit wins.
    expectPlacement(InWindowPlacement::sheet({20, 100}, {800, 600}), {390, 56, 20, 100}, Side::below, 12);
}

TEST(InWindowPlacement, DimmedSheetsAndSwitcher)
{
    expectPlacement(InWindowPlacement::dimmedSheet({400, 300}, {800, 600}), {200, 100, 400, 300}, Side::below, 0);
    // Doubling the area's height moves the top only from 100 to 150, so the offset doesn't grow in
    // proportion.
    expectPlacement(InWindowPlacement::dimmedSheet({400, 300}, {800, 1200}), {200, 150, 400, 300}, Side::below, 0);
    // The bottom margin takes over here: 600 - 14 - 550 = 36.
    expectPlacement(InWindowPlacement::dimmedSheet({400, 550}, {800, 600}), {200, 36, 400, 550}, Side::below, 0);
    expectPlacement(InWindowPlacement::dimmedSheet({900, 700}, {800, 600}), {14, 14, 900, 700}, Side::below, 0);

    // The bottom margin sets this top, 800 - 14 - 700 = 86; the shorter card below rests at 150.
    expectPlacement(InWindowPlacement::switcher({500, 700}, {800, 800}, 14), {150, 86, 500, 700}, Side::below, 0);
    expectPlacement(InWindowPlacement::switcher({500, 300}, {800, 800}, 14), {150, 150, 500, 300}, Side::below, 0);
    expectPlacement(InWindowPlacement::switcher({500, 900}, {800, 800}, 14), {150, 14, 500, 900}, Side::below, 0);
}

TEST(InWindowPlacement, ComparesEveryField)
{
    const InWindowPlacement p{QRectF(1, 2, 3, 4), Side::above, 21};
    // The extra parentheses are needed because the macro would otherwise split its argument at the
    // commas inside the braces.
    EXPECT_TRUE((p == InWindowPlacement{QRectF(1, 2, 3, 4), Side::above, 21}));
    EXPECT_FALSE((p == InWindowPlacement{QRectF(1, 2, 3, 4), Side::below, 21}));
    EXPECT_FALSE((p == InWindowPlacement{QRectF(1, 2, 3, 4), Side::above, 22}));
    EXPECT_FALSE((p == InWindowPlacement{QRectF(1, 2.000001, 3, 4), Side::above, 21}));
}
