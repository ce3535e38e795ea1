/*
 * Pins the palette to a table of expected values and checks the functions that pick and blend its
 * colours. Palette::all() is compared with the table entry by entry, so a colour added, removed or
 * moved there needs the same change here. The remaining cases resolve colours for an appearance,
 * map group indexes onto the eight group colours, follow those indexes through restored groups
 * into a MatrixModel, and mix colours.
 */
#include "Corvane/components/design/Palette.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeGroup.h"
#include "CorvanePersistence/library/RangeGroupModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

using namespace corvane;

namespace {

// Rows are matched to Palette::all() by position, not looked up by name. A ColorValue written
// without a second number keeps its default alpha, which is opaque.
struct Expected {
    std::string_view name;
    ColorValue light;
    ColorValue dark;
};

// Every named colour's light and dark value, family by family.
const Expected expectedColors[] = {
    {"canvas", {0xECEEF1}, {0x13171B}},
    {"windowBackground", {0xF7F8FA}, {0x1B2127}},
    {"workspaceBackground", {0xE9EBEF}, {0x161A1F}},
    {"surface", {0xFFFFFF}, {0x232A31}},
    {"surfaceSunken", {0xF4F5F7}, {0x1C2228}},
    {"surfaceHover", {0xEEF1F4}, {0x29313A}},
    {"chipBackground", {0xE6E9ED}, {0x222A31}},
    {"scrim", {0x171C22, 0.28}, {0x000000, 0.45}},
    {"border", {0xD7DCE2}, {0x2F3841}},
    {"divider", {0xE3E6EA}, {0x2A323A}},
    {"borderDashed", {0xC3C9D1}, {0x4A535D}},
    {"track", {0xE7EAEE}, {0x2C343D}},
    {"textPrimary", {0x1B2128}, {0xE7EAEE}},
    {"textSecondary", {0x5C6570}, {0xA0A9B4}},
    {"textTertiary", {0x78808B}, {0x737D89}},
    {"textHint", {0x78808B}, {0x737D89}},
    {"onAccent", {0xF4F7F6}, {0x0F1715}},
    {"accent", {0x497169}, {0x6A9E93}},
    {"accentSoft", {0xE1EBE8}, {0x22332F}},
    {"accentStrong", {0x3D6159}, {0x8DBDB2}},
    {"tagText", {0x497169}, {0x5D8C82}},
    {"tagBackground", {0x497169, 0.1}, {0x5D8C82, 0.14}},
    {"villain1", {0x3E7BD6}, {0x5B95E6}},
    {"villain2", {0x8A63D2}, {0xA585E8}},
    {"villain3", {0x2E9A6A}, {0x4DB886}},
    {"warning", {0xB07E1C}, {0xE8B654}},
    {"danger", {0xC42A21}, {0xF47067}},
    {"dangerSoft", {0xFBE9E7}, {0x3A2224}},
    {"positive", {0x1E9E51}, {0x37C06B}},
    {"tie", {0x8A929C}, {0x7A848F}},
    {"negative", {0xD8362B}, {0xE5544B}},
    {"cardFace", {0xFFFFFF}, {0x2A323A}},
    {"pureWhite", {0xFFFFFF}, {0xFFFFFF}},
    {"suitBlack", {0x1B2128}, {0xE7EAEE}},
    {"suitRed", {0xC42A21}, {0xF47067}},
    {"suitBlue", {0x1A6FD8}, {0x4E9BFF}},
    {"suitGreen", {0x1E8A3E}, {0x35C065}},
    {"cellBackground", {0xF5F6F8}, {0x1B2026}},
    {"cellPair", {0x79B3A9}, {0x2F6E62}},
    {"cellSuited", {0x759DC9}, {0x2E5A86}},
    {"cellOffsuit", {0xBD9876}, {0x7A5238}},
    {"cellPairSoft", {0xA7D2C9}, {0x2C4B45}},
    {"cellSuitedSoft", {0xADC6E6}, {0x2A3D54}},
    {"cellOffsuitSoft", {0xDDC4AC}, {0x4C3D33}},
    {"cellNeutral", {0xAEB7C1}, {0x6E7C89}},
    {"cellText", {0x1B2128}, {0xE7EAEE}},
    {"cellTextMuted", {0x646D78}, {0x8A949F}},
    {"cellTextOnStrong", {0xFFFFFF}, {0x0E141B}},
    {"cellTextOnNone", {0x3F4750}, {0xB3BCC6}},
    {"cellGhostFill", {0xE7EAED}, {0x171D24}},
    {"cellGhostText", {0xBEC5CD}, {0x3E4854}},
    {"cellOutsideFill", {0xE8EAEE}, {0x12161C}},
    {"cellOutsideText", {0xCDD3DA}, {0x2E353E}},
    {"cellFractionBar", {0xA86E12}, {0xE0A94E}},
    {"cellFractionBarEdge", {0xFFFFFF}, {0x13171B}},
    {"strengthFill1", {0x4A6FAE}, {0x7B9EDD}},
    {"strengthFill2", {0x86A4D6}, {0x48658F}},
    {"strengthFill3", {0xC1D0EA}, {0x34455F}},
    {"strengthFill4", {0xDCE4F2}, {0x283343}},
    {"drawFill", {0x9CCDB1}, {0x2F5B45}},
    {"noneFill", {0xD6DBE1}, {0x20262C}},
    {"strengthBar1", {0x3F619E}, {0x6F93D6}},
    {"strengthBar2", {0x5B7FBF}, {0x5E7FBA}},
    {"strengthBar3", {0x7F9CD0}, {0x4D6A9C}},
    {"strengthBar4", {0xA9BDE0}, {0x3E557C}},
    {"drawBar", {0x3F8F63}, {0x4FA877}},
    {"drawBarSoft", {0x86BB9C}, {0x3B7A59}},
    {"noneBar", {0x8C95A1}, {0x7C8794}},
    {"noneBarSoft", {0xB7BDC6}, {0x59636E}},
    {"group1", {0xC2455A}, {0xD9647A}},
    {"group2", {0x1F8FA9}, {0x3FB3CC}},
    {"group3", {0x7B5CC9}, {0x9F85E8}},
    {"group4", {0xC96A2B}, {0xE08A4C}},
    {"group5", {0xB44BA3}, {0xD16BC2}},
    {"group6", {0x3E9455}, {0x5CB575}},
    {"group7", {0x4A66C9}, {0x7189E0}},
    {"group8", {0xA28128}, {0xC9A84E}},
    {"feltFill", {0x000000, 0.022}, {0xFFFFFF, 0.022}},
    {"feltSeatFill", {0x000000, 0.05}, {0xFFFFFF, 0.05}},
    {"cardBack", {0x46525F}, {0x46525F}},
    {"cardBackEdge", {0xD7DEE6, 0.75}, {0xD7DEE6, 0.75}},
    {"setupFeltLight", {0x527D67}, {0x527D67}},
    {"setupFeltMid", {0x436755}, {0x436755}},
    {"setupFeltRim", {0x35503F}, {0x35503F}},
    {"setupFeltText", {0xDFE9E3}, {0xDFE9E3}},
};

} // namespace

