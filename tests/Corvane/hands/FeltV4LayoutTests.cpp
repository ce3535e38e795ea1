/*
 * Holds the geometry of a stadium-shaped felt to worked numbers, from seat directions and rim
 * points up to whole placements and the least height that fits. Directions and offsets are taken
 * from the felt's middle, placements from its top left corner, and y grows downwards in both.
 * Tests that need sizes fetch a row of the metrics table by its width. The height searches are
 * counted across the process and their results remembered, so the memo tests compare the counter
 * before and after and ask for widths of their own.
 */
#include "Corvane/hands/FeltV4Layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace corvane;

namespace feltv4layouttest {

// Widths are compared exactly, which works because the tests pass the table's own whole numbers.
// The reference points at the table's row, so a test that wants to change a field has to copy the
// row first.
const FeltV4Metrics& layoutRow(double askedWidth)
{
    for (const FeltV4Metrics& row : FeltV4Metrics::rows())
        if (row.askedWidth == askedWidth)
            return row;
    throw std::logic_error("no such row");
}

// Each coordinate is held to the tolerance by itself, so a point may be off by that much in x and
// in y at once.
void expectNearPoint(QPointF actual, QPointF expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

} // namespace feltv4layouttest

using feltv4layouttest::expectNearPoint;
using feltv4layouttest::layoutRow;

// Angles are in degrees with y downwards: 90 is the bottom, 180 the left and 270 the top, so
// rising angles run clockwise. From ten seats on the steps are even, 360 / count, and are not
// wrapped at 360: the last of ten stands at 90 + 9 * 36 = 414. A count of zero or less has no
// angles.
TEST(FeltV4Layout, SeatAnglesByCount)
{
    const std::vector<std::pair<int, std::vector<double>>> cases = {
        {-1, {}},
        {0, {}},
        {1, {90}},
        {2, {90, 270}},
        {6, {90, 156, 200, 270, 340, 24}},
        {9, {90, 132, 170, 197, 244, 296, 343, 10, 48}},
        {10, {90, 126, 162, 198, 234, 270, 306, 342, 378, 414}},
        {12, {90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 390, 420}},
    };
    for (const auto& [count, angles] : cases)
        EXPECT_EQ(FeltV4Layout::seatAngles(count), angles) << count;
}

TEST(FeltV4Layout, RimPointsOfTheReferenceStadium)
{
    // A quarter of the circle of radius 171 is pi * 171 / 2. Four of these and four half straights
    // of 115 make up the perimeter.
    const double quarterArc = 268.6061718819273;
    const double perimeter = 1534.4246875277092;
    // Distance 0 is the bottom centre and the walk goes left first: 115 ends the straight, and a
    // quarter arc later x is -(115 + 171) = -286. Negative distances walk to the right, and
    // distances past the perimeter wrap round.
    const std::vector<std::pair<double, QPointF>> cases = {
        {0, {0, 171}},
        {115, {-115, 171}},
        {115 + quarterArc, {-286, 0}},
        {perimeter / 2, {0, -171}},
        {perimeter - 115 - quarterArc, {286, 0}},
        {perimeter, {0, 171}},
        {-115, {115, 171}},
        {perimeter * 3 + 115 + quarterArc, {-286, 0}},
    };
    for (const auto& [distance, point] : cases)
        expectNearPoint(FeltV4Layout::rimPoint(distance, 115, 0, 171), point, 1e-9, std::to_string(distance));
    // An upright stadium walks its left straight upwards.
    expectNearPoint(FeltV4Layout::rimPoint(100 * std::numbers::pi / 2 + 30, 0, 50, 100), {-100, 20}, 1e-9, "upright");
    // A rim without length leaves nothing to wrap the distance around; the answer is the centre,
    // not a NaN.
    EXPECT_EQ(FeltV4Layout::rimPoint(10, 0, 0, 0), QPointF(0, 0));
}

// QPointF compares approximately, so a leftover like the 6e-17 of a cosine at 90 degrees still
// equals 0. A slot that really leans to one side on a narrow or upright felt would fail.
TEST(FeltV4Layout, SlotZeroPointsStraightDownOnEveryFelt)
{
    for (int count = 1; count <= 12; ++count)
        for (const QSizeF felt : {QSizeF(572, 342), QSizeF(300, 500), QSizeF(400, 400), QSizeF(1200, 200)})
            EXPECT_EQ(FeltV4Layout::seatDirection(count, 0, felt.width(), felt.height()), QPointF(0, 1))
                << count << " seats on " << felt.width() << " x " << felt.height();
}

TEST(FeltV4Layout, OnTheReferenceFeltTheSlotsFollowTheirAngles)
{
    for (int count = 1; count <= 9; ++count) {
        const std::vector<double> angles = FeltV4Layout::seatAngles(count);
        // The table is indexed by the seat count itself, which is why entry 0 exists and is empty.
        ASSERT_EQ(FeltV4Layout::rimFractions()[count].size(), std::size_t(count));
        for (int slot = 0; slot < count; ++slot) {
            // With y downwards the sine needs no change of sign: 90 degrees gives (0, 1), straight
            // down.
            const double radians = angles[slot] * std::numbers::pi / 180;
            expectNearPoint(FeltV4Layout::seatDirection(count, slot, 572, 342), {std::cos(radians), std::sin(radians)},
                            1e-6, std::to_string(slot) + " of " + std::to_string(count));
        }
    }
    expectNearPoint(FeltV4Layout::seatDirection(4, 2, 572, 342), {0, -1}, 1e-6, "slot 2 of 4");
    EXPECT_TRUE(FeltV4Layout::rimFractions()[0].empty());
}

TEST(FeltV4Layout, DirectionsOutsideTheCountPointDown)
{
    // Slots run from 0 to count - 1, so a slot equal to the count is already outside.
    EXPECT_EQ(FeltV4Layout::seatDirection(0, 0, 572, 342), QPointF(0, 1));
    EXPECT_EQ(FeltV4Layout::seatDirection(4, 4, 572, 342), QPointF(0, 1));
    EXPECT_EQ(FeltV4Layout::seatDirection(4, -1, 572, 342), QPointF(0, 1));
    // Ten seats and more take their angles directly, whatever the felt.
    EXPECT_EQ(FeltV4Layout::seatDirection(10, 5, 900, 100), QPointF(0, -1));
    // Slot 3 of twelve stands at 90 + 3 * 30 = 180 degrees, due left even on this very flat felt.
    EXPECT_EQ(FeltV4Layout::seatDirection(12, 3, 900, 100), QPointF(-1, 0));
}

// A corner may lie no further from the spine than the radius less the clearance, here 171 - 8 =
// 163. At y 128 the plate's lower corners reach 128 + 34.5 = 162.5 and fit; at 129 they reach
// 163.5 and do not. Past the spine's end the distance is measured from that end: 150 + 10 across
// and 1 down is just over 160.
TEST(FeltV4Layout, ABoxFitsWhileItsCornersStayWithinTheRim)
{
    struct FitCase {
        QPointF center;
        QSizeF size;
        double clearance;
        bool fits;
    };
    // A 572 x 342 felt: spine from -115 to 115 across, radius 171.
    const std::vector<FitCase> cases = {
        {{0, 0}, {71, 69}, 8, true},        {{0, 128}, {71, 69}, 8, true},       {{0, 129}, {71, 69}, 8, false},
        {{115 + 150, 0}, {20, 2}, 8, true}, {{115 + 160, 0}, {20, 2}, 8, false}, {{0, 0}, {10, 10}, 171, false},
        {{0, 0}, {0, 0}, 170.9, true},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(FeltV4Layout::fits(c.center, c.size, 572, 342, c.clearance), c.fits)
            << c.center.x() << ", " << c.center.y();
}

// The bet moves towards the middle along one axis and keeps the other coordinate. Upwards that
// takes half the plate, the gap and half the bet: 100 - 34.5 - 5 - 11 = 49.5. Sideways it takes
// 35.5 + 5 + 22.7 = 63.2. An equal offset goes sideways, so (50, 50) ends past the middle at
// -13.2, and a seat in the very middle keeps its bet there.
TEST(FeltV4Layout, BetsGoBetweenTheirSeatAndTheMiddle)
{
    // The widest row: bet 45.4 x 22, plate 71 x 69, gap 5.
    const FeltV4Metrics& m = layoutRow(572);
    const std::vector<std::pair<QPointF, QPointF>> cases = {
        {{0, 100}, {0, 49.5}},     {{0, -100}, {0, -49.5}}, {{30, 100}, {30, 49.5}}, {{100, 0}, {36.8, 0}},
        {{-100, 10}, {-36.8, 10}}, {{50, 50}, {-13.2, 50}}, {{0, 0}, {0, 0}},
    };
    for (const auto& [offset, bet] : cases)
        expectNearPoint(FeltV4Layout::betOffset(offset, m), bet, 1e-9,
                        std::to_string(offset.x()) + ", " + std::to_string(offset.y()));
}

TEST(FeltV4Layout, PlacingSeatsOnTheFelt)
{
    const FeltV4Metrics& m = layoutRow(572);
    const FeltV4Layout::Placement none = FeltV4Layout::place(0, m, 572, 342);
    EXPECT_TRUE(none.seats.empty());
    EXPECT_TRUE(none.bets.empty());
    // The middle block is centred: (572 - 222) / 2 = 175 and (342 - 84) / 2 = 129.
    EXPECT_EQ(none.middle, QRectF(175, 129, 222, 84));
    EXPECT_EQ(none.size, QSizeF(572, 342));
    EXPECT_EQ(FeltV4Layout::check(0, m, 572, 342), std::nullopt);
    EXPECT_EQ(FeltV4Layout::place(-3, m, 572, 342), none);

    // Slot 0 of two sits at the bottom, pushed down to the rim less the pad; its bet above it.
    const FeltV4Layout::Placement two = FeltV4Layout::place(2, m, 572, 342);
    ASSERT_EQ(two.seats.size(), 2u);
    EXPECT_NEAR(two.seats[0].center().x(), 286, 1e-9);
    // The plate's centre ends 163 - 34.5 = 128.5 below the middle, between the 128 that fits and
    // the 129 that does not in the box test.
    EXPECT_NEAR(two.seats[0].bottom(), 342 - 8, 1e-3);
    EXPECT_NEAR(two.seats[1].top(), 8, 1e-3);
    // The bet is measured from its own plate's edge, so the gap stays exact wherever the plate
    // came to rest.
    EXPECT_NEAR(two.bets[0].bottom(), two.seats[0].top() - 5, 1e-9);
    EXPECT_NEAR(two.bets[1].top(), two.seats[1].bottom() + 5, 1e-9);

    // A plate larger than the felt stays centred, and so does its bet.
    const FeltV4Layout::Placement cramped = FeltV4Layout::place(3, m, 60, 60);
    // The 71 x 69 plate cannot fit on 60 x 60, so the seats keep a zero offset from the middle,
    // and a zero offset leaves the bet in place too.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(cramped.seats[slot].center(), QPointF(30, 30));
        EXPECT_EQ(cramped.bets[slot].center(), QPointF(30, 30));
    }
}

TEST(FeltV4Layout, CheckNamesTheFirstProblem)
{
    const FeltV4Metrics& m = layoutRow(572);
    // A felt without width or height is reported before any seat, even when there are none. At
    // height 60 the 69 high plate cannot stay inside. At 200 it fits with its bottom at 192, but
    // its top at 123 reaches into the middle block, which ends at 142.
    const std::vector<std::tuple<int, double, double, std::optional<std::string>>> cases = {
        {2, 0, 342, "no room"},
        {2, 572, 0, "no room"},
        {0, -1, 342, "no room"},
        {1, 572, 60, "seat 0 crosses the table edge"},
        {1, 572, 200, "seat 0's plate crowds the middle"},
        {2, 572, 342, std::nullopt},
    };
    for (const auto& [seats, width, height, problem] : cases)
        EXPECT_EQ(FeltV4Layout::check(seats, m, width, height), problem) << seats << " on " << width << " x " << height;
}

TEST(FeltV4Layout, TheSearchFindsTheLeastHeightThatFits)
{
    // Where each row's search starts; with no seats the start itself fits.
    const std::vector<std::pair<double, double>> starts = {{572, 266}, {534, 256}, {514, 256}, {508, 256},
                                                           {454, 228}, {414, 220}, {392, 214}};
    for (const auto& [row, start] : starts) {
        const FeltV4Metrics& m = layoutRow(row);
        // The returned height includes the row's room on top of the felt, so it is taken off again
        // before the felt is checked.
        EXPECT_DOUBLE_EQ(FeltV4Layout::height(0, m, row), start + m.room) << row;
        for (int seats = 0; seats <= 9; ++seats) {
            const double found = FeltV4Layout::height(seats, m, row) - m.room;
            const std::string what = std::to_string(seats) + " seats at " + std::to_string(row);
            // The search climbs in steps of 2 from its start, so the result is the least height on
            // that grid.
            EXPECT_EQ(std::fmod(found - start, 2.0), 0.0) << what;
            EXPECT_LT(found, start + 600) << what;
            EXPECT_EQ(FeltV4Layout::check(seats, m, row, found), std::nullopt) << what;
            // Heights below the start are not tried, so only a result above it has a failing step
            // beneath it.
            if (found > start) {
                EXPECT_NE(FeltV4Layout::check(seats, m, row, found - 2), std::nullopt) << what;
            }
        }
    }
}

TEST(FeltV4Layout, AWidthWithoutRoomGivesTheMiddleHeightUnremembered)
{
    const FeltV4Metrics& m = layoutRow(572);
    const std::uint64_t before = FeltV4Layout::heightSearches();
    // None of these widths can hold a felt. The answer is the bare middle height without the room,
    // and no search is counted. A NaN also never equals itself, so as a remembered key it could
    // not be found again.
    for (double width : {0.0, -10.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_DOUBLE_EQ(FeltV4Layout::height(6, m, width), 84) << width;
    EXPECT_DOUBLE_EQ(FeltV4Layout::height(6, layoutRow(392), 0), layoutRow(392).middleHeight());
    EXPECT_EQ(FeltV4Layout::heightSearches(), before);
}

// The counter and the memo outlive each test, so a key already asked for elsewhere would leave the
// counter still and fail the first check.
TEST(FeltV4Layout, TheMemoSearchesOncePerKey)
{
    const FeltV4Metrics& m = layoutRow(572);
    // A width no other test asks for.
    const double width = 601.25;
    const std::uint64_t before = FeltV4Layout::heightSearches();
    const double first = FeltV4Layout::height(6, m, width);
    EXPECT_EQ(FeltV4Layout::heightSearches(), before + 1);
    EXPECT_EQ(FeltV4Layout::height(6, m, width), first);
    EXPECT_EQ(FeltV4Layout::heightSearches(), before + 1);

    // The flag changes no height, yet the altered copy is searched anew, so the memo tells the two
    // sets of metrics apart.
    FeltV4Metrics withoutUnit = m;
    withoutUnit.showsUnit = false;
    EXPECT_EQ(FeltV4Layout::height(6, withoutUnit, width), first);
    EXPECT_EQ(FeltV4Layout::heightSearches(), before + 2);

    // A negative count is no seats at all.
    const double noSeats = FeltV4Layout::height(-3, m, width);
    EXPECT_EQ(FeltV4Layout::heightSearches(), before + 3);
    // The negative count was asked first and remembered as zero seats, so this call finds its
    // answer without a search.
    EXPECT_EQ(FeltV4Layout::height(0, m, width), noSeats);
    EXPECT_EQ(FeltV4Layout::heightSearches(), before + 3);
}

// Whether the second call arrives during the first search or after it, the counter may rise by one
// only.
TEST(FeltV4Layout, TwoThreadsAskingTheSameHeightSearchOnce)
{
    const FeltV4Metrics& m = layoutRow(454);
    const double width = 611.75;
    const std::uint64_t before = FeltV4Layout::heightSearches();
    double first = 0;
    double second = 0;
    std::thread one([&] { first = FeltV4Layout::height(9, m, width); });
    std::thread two([&] { second = FeltV4Layout::height(9, m, width); });
    // Each thread writes a variable of its own, and both are read only after the joins, so the
    // reads do not race.
    one.join();
    two.join();
    EXPECT_EQ(first, second);
    EXPECT_GT(first, 0);
    EXPECT_EQ(FeltV4Layout::heightSearches(), before + 1);
}
