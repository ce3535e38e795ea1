/*
 * Checks the colour steps given to ranked groups, with the last group being the remainder. Up to
 * four buckets copy fixed rows; from five to seven, fills and bars are mixed between those rows;
 * past the seventh, groups share the remainder's step. Expected colours are written out here as
 * light and dark pairs and compared with what each step resolves to. Other checks compare
 * addresses, because the lookup returns entries of shared tables.
 */
#include "Corvane/components/design/StrengthColors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace corvane;

namespace {

// One colour as two 0xRRGGBB values, one for each appearance.
struct Hex {
    std::uint32_t light;
    std::uint32_t dark;
};

struct ColorRow {
    Hex fill;
    Hex label;
    Hex bar;
};

// The order matters: row j is the expected step j in the small palettes, and rows 0, 1 and 3 are
// the end points of the blends in the larger ones.
const std::vector<ColorRow> baseRows{
    {{0x4A6FAE, 0x7B9EDD}, {0xFFFFFF, 0x0E141B}, {0x3F619E, 0x6F93D6}},
    {{0x86A4D6, 0x48658F}, {0x1B2128, 0xE7EAEE}, {0x5B7FBF, 0x5E7FBA}},
    {{0xC1D0EA, 0x34455F}, {0x1B2128, 0xE7EAEE}, {0x7F9CD0, 0x4D6A9C}},
    {{0xDCE4F2, 0x283343}, {0x1B2128, 0xE7EAEE}, {0xA9BDE0, 0x3E557C}},
};
const ColorRow remainderRow{{0xF5F6F8, 0x1B2026}, {0x646D78, 0x8A949F}, {0x8C95A1, 0x7C8794}};

// QColor::rgb() carries alpha in its top byte; the mask drops it so that the result compares with
// a 0xRRGGBB value.
std::uint32_t rgb(const StrengthColors::Color& color, Appearance appearance)
{
    return color.resolve(appearance).rgb() & 0xFFFFFF;
}

void expectRow(const StrengthColors::Step& step, const ColorRow& row)
{
    EXPECT_EQ(rgb(step.fill, Appearance::light), row.fill.light);
    EXPECT_EQ(rgb(step.fill, Appearance::dark), row.fill.dark);
    EXPECT_EQ(rgb(step.label, Appearance::light), row.label.light);
    EXPECT_EQ(rgb(step.label, Appearance::dark), row.label.dark);
    EXPECT_EQ(rgb(step.bar, Appearance::light), row.bar.light);
    EXPECT_EQ(rgb(step.bar, Appearance::dark), row.bar.dark);
}

// The blend of two 0xRRGGBB values at a fraction, per channel, in 0...255.
void expectBlend(const QColor& color, std::uint32_t from, std::uint32_t to, double fraction)
{
    // Shifts out one 8-bit channel and moves it along the line between the two values. From 0x86
    // to 0xDC at 1/3 that is 134 + 86 / 3 = 162.67. The tolerance of 0.01 rejects a blend rounded
    // to whole 8-bit values, which would give 163.
    const auto channel = [fraction](std::uint32_t a, std::uint32_t b, int shift) {
        const double x = double((a >> shift) & 0xFF);
        return x + fraction * (double((b >> shift) & 0xFF) - x);
    };
    EXPECT_NEAR(color.redF() * 255, channel(from, to, 16), 0.01);
    EXPECT_NEAR(color.greenF() * 255, channel(from, to, 8), 0.01);
    EXPECT_NEAR(color.blueF() * 255, channel(from, to, 0), 0.01);
    EXPECT_EQ(color.alphaF(), 1.0f);
}

} // namespace

TEST(StrengthColors, UpToFourBucketsTakeTheBaseRows)
{
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const auto steps = StrengthColors::palette(k);
        ASSERT_EQ(steps.size(), std::size_t(k));
        for (int j = 0; j < k; ++j)
            expectRow(steps[j], baseRows[j]);
    }
    expectRow(StrengthColors::remainderStep(), remainderRow);
}

TEST(StrengthColors, StepLookupCountsTheRemainderAmongTheGroups)
{
    // A lookup and the address it must return. The count of groups includes the remainder, so 3
    // groups means 2 buckets and palette(2).
    struct Case {
        int index;
        int groups;
        const StrengthColors::Step* expected;
    };
    const StrengthColors::Step* remainder = &StrengthColors::remainderStep();
    // Index 4 of 5 is the remainder itself, and an index of -1 or a count of 0 gets the remainder
    // too. With 12 groups there are 11 buckets but palettes stop at 7, so index 6 is the last with
    // a colour of its own.
    const std::vector<Case> cases{
        {0, 1, remainder},
        {0, 0, remainder},
        {1, 3, &StrengthColors::palette(2)[1]},
        {3, 5, &StrengthColors::palette(4)[3]},
        {4, 5, remainder},
        {-1, 5, remainder},
        {6, 12, &StrengthColors::palette(7)[6]},
        {7, 12, remainder},
        {8, 10, remainder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.groups);
        // The lookup hands out the shared tables themselves.
        EXPECT_EQ(&StrengthColors::step(c.index, c.groups), c.expected);
    }
    expectRow(StrengthColors::step(1, 3), baseRows[1]);
}