TEST(Palette, EveryColourHasItsLightAndDarkValue)
{
    const auto& all = Palette::all();
    // Fatal on purpose: the loop uses one index for both tables, and a shorter expected table
    // would be read past its end.
    ASSERT_EQ(std::size(expectedColors), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Expected& expected = expectedColors[i];
        SCOPED_TRACE(std::string(expected.name));
        EXPECT_EQ(all[i].name, expected.name);
        EXPECT_EQ(all[i].color->light, expected.light);
        EXPECT_EQ(all[i].color->dark, expected.dark);
    }
}

TEST(Palette, NamesAreDistinct)
{
    std::set<std::string_view> names;
    // insert() reports false in second when the name is already in the set, so the message names
    // the repeated entry.
    for (const Palette::Entry& entry : Palette::all())
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
}

TEST(Palette, ResolvesTheValueOfTheAppearance)
{
    EXPECT_EQ(Palette::accent.resolve(Appearance::light), QColor(0x49, 0x71, 0x69));
    EXPECT_EQ(Palette::accent.resolve(Appearance::dark), QColor(0x6A, 0x9E, 0x93));

    // The scrim's alpha differs between the appearances.
    const QColor lightScrim = Palette::scrim.resolve(Appearance::light);
    // QColor::rgb() leaves the alpha out, so this compares the channels alone and the alpha gets
    // its own check.
    EXPECT_EQ(lightScrim.rgb(), QColor(0x17, 0x1C, 0x22).rgb());
    // QColor keeps 16 bits per channel, so 0.28 is stored as the nearest step of 1/65535 and needs
    // a small tolerance.
    EXPECT_NEAR(lightScrim.alphaF(), 0.28, 1e-4);
    const QColor darkScrim = Palette::scrim.resolve(Appearance::dark);
    EXPECT_EQ(darkScrim.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(darkScrim.alphaF(), 0.45, 1e-4);

    // Composed of the surface in light and the canvas in dark.
    EXPECT_EQ(Palette::cellFractionBarEdge.light, Palette::surface.light);
    EXPECT_EQ(Palette::cellFractionBarEdge.dark, Palette::canvas.dark);
}

TEST(Palette, GroupIndexWrapsModuloEight)
{
    struct Case {
        int index;
        const NamedColor* expected;
    };
    // Negative indexes wrap upwards: -1 gives slot 7 and so group8, where the plain C++ remainder
    // would be -1. INT_MIN is a multiple of 8 and lands on group1, and it cannot be negated
    // without overflow. INT_MAX is one less than a multiple of 8 and lands on group8.
    const Case cases[] = {
        {0, &Palette::group1},       {7, &Palette::group8},       {8, &Palette::group1},  {9, &Palette::group2},
        {-7, &Palette::group2},      {-1, &Palette::group8},      {-8, &Palette::group1}, {16, &Palette::group1},
        {INT_MIN, &Palette::group1}, {INT_MAX, &Palette::group8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Comparing addresses shows that the palette's own entry comes back, not a copy or another
        // colour with equal values.
        EXPECT_EQ(&Palette::group(c.index), c.expected);
    }
}

TEST(Palette, RestoredGroupsKeepTheirColourIndexAndDrawThroughThePalette)
{
    std::vector<RangeGroup> restored;
    for (const std::int64_t stored : {9, 2})
        restored.push_back(RangeGroup::fromRecord(
            RangeGroupModel(Uuid::random(), "G", 0, 1.0, "contains", {}, {}, {0}, stored, false, false, false, 1)));
    ASSERT_EQ(restored.size(), 2u);
    // The index is kept as stored, not reduced to 1. The wrap happens only when the colour is
    // looked up: 9 modulo 8 is 1, which is group2.
    EXPECT_EQ(restored[0].colorIndex, 9);
    EXPECT_EQ(restored[1].colorIndex, 2);
    EXPECT_EQ(&Palette::group(restored[0].colorIndex), &Palette::group2);
    EXPECT_EQ(&Palette::group(restored[1].colorIndex), &Palette::group3);

    MatrixModel seat;
    seat.installGroups(restored);
    // The next index is one past the largest restored, 9 + 1 = 10, although the group with index 2
    // came last. Had 9 been wrapped to 1 on restoring, the new group would not get 10.
    EXPECT_EQ(seat.createGroup({1}).colorIndex, 10);
    EXPECT_EQ(seat.nextColorIndex(), 11);
}

TEST(Palette, MixesChannelsAtFullAlpha)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor half = mixColors(black, white, 0.5);
    // The tolerance is finer than an 8-bit channel allows: 127 or 128 out of 255 would miss one
    // half by about 0.002, so the mix must not round to whole 8-bit values.
    EXPECT_NEAR(half.redF(), 127.5 / 255, 1e-4);
    EXPECT_NEAR(half.greenF(), 127.5 / 255, 1e-4);
    EXPECT_NEAR(half.blueF(), 127.5 / 255, 1e-4);

    QColor translucent(10, 20, 30);
    translucent.setAlphaF(0.2f);
    // The first colour's alpha of 0.2 is dropped even at fraction 0, where its channels pass
    // through unchanged.
    EXPECT_EQ(mixColors(translucent, white, 0), QColor(10, 20, 30));
    EXPECT_EQ(mixColors(translucent, white, 1), white);

    // The fraction is not clamped.
    const QColor beyond = mixColors(QColor(0, 0, 0), QColor(51, 51, 51), 2);
    // Going twice the way from 0 to 51 gives 102, past the second colour but still within a
    // channel's range.
    EXPECT_NEAR(beyond.redF(), 102 / 255.0, 1e-4);
    EXPECT_NEAR(beyond.alphaF(), 1, 1e-6);
}

TEST(Palette, MixingAnInvalidColourGivesTheFirst)
{
    const QColor first(12, 34, 56);
    // The two sides differ: an invalid second colour leaves the first as it is, while an invalid
    // first colour is itself the result, so the caller gets an invalid colour back.
    EXPECT_EQ(mixColors(first, QColor(), 0.5), first);
    EXPECT_FALSE(mixColors(QColor(), first, 0.5).isValid());
}

TEST(Palette, MixesNamedColoursAsTheyLookInTheAppearance)
{
    const QColor light = mixColors(Palette::strengthFill1, Palette::strengthBar1, 0.5, Appearance::light);
    const QColor dark = mixColors(Palette::strengthFill1, Palette::strengthBar1, 0.5, Appearance::dark);
    // Both colours are taken in the same appearance before mixing. In light the red is (74 + 63) /
    // 2 = 68.5 and in dark (123 + 111) / 2 = 117; dividing by 2.0 keeps the half.
    EXPECT_NEAR(light.redF(), (0x4A + 0x3F) / 2.0 / 255, 1e-4);
    EXPECT_NEAR(dark.redF(), (0x7B + 0x6F) / 2.0 / 255, 1e-4);
}
