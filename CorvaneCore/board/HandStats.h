/*
 * Holds the category weights of a range as a flat record of doubles and describes that record a
 * second time as a table of names and member pointers. Code that works on all fields walks the
 * table, or treats the record as a plain array, so the struct, the table and the field count have
 * to change together. A field's position in the table also serves as its slot number when the
 * preflop averages read member sets. Sums of stored fields are computed on reading and listed in a
 * small table of their own, which the lookup by key searches after the stored one.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace corvane {

// The weighted number of combinations of a range in every hand category on one board.
// A combination adds its weight to every field whose test it meets, so families overlap
// and only their sub-classes are exclusive. The field names are the category keys.
struct HandStats {
    // High card without a made hand
    double noBoardInteraction = 0;
    double kingHigh = 0;
    double queenHigh = 0;
    double aceHigh = 0;

    // Made hands
    double onePair = 0;
    double overpair = 0;
    double topPair = 0;
    double middlePair = 0;
    double bottomPair = 0;
    double pocketPair = 0;
    double twoPair = 0;
    double topTwoPair = 0;
    // Added to bottomTwoPair by otherTwoPair(), which leaves topTwoPair out.
    double topBottomPair = 0;
    double bottomTwoPair = 0;
    double set = 0;
    double trips = 0;
    double straight = 0;
    double nutStraight = 0;
    double nonNutStraight = 0;
    double flush = 0;
    double nutFlush = 0;
    double nonNutFlush = 0;
    double fullHouse = 0;
    double quads = 0;
    double straightFlush = 0;
    double royalFlush = 0;

    // Made hands that lie wholly on the board
    double boardOnlyOnePair = 0;
    double boardOnlyTwoPair = 0;
    double boardOnlyTrips = 0;
    double boardOnlyStraight = 0;
    double boardOnlyFlush = 0;
    double boardOnlyFullHouse = 0;
    double boardOnlyQuads = 0;
    double boardOnlyStraightFlush = 0;

    // Draws
    double boardOnlyStraightDraw = 0;
    double boardOnlyFlushDraw = 0;
    double comboDraw = 0;
    double comboOESDNutFD = 0;
    double comboOESDNonNutFD = 0;
    double comboDoubleGutshotNutFD = 0;
    double comboDoubleGutshotNonNutFD = 0;
    double comboGutshotNutFD = 0;
    double comboGutshotNonNutFD = 0;

    // Overcards
    double overcards = 0;
    double oneOvercard = 0;

    // Flush and straight draws
    double nutFlushDraw = 0;
    double nonNutFlushDraw = 0;
    // The split by one or two cards overlaps the split into nut and non-nut draws, so flushDraw()
    // adds up the latter pair alone.
    double twoCardFlushDraw = 0;
    double oneCardFlushDraw = 0;
    double oesd = 0;
    double gutshot = 0;
    double doubleGutshot = 0;
    double twoCardOESD = 0;
    double oneCardOESD = 0;
    double backdoorFlushDraw = 0;
    double backdoorStraightDraw = 0;

    // Every combination analysed
    double totalCombos = 0;

    // Blockers, showdown and air, missed draws
    double straightAndFlushBlockers = 0;
    double flushBlockers = 0;
    double straightBlockers = 0;
    double noShowdownNoDraw = 0;
    double aceHighShowdown = 0;
    // The busted fields are no part of bluffCandidates().
    double bustedFlushDraw = 0;
    double bustedOESD = 0;
    double bustedBackdoorFD = 0;
    double bustedDoubleGutshot = 0;
    double bustedGutshot = 0;
    // Unlike the busted fields above, this one does count in bluffCandidates().
    double backdoorOnlyDraw = 0;

    // Relative classes: the same tests over high-card and board-playing combinations
    double relTwoOvercards = 0;
    double relOneOvercard = 0;
    double relAceHigh = 0;
    double relKingHigh = 0;
    double relQueenHigh = 0;
    double relAceHighShowdown = 0;
    double relNoShowdownNoDraw = 0;
    double relStraightAndFlushBlockers = 0;
    double relFlushBlockers = 0;
    double relStraightBlockers = 0;
    double relBustedFlushDraw = 0;
    double relBustedOESD = 0;
    double relBustedBackdoorFD = 0;
    double relBustedDoubleGutshot = 0;
    double relBustedGutshot = 0;
    double relBackdoorOnlyDraw = 0;

    // Adding is correct because the two sub-classes exclude each other: weights of 3 and 1.5 give
    // 5.5 only if a further 1 were counted twice, and 4.5 as it stands.
    double otherTwoPair() const { return topBottomPair + bottomTwoPair; }
    // Computed on each read, so it stays right after records are added or divided and takes no
    // slot in the stored layout.
    double flushDraw() const { return nutFlushDraw + nonNutFlushDraw; }
    double bluffCandidates() const
    {
        // A plain sum without a check for overlap: a combination of weight 0.5 that met the tests
        // of two of these six fields would add 1. The relative counterparts are separate fields
        // and stay out.
        return straightAndFlushBlockers + flushBlockers + straightBlockers + noShowdownNoDraw + aceHighShowdown +
               backdoorOnlyDraw;
    }

    // x as a percentage of the analysed weight; 0 when nothing (or not a number) was analysed.
    double pct(double x) const { return totalCombos > 0 ? x / totalCombos * 100 : 0; }

    // Adds totalCombos along with the categories, so percentages of a sum are weighted by what
    // each side analysed: 2 of 10 plus 9 of 30 gives 11 of 40, which pct() reports as 27.5. The
    // addition runs over the record's raw layout, not the field table.
    HandStats& operator+=(const HandStats& other);
    // Divides every field; a divisor of exactly 0 leaves the record as it is.
    HandStats& operator/=(double divisor);
};

// The left operand is taken by value and serves as the result, so neither argument changes.
HandStats operator+(HandStats a, const HandStats& b);
// Divides totalCombos too, so percentages stay the same while counts scale. The preflop sum uses
// this to apply a weight: dividing by 1 / 0.25 = 4 leaves a quarter of each field.
HandStats operator/(HandStats a, double divisor);

// A stored field with its category key and the key its member combinations are recorded
// under by the board categorisation (empty for totalCombos, which has none).
struct HandStatsField {
    // The text handStatsValue compares with, exactly and with case.
    std::string_view name;
    // Applied as stats.*member, for reading and for writing.
    double HandStats::*member;
    // Equal to name except in two rows: noBoardInteraction is recorded under highCard, and
    // totalCombos has no key.
    std::string_view mapKey;
};

// The number of doubles in HandStats and of rows in the table below. A new field needs its member,
// its row at the same position and a higher count here. Too many rows do not compile, but a
// missing row does, and leaves a last entry with an empty name and a null member pointer.
constexpr int HAND_STATS_FIELD_NB = 84;

// The stored fields in declaration order.
inline constexpr std::array<HandStatsField, HAND_STATS_FIELD_NB> handStatsFields{{
    {"noBoardInteraction", &HandStats::noBoardInteraction, "highCard"},
    {"kingHigh", &HandStats::kingHigh, "kingHigh"},
    {"queenHigh", &HandStats::queenHigh, "queenHigh"},
    {"aceHigh", &HandStats::aceHigh, "aceHigh"},
    {"onePair", &HandStats::onePair, "onePair"},
    {"overpair", &HandStats::overpair, "overpair"},
    {"topPair", &HandStats::topPair, "topPair"},
    {"middlePair", &HandStats::middlePair, "middlePair"},
    {"bottomPair", &HandStats::bottomPair, "bottomPair"},
    {"pocketPair", &HandStats::pocketPair, "pocketPair"},
    {"twoPair", &HandStats::twoPair, "twoPair"},
    {"topTwoPair", &HandStats::topTwoPair, "topTwoPair"},
    {"topBottomPair", &HandStats::topBottomPair, "topBottomPair"},
    {"bottomTwoPair", &HandStats::bottomTwoPair, "bottomTwoPair"},
    {"set", &HandStats::set, "set"},
    {"trips", &HandStats::trips, "trips"},
    {"straight", &HandStats::straight, "straight"},
    {"nutStraight", &HandStats::nutStraight, "nutStraight"},
    {"nonNutStraight", &HandStats::nonNutStraight, "nonNutStraight"},
    {"flush", &HandStats::flush, "flush"},
    {"nutFlush", &HandStats::nutFlush, "nutFlush"},
    {"nonNutFlush", &HandStats::nonNutFlush, "nonNutFlush"},
    {"fullHouse", &HandStats::fullHouse, "fullHouse"},
    {"quads", &HandStats::quads, "quads"},
    {"straightFlush", &HandStats::straightFlush, "straightFlush"},
    {"royalFlush", &HandStats::royalFlush, "royalFlush"},
    {"boardOnlyOnePair", &HandStats::boardOnlyOnePair, "boardOnlyOnePair"},
    {"boardOnlyTwoPair", &HandStats::boardOnlyTwoPair, "boardOnlyTwoPair"},
    {"boardOnlyTrips", &HandStats::boardOnlyTrips, "boardOnlyTrips"},
    {"boardOnlyStraight", &HandStats::boardOnlyStraight, "boardOnlyStraight"},
    {"boardOnlyFlush", &HandStats::boardOnlyFlush, "boardOnlyFlush"},
    {"boardOnlyFullHouse", &HandStats::boardOnlyFullHouse, "boardOnlyFullHouse"},
    {"boardOnlyQuads", &HandStats::boardOnlyQuads, "boardOnlyQuads"},
    {"boardOnlyStraightFlush", &HandStats::boardOnlyStraightFlush, "boardOnlyStraightFlush"},
    {"boardOnlyStraightDraw", &HandStats::boardOnlyStraightDraw, "boardOnlyStraightDraw"},
    {"boardOnlyFlushDraw", &HandStats::boardOnlyFlushDraw, "boardOnlyFlushDraw"},
    {"comboDraw", &HandStats::comboDraw, "comboDraw"},
    {"comboOESDNutFD", &HandStats::comboOESDNutFD, "comboOESDNutFD"},
    {"comboOESDNonNutFD", &HandStats::comboOESDNonNutFD, "comboOESDNonNutFD"},
    {"comboDoubleGutshotNutFD", &HandStats::comboDoubleGutshotNutFD, "comboDoubleGutshotNutFD"},
    {"comboDoubleGutshotNonNutFD", &HandStats::comboDoubleGutshotNonNutFD, "comboDoubleGutshotNonNutFD"},
    {"comboGutshotNutFD", &HandStats::comboGutshotNutFD, "comboGutshotNutFD"},
    {"comboGutshotNonNutFD", &HandStats::comboGutshotNonNutFD, "comboGutshotNonNutFD"},
    {"overcards", &HandStats::overcards, "overcards"},
    {"oneOvercard", &HandStats::oneOvercard, "oneOvercard"},
    {"nutFlushDraw", &HandStats::nutFlushDraw, "nutFlushDraw"},
    {"nonNutFlushDraw", &HandStats::nonNutFlushDraw, "nonNutFlushDraw"},
    {"twoCardFlushDraw", &HandStats::twoCardFlushDraw, "twoCardFlushDraw"},
    {"oneCardFlushDraw", &HandStats::oneCardFlushDraw, "oneCardFlushDraw"},
    {"oesd", &HandStats::oesd, "oesd"},
    {"gutshot", &HandStats::gutshot, "gutshot"},
    {"doubleGutshot", &HandStats::doubleGutshot, "doubleGutshot"},
    {"twoCardOESD", &HandStats::twoCardOESD, "twoCardOESD"},
    {"oneCardOESD", &HandStats::oneCardOESD, "oneCardOESD"},
    {"backdoorFlushDraw", &HandStats::backdoorFlushDraw, "backdoorFlushDraw"},
    {"backdoorStraightDraw", &HandStats::backdoorStraightDraw, "backdoorStraightDraw"},
    {"totalCombos", &HandStats::totalCombos, {}},
    {"straightAndFlushBlockers", &HandStats::straightAndFlushBlockers, "straightAndFlushBlockers"},
    {"flushBlockers", &HandStats::flushBlockers, "flushBlockers"},
    {"straightBlockers", &HandStats::straightBlockers, "straightBlockers"},
    {"noShowdownNoDraw", &HandStats::noShowdownNoDraw, "noShowdownNoDraw"},
    {"aceHighShowdown", &HandStats::aceHighShowdown, "aceHighShowdown"},
    {"bustedFlushDraw", &HandStats::bustedFlushDraw, "bustedFlushDraw"},
    {"bustedOESD", &HandStats::bustedOESD, "bustedOESD"},
    {"bustedBackdoorFD", &HandStats::bustedBackdoorFD, "bustedBackdoorFD"},
    {"bustedDoubleGutshot", &HandStats::bustedDoubleGutshot, "bustedDoubleGutshot"},
    {"bustedGutshot", &HandStats::bustedGutshot, "bustedGutshot"},
    {"backdoorOnlyDraw", &HandStats::backdoorOnlyDraw, "backdoorOnlyDraw"},
    {"relTwoOvercards", &HandStats::relTwoOvercards, "relTwoOvercards"},
    {"relOneOvercard", &HandStats::relOneOvercard, "relOneOvercard"},
    {"relAceHigh", &HandStats::relAceHigh, "relAceHigh"},
    {"relKingHigh", &HandStats::relKingHigh, "relKingHigh"},
    {"relQueenHigh", &HandStats::relQueenHigh, "relQueenHigh"},
    {"relAceHighShowdown", &HandStats::relAceHighShowdown, "relAceHighShowdown"},
    {"relNoShowdownNoDraw", &HandStats::relNoShowdownNoDraw, "relNoShowdownNoDraw"},
    {"relStraightAndFlushBlockers", &HandStats::relStraightAndFlushBlockers, "relStraightAndFlushBlockers"},
    {"relFlushBlockers", &HandStats::relFlushBlockers, "relFlushBlockers"},
    {"relStraightBlockers", &HandStats::relStraightBlockers, "relStraightBlockers"},
    {"relBustedFlushDraw", &HandStats::relBustedFlushDraw, "relBustedFlushDraw"},
    {"relBustedOESD", &HandStats::relBustedOESD, "relBustedOESD"},
    {"relBustedBackdoorFD", &HandStats::relBustedBackdoorFD, "relBustedBackdoorFD"},
    {"relBustedDoubleGutshot", &HandStats::relBustedDoubleGutshot, "relBustedDoubleGutshot"},
    {"relBustedGutshot", &HandStats::relBustedGutshot, "relBustedGutshot"},
    {"relBackdoorOnlyDraw", &HandStats::relBackdoorOnlyDraw, "relBackdoorOnlyDraw"},
}};

// Stops the build when a field is added without raising the count, or when a member of another
// size or a virtual function changes the layout. With 8-byte doubles both sides are 84 * 8 = 672.
// The field-wise addition depends on this, as it copies the record into an array of that many
// doubles and back.
static_assert(sizeof(HandStats) == HAND_STATS_FIELD_NB * sizeof(double));

// A property computed from stored fields. It is read through a const method pointer and cannot be
// assigned, and it has no map key because its value comes from other fields, not from a member
// set.
struct HandStatsDerivedField {
    std::string_view name;
    double (HandStats::*read)() const;
};

// Searched after the stored fields, so a name used in both tables would yield the stored value.
// The size is written out and has to match the rows, since a spare entry would hold a null method
// pointer.
inline constexpr std::array<HandStatsDerivedField, 3> handStatsDerivedFields{{
    {"otherTwoPair", &HandStats::otherTwoPair},
    {"flushDraw", &HandStats::flushDraw},
    {"bluffCandidates", &HandStats::bluffCandidates},
}};

// The position of a stored field in handStatsFields.
constexpr int fieldIndex(double HandStats::*member)
{
    // A linear search that can run at compile time, as it does for the constant slot of
    // totalCombos in the preflop analysis. That field follows 56 others, so its index is 56.
    for (int i = 0; i < HAND_STATS_FIELD_NB; ++i)
        if (handStatsFields[i].member == member)
            return i;
    // Reached for a pointer that no row holds, such as a null one. The value is not a valid index,
    // so test for it before using the result on the table.
    return -1;
}

// The value of the stored or derived property named key; nothing for any other text.
std::optional<double> handStatsValue(const HandStats& stats, std::string_view key);

} // namespace corvane
