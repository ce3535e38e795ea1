/*
 * Pins down the rules for the window's width and height as plain arithmetic on sizes. In the
 * shaped mode a size must lie in a band: at least 949 wide, at least minHeight high, no wider than
 * twice its height and no narrower than a line of two straight pieces that meet at height 1050.
 * The other mode keeps just the two minimums. On these limits rest the nearest and fitted sizes,
 * resizing, conforming at launch and snapping to whole pixels, and a seeded random run chains the
 * last two.
 */
#include "Corvane/app/window/WindowShapeRules.h"
#include "tests/Corvane/support/Doubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace corvane;

namespace {

using corvane::test::infinity;
using corvane::test::notANumber;
constexpr double minH = WindowShapeRules::minHeight;
constexpr double within = 1e-9;

// The flag lifts the band: false holds sizes to the width-to-height limits, true leaves just the
// two minimums.
const WindowShapeRules shaped(false);
const WindowShapeRules anyShape(true);

void expectSize(QSizeF actual, double width, double height)
{
    EXPECT_NEAR(actual.width(), width, within);
    EXPECT_NEAR(actual.height(), height, within);
}

std::string text(QSizeF size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

} // namespace

TEST(WindowShapeRules, MinimumWidthForHeight)
{
    struct Case {
        double height;
        double width;
        double precision;
    };
    // Zero, negative and NaN heights give 446, and 200 and 346 both give 549. From 346 on, 1.3·h +
    // 99.2 applies: 346 gives 449.8 + 99.2 = 549 and 800 gives 1139.2. Above 1050 the steeper
    // piece takes over, so 2100 gives 3058.4 − 65 = 2993.4.
    const Case cases[] = {
        {0, 446, within},  {-10, 446, within},    {notANumber, 446, within}, {200, 549, within},     {346, 549, within},
        {minH, 949, 1e-6}, {800, 1139.2, within}, {1050, 1464.2, within},    {2100, 2993.4, within},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_NEAR(WindowShapeRules::minimumWidth(c.height), c.width, c.precision);
    }
    EXPECT_EQ(WindowShapeRules::minimumWidth(infinity), infinity);

    // The two straight pieces meet at the knee.
    for (double h : {346.0, 500.0, 777.7, 1049.0})
        EXPECT_NEAR(WindowShapeRules::minimumWidth(h), 1.3 * h + 99.2, 1e-9) << h;
    for (double h : {1051.0, 1600.0, 4000.0})
        EXPECT_NEAR(WindowShapeRules::minimumWidth(h), 1.4563809523809523 * h - 65, 1e-9) << h;
}

TEST(WindowShapeRules, MaximumHeightForWidth)
{
    // From 949 up, maximumHeight is the inverse of minimumWidth: (1000 − 99.2) / 1.3 = 692.92 on
    // the first piece and (2000 + 65) / 1.45638 = 1417.90 on the second. Going back through
    // minimumWidth catches the two drifting apart.
    const std::pair<double, double> cases[] = {
        {949, 653.6923076923076}, {1000, 692.9230769230769}, {1464.2, 1050}, {2000, 1417.898247449647}, {2993.4, 2100},
    };
    for (const auto& [width, height] : cases) {
        SCOPED_TRACE(width);
        EXPECT_NEAR(WindowShapeRules::maximumHeight(width), height, within);
        EXPECT_NEAR(WindowShapeRules::minimumWidth(height), width, 1e-6);
    }
}

TEST(WindowShapeRules, AllowedSizes)
{
    struct Case {
        QSizeF size;
        bool shaped;
        bool anyShape;
    };
    // A size may miss a limit by 1e-7 and still be allowed, but not by 1e-5, so rounding in a
    // computed edge does not reject it. Sizes with an infinite or NaN side are refused in both
    // modes.
    const Case cases[] = {
        {{949, minH}, true, true},          {{949, 700}, false, true},   // needs a width of 1009.2
        {{1009.2, 700}, true, true},        {{1400, 650}, false, false}, // below the minimum height
        {{2000, 999}, false, true},                                      // wider than twice the height
        {{2000, 1000}, true, true},         {{949 - 1e-7, minH - 1e-7}, true, true},
        {{949 - 1e-5, minH}, false, false}, {{infinity, 2000}, false, false},
        {{1200, notANumber}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.size));
        EXPECT_EQ(shaped.allows(c.size), c.shaped);
        EXPECT_EQ(anyShape.allows(c.size), c.anyShape);
    }
}