// The first fill is row 0, and the others run evenly from row 1 to row 3. Step j of k buckets has
// its fill at (j - 1) / (k - 2) and its bar at j / (k - 1) between rows 0 and 3. For step 2 of 5
// that gives 1/3 and 1/2.
TEST(StrengthColors, FromFiveBucketsFillsAndBarsSpreadEvenly)
{
    // Five buckets and the remainder: the last step ends exactly on the lightest row.
    const StrengthColors::Step& first = StrengthColors::step(0, 6);
    const StrengthColors::Step& last = StrengthColors::step(4, 6);
    // Steps that land on a base row hold that row's colour directly instead of a mix.
    EXPECT_FALSE(first.fill.isBlend());
    EXPECT_FALSE(last.fill.isBlend());
    EXPECT_FALSE(last.bar.isBlend());
    expectRow(first, baseRows[0]);
    EXPECT_EQ(rgb(last.fill, Appearance::light), baseRows[3].fill.light);
    EXPECT_EQ(rgb(last.bar, Appearance::dark), baseRows[3].bar.dark);
    // Labels are not blended: from the second step on they take row 1's label.
    EXPECT_EQ(rgb(last.label, Appearance::light), baseRows[1].label.light);

    const StrengthColors::Step& middle = StrengthColors::step(2, 6);
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        const bool dark = appearance == Appearance::dark;
        const auto pick = [dark](const Hex& hex) { return dark ? hex.dark : hex.light; };
        expectBlend(middle.fill.resolve(appearance), pick(baseRows[1].fill), pick(baseRows[3].fill), 1.0 / 3);
        expectBlend(middle.bar.resolve(appearance), pick(baseRows[0].bar), pick(baseRows[3].bar), 0.5);
        EXPECT_EQ(rgb(middle.label, appearance), pick(baseRows[1].label));
    }

    // Seven buckets: step 1 is the second row, the bars move a sixth at a time.
    expectBlend(StrengthColors::palette(7)[1].fill.resolve(Appearance::light), 0x86A4D6, 0xDCE4F2, 0);
    expectBlend(StrengthColors::palette(7)[1].bar.resolve(Appearance::dark), 0x6F93D6, 0x3E557C, 1.0 / 6);
}

TEST(StrengthColors, ThereAreSevenPalettes)
{
    for (int k = 1; k <= StrengthColors::paletteCount; ++k)
        EXPECT_EQ(StrengthColors::palette(k).size(), std::size_t(k));
    // Counts outside the range give an empty palette rather than the nearest one.
    EXPECT_TRUE(StrengthColors::palette(0).empty());
    EXPECT_TRUE(StrengthColors::palette(8).empty());
}

// The midpoints are whole numbers, so the results are exact. For the bar's red, 0x3F and 0xA9 are
// 63 and 169, whose middle is 116, or 0x74.
TEST(StrengthColors, InterpolatedStepsShowTheMixedValuesOfEachAppearance)
{
    // Five groups: the third bar sits halfway between the first and the last bar.
    EXPECT_EQ(rgb(StrengthColors::step(2, 6).bar, Appearance::light), 0x748FBFu);
    // Six groups: the fourth fill sits halfway between the second and the last fill.
    const StrengthColors::Step& fourthOfSix = StrengthColors::step(3, 7);
    EXPECT_EQ(rgb(fourthOfSix.fill, Appearance::light), 0xB1C4E4u);
    EXPECT_EQ(rgb(fourthOfSix.fill, Appearance::dark), 0x384C69u);
}

TEST(StrengthColors, NamedGroupsPastTheSeventhShareTheRemainderStep)
{
    // Nine named groups and the remainder.
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(&StrengthColors::step(index, 10), &StrengthColors::palette(7)[index]) << index;
    // Indexes 7 and 8 are named groups without a colour of their own; 9 is the remainder.
    for (int index : {7, 8, 9})
        EXPECT_EQ(&StrengthColors::step(index, 10), &StrengthColors::remainderStep()) << index;
}

TEST(StrengthColors, EveryStepChangesWithTheAppearance)
{
    // Resolves the colour both ways, so a pair with equal light and dark values would fail.
    const auto differs = [](const StrengthColors::Color& color) {
        return rgb(color, Appearance::light) != rgb(color, Appearance::dark);
    };
    for (int k = 1; k <= StrengthColors::paletteCount; ++k)
        for (const StrengthColors::Step& step : StrengthColors::palette(k)) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(differs(step.fill));
            EXPECT_TRUE(differs(step.label));
            EXPECT_TRUE(differs(step.bar));
        }
    const StrengthColors::Step& remainder = StrengthColors::remainderStep();
    EXPECT_TRUE(differs(remainder.fill) && differs(remainder.label) && differs(remainder.bar));
}
