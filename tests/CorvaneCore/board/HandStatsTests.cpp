/*
 * Checks a record of hand counts together with the table that describes its fields by name, map
 * key and pointer to member. Several tests fill a record through that table, run one operation and
 * read the result back entry by entry, so a wrong position, name or sum shows at the entry
 * concerned. Derived values are computed from stored fields when read and have a table of their
 * own. The inputs are mostly small integers or binary fractions, which double holds exactly, so
 * exact comparison works.
 */
#include "CorvaneCore/board/HandStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace corvane;

namespace {

// A record whose every field holds a different value.
HandStats numbered(double offset)
{
    // Field i ends up as offset + i, so numbered(1) gives 1, 2, 3 and so on in table order. A
    // value therefore tells which table entry wrote it.
    HandStats s;
    for (int i = 0; i < HAND_STATS_FIELD_NB; ++i)
        s.*handStatsFields[i].member = offset + i;
    return s;
}

} // namespace

TEST(HandStats, FreshRecordIsZeroEverywhere)
{
    const HandStats s;
    for (const auto& f : handStatsFields) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(s.*f.member, 0);
    }
    for (const auto& f : handStatsDerivedFields) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ((s.*f.read)(), 0);
    }
    // With totalCombos at 0 a plain division would give infinity for 5 and NaN for 0; both must
    // come back as 0.
    EXPECT_EQ(s.pct(5), 0);
    EXPECT_EQ(s.pct(0), 0);
}

TEST(HandStats, FieldTableNamesEveryFieldOnceInDeclarationOrder)
{
    const char* names[] = {
        "noBoardInteraction",
        "kingHigh",
        "queenHigh",
        "aceHigh",
        "onePair",
        "overpair",
        "topPair",
        "middlePair",
        "bottomPair",
        "pocketPair",
        "twoPair",
        "topTwoPair",
        "topBottomPair",
        "bottomTwoPair",
        "set",
        "trips",
        "straight",
        "nutStraight",
        "nonNutStraight",
        "flush",
        "nutFlush",
        "nonNutFlush",
        "fullHouse",
        "quads",
        "straightFlush",
        "royalFlush",
        "boardOnlyOnePair",
        "boardOnlyTwoPair",
        "boardOnlyTrips",
        "boardOnlyStraight",
        "boardOnlyFlush",
        "boardOnlyFullHouse",
        "boardOnlyQuads",
        "boardOnlyStraightFlush",
        "boardOnlyStraightDraw",
        "boardOnlyFlushDraw",
        "comboDraw",
        "comboOESDNutFD",
        "comboOESDNonNutFD",
        "comboDoubleGutshotNutFD",
        "comboDoubleGutshotNonNutFD",
        "comboGutshotNutFD",
        "comboGutshotNonNutFD",
        "overcards",
        "oneOvercard",
        "nutFlushDraw",
        "nonNutFlushDraw",
        "twoCardFlushDraw",
        "oneCardFlushDraw",
        "oesd",
        "gutshot",
        "doubleGutshot",
        "twoCardOESD",
        "oneCardOESD",
        "backdoorFlushDraw",
        "backdoorStraightDraw",
        "totalCombos",
        "straightAndFlushBlockers",
        "flushBlockers",
        "straightBlockers",
        "noShowdownNoDraw",
        "aceHighShowdown",
        "bustedFlushDraw",
        "bustedOESD",
        "bustedBackdoorFD",
        "bustedDoubleGutshot",
        "bustedGutshot",
        "backdoorOnlyDraw",
        "relTwoOvercards",
        "relOneOvercard",
        "relAceHigh",
        "relKingHigh",
        "relQueenHigh",
        "relAceHighShowdown",
        "relNoShowdownNoDraw",
        "relStraightAndFlushBlockers",
        "relFlushBlockers",
        "relStraightBlockers",
        "relBustedFlushDraw",
        "relBustedOESD",
        "relBustedBackdoorFD",
        "relBustedDoubleGutshot",
        "relBustedGutshot",
        "relBackdoorOnlyDraw",
    };
    // The loop below uses one index for both lists, so a size mismatch has to end the test here.
    ASSERT_EQ(std::size(names), handStatsFields.size());
    const HandStats s = numbered(1);
    for (int i = 0; i < HAND_STATS_FIELD_NB; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(handStatsFields[i].name, names[i]);
        // The lookup result can be nullopt, which never equals a number, so an unknown name fails
        // this check too.
        EXPECT_EQ(handStatsValue(s, names[i]), 1.0 + i);
        EXPECT_EQ(fieldIndex(handStatsFields[i].member), i); // no member listed twice
    }
    // Named access reaches the same storage as the table.
    EXPECT_EQ(s.noBoardInteraction, 1);
    // With offset 1 a field's value is its place counted from one: set is the 15th entry and
    // totalCombos the 57th.
    EXPECT_EQ(s.set, 15);
    EXPECT_EQ(s.totalCombos, 57);
    EXPECT_EQ(s.relBackdoorOnlyDraw, 84);
}