TEST(WindowShapeRules, HalfPlanesInOrder)
{
    // Each {a, b, c} reads a·w + b·h ≥ c: {-1, 2, 0} is w ≤ 2·h, and an upper bound appears
    // negated, as in {-1, 0, -2000} for w ≤ 2000. Order counts, because the mode without a shape
    // is the first two entries.
    const std::vector<HalfPlane> expected{
        {1, 0, 949},
        {0, 1, 653.6923076923076},
        {-1, 2, 0},
        {1, -1.2999999999999998, 99.20000000000016},
        {1, -1.4563809523809523, -65},
    };
    EXPECT_EQ(shaped.constraints(), expected);
    EXPECT_EQ(anyShape.constraints(), std::vector<HalfPlane>(expected.begin(), expected.begin() + 2));

    // Infinite sides of a range yield no half-plane, so a default range adds none.
    EXPECT_TRUE(WindowShapeRules::boxConstraints(SizeRange{}).empty());
    const std::vector<HalfPlane> box{{1, 0, 1000}, {-1, 0, -2000}, {0, 1, 700}, {0, -1, -900}};
    EXPECT_EQ(WindowShapeRules::boxConstraints(SizeRange{1000, 2000, 700, 900}), box);
    const std::vector<HalfPlane> halfOpen{{-1, 0, -2000}, {0, 1, 700}};
    EXPECT_EQ(WindowShapeRules::boxConstraints(SizeRange{-infinity, 2000, 700, infinity}), halfOpen);
}

// (1000, 1000) is 399.2 short of the line. Dividing by 1 + 1.3² = 2.69 gives 148.40, which is
// added to the width and, times 1.3, taken off the height: 1148.40 × 807.08. A size with an
// infinite or NaN side falls back to the minimum corner, and an allowed size comes back unchanged.
TEST(WindowShapeRules, NearestAllowed)
{
    // The projection onto w = 1.3·h + 99.2, not the fit that keeps the width.
    expectSize(shaped.nearestAllowed({1000, 1000}), 1148.4014869888476, 807.0780669144982);
    expectSize(shaped.nearestAllowed({infinity, 800}), 949, minH);
    expectSize(shaped.nearestAllowed({1200, notANumber}), 949, minH);
    expectSize(shaped.nearestAllowed({1500, 900}), 1500, 900);
    // Too wide: onto w = 2·h.
    expectSize(shaped.nearestAllowed({2500, 1000}), 2400, 1200);
    // Below both minimums the corner is nearest.
    expectSize(shaped.nearestAllowed({500, 300}), 949, minH);
    expectSize(anyShape.nearestAllowed({500, 800}), 949, 800);
    expectSize(anyShape.nearestAllowed({3000, 300}), 3000, minH);
}

TEST(WindowShapeRules, NearestAllowedWithinRange)
{
    // Only the height may move: the tallest height allowed at width 1000.
    const std::optional<QSizeF> keptWidth = shaped.nearestAllowed({1000, 1000}, SizeRange{1000, 1000});
    ASSERT_TRUE(keptWidth);
    expectSize(*keptWidth, 1000, 692.9230769230769);

    // Growing only: the nearest allowed size no smaller than 1600 × 900.
    const std::optional<QSizeF> grown = shaped.nearestAllowed({2000, 900}, SizeRange{1600, infinity, 900, infinity});
    ASSERT_TRUE(grown);
    EXPECT_TRUE(shaped.allows(*grown));
    EXPECT_GE(grown->width(), 1600);
    EXPECT_GE(grown->height(), 900);
    EXPECT_NEAR(grown->width(), 2 * grown->height(), 1e-6);

    // No allowed size is narrower than 949.
    EXPECT_FALSE(shaped.nearestAllowed({900, 700}, SizeRange{-infinity, 900}));
    // Unlike the overload without a range, which answers with the minimum corner, this one gives
    // no size for a proposal that is not finite.
    EXPECT_FALSE(shaped.nearestAllowed({infinity, 700}, SizeRange{}));
}

