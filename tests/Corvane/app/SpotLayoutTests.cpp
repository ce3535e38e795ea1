/*
 * Checks the arithmetic that splits a workspace into a 13-cell-wide grid side and a column area
 * beside it. Worked rows pin exact numbers, and the later tests check scaling, unusable input and
 * agreement with the window shape rules. In the rows, cellW is 1.3 times cellH, and sideW is 13
 * cellW plus 103.
 */
#include "Corvane/app/SpotLayout.h"
#include "Corvane/app/window/WindowShapeRules.h"
#include "tests/Corvane/support/Doubles.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

namespace {

constexpr double tolerance = 1e-9;
using corvane::test::infinity;
using corvane::test::notANumber;

} // namespace

TEST(SpotLayout, WorkedLayouts)
{
    struct Case {
        const char* name;
        double width, height, zoom, strip;
        bool unbounded;
        double cellH, cellW, sideW, columnW, spaceBelow;
        int columns;
    };
    // At 1400 x 900 the height alone gives cellH (900 - 210) / 13 = 53.08, cellW 69 and side 1000.
    // Keeping 446 for the column cuts the side to 954, and the height the grid gives up, 35.38,
    // becomes spaceBelow. At 2600 wide, 1470 is left, room for three columns of 446, yet the
    // bounded layout stops at two.
    const Case cases[] = {
        // The first side width (1000) leaves 400 < 446 points, so the grid shrinks.
        {"1400 x 900", 1400, 900, 1, 0, false, 50.35502958579882, 65.46153846153847, 954, 446, 35.38461538461536, 1},
        {"2600 x 1000", 2600, 1000, 1, 0, false, 60.76923076923077, 79, 1130, 1470, 0, 2},
        {"2600 x 1000 unbounded", 2600, 1000, 1, 0, true, 60.76923076923077, 79, 1130, 1470, 0, 3},
        {"1400 x 900 with a strip", 1400, 900, 1, 40, false, 49.23076923076923, 64, 935, 465, 0, 1},
        {"zoom not a number", 1400, 900, notANumber, 0, false, 50.35502958579882, 65.46153846153847, 954, 446,
         35.38461538461536, 1},
        {"zoom below 1", 1400, 900, 0.5, 0, false, 50.35502958579882, 65.46153846153847, 954, 446, 35.38461538461536,
         1},
        {"width infinite", infinity, 900, 1, 0, false, 23.668639053254438, 30.76923076923077, 503, 446,
         382.3076923076923, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpotLayout::Resolved r = SpotLayout::resolve(c.width, c.height, c.zoom, c.strip, c.unbounded);
        EXPECT_EQ(r.zoom, 1);
        EXPECT_NEAR(r.cellH, c.cellH, tolerance);
        EXPECT_NEAR(r.cellW, c.cellW, tolerance);
        EXPECT_NEAR(r.sideW, c.sideW, tolerance);
        EXPECT_NEAR(r.columnW, c.columnW, tolerance);
        EXPECT_NEAR(r.spaceBelow, c.spaceBelow, tolerance);
        EXPECT_EQ(r.blockColumns, c.columns);
        EXPECT_NEAR(r.sideH, c.height, tolerance);
        EXPECT_NEAR(r.actionStripH, c.strip, tolerance);
    }
}

TEST(SpotLayout, ZoomScalesEveryLength)
{
    const SpotLayout::Resolved one = SpotLayout::resolve(1400, 900, 1, 40, false);
    // The strip is passed as 40 both times because it is in unzoomed points, while width and
    // height are already zoomed. The result must therefore be 80.
    const SpotLayout::Resolved two = SpotLayout::resolve(2800, 1800, 2, 40, false);
    EXPECT_EQ(two.zoom, 2);
    EXPECT_NEAR(two.cellW, 2 * one.cellW, tolerance);
    EXPECT_NEAR(two.cellH, 2 * one.cellH, tolerance);
    EXPECT_NEAR(two.sideW, 2 * one.sideW, tolerance);
    EXPECT_NEAR(two.sideH, 1800, tolerance);
    EXPECT_NEAR(two.columnW, 2 * one.columnW, tolerance);
    EXPECT_NEAR(two.actionStripH, 80, tolerance);
    EXPECT_EQ(two.blockColumns, one.blockColumns);
}

TEST(SpotLayout, DegenerateSpaceStillGivesOneColumn)
{
    // With no column limit, 1e300 points would hold far more columns than an int can count, so the
    // result must still come out as at least 1.
    for (const auto& [width, height] :
         {std::pair{-50.0, -50.0}, std::pair{0.0, notANumber}, std::pair{300.0, 100.0}, std::pair{1e300, 900.0}}) {
        SCOPED_TRACE(width);
        const SpotLayout::Resolved r = SpotLayout::resolve(width, height, 1, notANumber, true);
        EXPECT_GE(r.blockColumns, 1);
        EXPECT_GE(r.cellH, 0);
        EXPECT_GE(r.spaceBelow, 0);
        EXPECT_EQ(r.actionStripH, 0);
    }
}

// The shape rules are derived from this layout: an allowed window always leaves one full
// block column beside the grid without shrinking it.
TEST(SpotLayout, AllowedWindowKeepsTheGridAndOneColumn)
{
    const WindowShapeRules rules(false);
    // The smallest height leaves 517.69 after the deductions, so cellH is (517.69 - 210) / 13 =
    // 23.67. From 1050 up zoom grows with the height: at 2100 it is 2 and the column must be 892.
    for (double h : {653.6923076923076, 800.0, 1050.0, 1400.0, 2100.0}) {
        SCOPED_TRACE(h);
        const double w = WindowShapeRules::minimumWidth(h);
        const double zoom = h / 1050 > 1 ? h / 1050 : 1;
        // The workspace is the window less 48 points and 86·z + 2 above it.
        const SpotLayout::Resolved r = SpotLayout::resolve(w, h - 48 - (86 * zoom + 2), zoom, 0, false);
        EXPECT_NEAR(r.columnW, 446 * zoom, 1e-6);
        EXPECT_NEAR(r.spaceBelow, 0, 1e-6);
    }
}