TEST(HandStats, MapKeysAreTheFieldNamesSaveTwo)
{
    for (const auto& f : handStatsFields) {
        SCOPED_TRACE(std::string(f.name));
        // Two fields differ from the rule that key equals name: noBoardInteraction goes under
        // another key and totalCombos has none.
        if (f.name == "noBoardInteraction")
            EXPECT_EQ(f.mapKey, "highCard");
        else if (f.name == "totalCombos")
            EXPECT_TRUE(f.mapKey.empty());
        else
            EXPECT_EQ(f.mapKey, f.name);
    }
}

TEST(HandStats, DerivedPropertiesFollowTheirParts)
{
    HandStats s;
    s.topBottomPair = 2;
    EXPECT_EQ(s.otherTwoPair(), 2);
    s.bottomTwoPair = 0.25;
    EXPECT_EQ(s.otherTwoPair(), 2.25);
    EXPECT_EQ(handStatsValue(s, "otherTwoPair"), 2.25);
    s.nutFlushDraw = 1;
    s.nonNutFlushDraw = 3;
    EXPECT_EQ(handStatsValue(s, "flushDraw"), 4);
    // The six parts are distinct powers of two, 1 + 2 + 4 + 8 + 16 + 32 = 63, so leaving out any
    // one of them changes the sum.
    s.straightAndFlushBlockers = 1;
    s.flushBlockers = 2;
    s.straightBlockers = 4;
    s.noShowdownNoDraw = 8;
    s.aceHighShowdown = 16;
    s.backdoorOnlyDraw = 32;
    EXPECT_EQ(s.bluffCandidates(), 63);
    EXPECT_EQ(handStatsValue(s, "bluffCandidates"), 63);
    // Lookup goes by field name, not map key, and is case-sensitive.
    EXPECT_EQ(handStatsValue(s, "highCard"), std::nullopt);
    EXPECT_EQ(handStatsValue(s, "TopPair"), std::nullopt);
    EXPECT_EQ(handStatsValue(s, ""), std::nullopt);
}

TEST(HandStats, PctIsAShareOfTheAnalysedWeight)
{
    HandStats s;
    s.totalCombos = 8;
    s.topPair = 2;
    // 2 of 8 is 25 percent.
    EXPECT_EQ(s.pct(s.topPair), 25);
    EXPECT_EQ(s.pct(8), 100);
    s.totalCombos = -1;
    EXPECT_EQ(s.pct(2), 0);
    // Comparisons such as <= with NaN are false, so a guard that returns early on total <= 0 would
    // let NaN through; the total has to be tested as greater than zero.
    s.totalCombos = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(s.pct(2), 0);
}

TEST(HandStats, AdditionSumsEveryField)
{
    const HandStats a = numbered(1);
    const HandStats b = numbered(100);
    const HandStats sum = a + b;
    for (int i = 0; i < HAND_STATS_FIELD_NB; ++i) {
        SCOPED_TRACE(std::string(handStatsFields[i].name));
        // Field i is (1 + i) + (100 + i); for i = 6 that is 7 + 106 = 113.
        EXPECT_EQ(sum.*handStatsFields[i].member, 101.0 + 2 * i);
    }
    EXPECT_EQ(sum.bluffCandidates(), a.bluffCandidates() + b.bluffCandidates());
    EXPECT_EQ(sum.totalCombos, a.totalCombos + b.totalCombos);
}

TEST(HandStats, DivisionScalesEveryFieldAndIgnoresZero)
{
    const HandStats a = numbered(4);
    const HandStats quarter = a / 4;
    for (int i = 0; i < HAND_STATS_FIELD_NB; ++i) {
        SCOPED_TRACE(std::string(handStatsFields[i].name));
        EXPECT_EQ(quarter.*handStatsFields[i].member, (4.0 + i) / 4);
        // A zero divisor leaves the record as it was. Negative zero compares equal to zero, so it
        // takes the same path.
        EXPECT_EQ((a / 0).*handStatsFields[i].member, 4.0 + i);
        EXPECT_EQ((a / -0.0).*handStatsFields[i].member, 4.0 + i);
    }
    // Scaling by a weight w divides by 1 / w.
    EXPECT_DOUBLE_EQ((a / (1 / 0.5)).totalCombos, a.totalCombos * 0.5);
    EXPECT_TRUE(std::isfinite((a / 0).topPair));
}