// fitToWidth keeps an allowed width and moves the height, up to 1500 for 3000 × 700 or down to
// 692.92 for 1000 × 1000. fitWithin may shrink either side but grow neither, so 2560 × 1000 loses
// width instead.
TEST(WindowShapeRules, FitToWidthAndFitWithin)
{
    expectSize(shaped.fitToWidth({3000, 700}), 3000, 1500);
    expectSize(shaped.fitToWidth({1000, 1000}), 1000, 692.9230769230769);
    expectSize(shaped.fitToWidth({infinity, notANumber}), 949, minH);
    expectSize(shaped.fitToWidth({500, 500}), 949, minH);
    expectSize(anyShape.fitToWidth({3000, 700}), 3000, 700);

    expectSize(shaped.fitWithin({2560, 1000}), 2000, 1000);
    expectSize(shaped.fitWithin({1400, 1600}), 1400, 1000.6153846153846);
    expectSize(anyShape.fitWithin({2560, 1000}), 2560, 1000);
    for (const QSizeF s : {QSizeF(2560, 1000), QSizeF(1400, 1600), QSizeF(1000, 5000), QSizeF(5000, 700)}) {
        SCOPED_TRACE(text(s));
        const QSizeF fitted = shaped.fitWithin(s);
        EXPECT_TRUE(shaped.allows(fitted));
        EXPECT_LE(fitted.width(), s.width());
        EXPECT_LE(fitted.height(), s.height());
    }
}

TEST(WindowShapeRules, ResolveProposedSize)
{
    // A width-only drag past twice the height stops at 2·h.
    expectSize(shaped.resolve({2000, 900}, {1600, 900}), 1800, 900);
    // ... and one below the narrowest width stops there.
    expectSize(shaped.resolve({1000, 900}, {1600, 900}), 1269.2, 900);
    expectSize(anyShape.resolve({500, 900}, {1600, 900}), 949, 900);
    // A proposal that is not finite is dropped, and the current size is fitted at its own width.
    expectSize(shaped.resolve({infinity, 900}, {1000, 1000}), 1000, 692.9230769230769);
    expectSize(shaped.resolve({1500, 900}, {1200, 800}), 1500, 900);
    // Width and height moved: the nearest allowed size.
    expectSize(shaped.resolve({1000, 1000}, {1200, 800}), 1148.4014869888476, 807.0780669144982);
    // Only the height moved: the width is kept.
    expectSize(shaped.resolve({1000, 1000}, {1000, 690}), 1000, 692.9230769230769);
}

TEST(WindowShapeRules, ConformAtLaunch)
{
    // 3000 × 700 would become 3000 × 1500, too large for the screen, so it ends at 1440 × 900,
    // where the height allows widths from 1269.2 to 1800. An allowed size such as 1500 × 900 is
    // left alone even though it is wider than the screen.
    expectSize(shaped.conform({3000, 700}, QSizeF(1440, 900)), 1440, 900);
    expectSize(shaped.conform({3000, 700}, std::nullopt), 3000, 1500);
    expectSize(shaped.conform({1500, 900}, QSizeF(1440, 900)), 1500, 900);
    // Half a point of slack before the screen counts as too small.
    expectSize(shaped.conform({1000, 1000}, QSizeF(999.6, 692.5)), 1000, 692.9230769230769);
    for (const QSizeF s : {QSizeF(949, minH), QSizeF(3000, 700), QSizeF(949, 2000)})
        EXPECT_EQ(anyShape.conform(s, QSizeF(1440, 900)), s) << text(s);
}

TEST(WindowShapeRules, SnapsToWholePixelsInsideTheBand)
{
    struct Case {
        QSizeF size;
        bool anyShape;
        QSizeF snapped;
    };
    // The height is rounded down and the width up, as 1200.2 × 800.9 becomes 1201 × 800, unless a
    // limit forces the other way: the lowest height 653.69 has to go up to 654, and a width of
    // 1801 is past 2 · 900.
    const Case cases[] = {
        // 949 wide leaves no whole height: 654 needs 949.4.
        {{949, minH}, false, {950, 654}},
        {{949, minH}, true, {949, 654}},
        {{1200.2, 800.9}, false, {1201, 800}},
        {{1500, 900}, false, {1500, 900}},
        // On the upper edge the width gives way instead.
        {{1801.4, 900.7}, false, {1800, 900}},
        {{1009.2, 700}, false, {1010, 700}},
        {{1000, 700.0000001}, false, {1010, 700}},
        {{infinity, notANumber}, false, {950, 654}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.size));
        const WindowShapeRules rules(c.anyShape);
        const QSizeF s = rules.snapped(c.size);
        EXPECT_EQ(s.width(), c.snapped.width());
        EXPECT_EQ(s.height(), c.snapped.height());
        EXPECT_TRUE(rules.allows(s));
    }

    // Unsnapped, 949 × 654 conforms to a height the window cannot take and comes back as
    // 949 × 654; snapped, it settles at once.
    const QSizeF conformed = shaped.conform({949, 654}, std::nullopt);
    expectSize(conformed, 949, minH);
    const QSizeF settled = shaped.snapped(conformed);
    EXPECT_EQ(settled, QSizeF(950, 654));
    EXPECT_EQ(shaped.conform(settled, std::nullopt), settled);
}

// Every whole-pixel size, on any screen, reaches a size that conforming leaves alone after
// at most two rounds of conform-and-snap.
TEST(WindowShapeRules, EveryWholeSizeConformsInTwoSteps)
{
    std::mt19937 random(2025);
    std::uniform_int_distribution<int> side(1, 6000);
    std::uniform_int_distribution<int> screenWidth(640, 5120);
    std::uniform_int_distribution<int> screenHeight(480, 2880);
    for (int i = 0; i < 20000; ++i) {
        // One sample in five drops the band and one in seven has no screen; 5 and 7 share no
        // factor, so all four combinations occur.
        const bool any = i % 5 == 0;
        const WindowShapeRules rules(any);
        const QSizeF start(side(random), side(random));
        std::optional<QSizeF> screen;
        if (i % 7 != 0)
            screen = QSizeF(screenWidth(random), screenHeight(random));
        const auto step = [&](QSizeF s) { return rules.snapped(rules.conform(s, screen)); };

        const QSizeF first = step(start);
        const QSizeF second = step(first);
        SCOPED_TRACE(text(start) + (screen ? " on " + text(*screen) : std::string(" without a screen")) +
                     (any ? ", any shape" : ""));
        ASSERT_EQ(second, first);
        ASSERT_EQ(step(second), second);
        ASSERT_TRUE(rules.allows(first));
        ASSERT_EQ(first.width(), std::floor(first.width()));
        ASSERT_EQ(first.height(), std::floor(first.height()));
        // An allowed whole size must survive the step untouched. Otherwise a shaped result has to
        // fit the screen, but only if the screen can hold 950 × 654, the smallest whole size in
        // the band.
        if (rules.allows(start))
            ASSERT_EQ(first, start);
        else if (screen && !any && screen->width() >= 950 && screen->height() >= 654) {
            ASSERT_LE(first.width(), screen->width());
            ASSERT_LE(first.height(), screen->height());
        }
    }
}
