/*
 * Runs categorize on small hand-written holdings and compares the result with expected category
 * names. In the table tests each row becomes one combination of weight 1, and checkExamples
 * compares two views of the result: the non-zero HandStats fields and the keys of the members map.
 * Both sides are sorted before comparison, so a missing name fails a row and so does an extra one.
 * The later tests call categorize directly to check weights, blocked cards, empty input and the
 * flag that turns member recording on. The last one feeds boards with repeated cards through the
 * BoardAnalyzer entry points as well.
 */
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/board/BoardCategorizer.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using BoardCategorizer::categorize;
using BoardCategorizer::WeightedCombo;

namespace {

// Walks handStatsFields, which pairs a name with a pointer to member, and keeps the names whose
// value is not zero. totalCombos is left out because it is non-zero for a counted combination of
// weight 1 whatever its category; checkExamples tests it separately.
std::vector<std::string> nonZeroFields(const HandStats& stats)
{
    std::vector<std::string> names;
    for (const auto& f : handStatsFields)
        if (f.name != "totalCombos" && stats.*f.member != 0)
            names.emplace_back(f.name);
    // Sorting frees the examples from the order of handStatsFields, so a row may list its fields
    // in whatever order reads best.
    std::sort(names.begin(), names.end());
    return names;
}

// Takes the vector by value, so the caller's expected list stays untouched while the copy is
// sorted.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Copies the keys into strings and sorts them, which lets EXPECT_EQ compare them with expectedKeys
// without relying on the map's own order.
std::vector<std::string> mapKeys(const CategoryMap& map)
{
    std::vector<std::string> keys;
    for (auto k : map.keys())
        keys.emplace_back(k);
    return sorted(keys);
}

// The keys a single combination is recorded under: its fields' keys and the group keys.
std::vector<std::string> expectedKeys(const std::vector<std::string>& fields, const std::vector<std::string>& groups)
{
    // Starts from the groups and adds one key per field. The noBoardInteraction field is the
    // exception, as its members are kept under highCard: the fields noBoardInteraction and gutshot
    // without groups give the keys gutshot and highCard.
    std::vector<std::string> keys = groups;
    for (const auto& name : fields)
        keys.push_back(name == "noBoardInteraction" ? "highCard" : name);
    return sorted(keys);
}

// One table row. The board and the combination are card text, fields is the full list of HandStats
// names that must be non-zero, and groups holds the extra member keys that are expected without a
// non-zero field of the same name, such as setTrips or flushDraw.
struct Example {
    const char* board;
    const char* combo;
    std::vector<std::string> fields;
    std::vector<std::string> groups;
};

// Runs each row on its own, so no row can hide another's missing category. Only whether a field is
// non-zero is checked here, not its amount; the amounts are covered by
// BlockedCombinationsCountNowhere.
void checkExamples(const std::vector<Example>& examples)
{
    for (const auto& e : examples) {
        // The EXPECT checks below let the loop go on after a failure, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(std::string(e.combo) + " on " + e.board);
        const auto board = cards(e.board);
        const std::vector<WeightedCombo> combos{{combo(e.combo), 1.0}};
        // The villain list is empty, so only the board could block the combination, and the last
        // argument asks for members to be recorded.
        const auto result = categorize(board, {}, combos, true);
        EXPECT_EQ(result.stats.totalCombos, 1);
        EXPECT_EQ(nonZeroFields(result.stats), sorted(e.fields));
        EXPECT_EQ(mapKeys(result.members), expectedKeys(e.fields, e.groups));
        // Matching keys alone would not show who is stored under them, so the combination is
        // looked up under each one.
        for (auto key : result.members.keys())
            EXPECT_TRUE(result.members.find(key)->contains(combo(e.combo))) << key;
    }
}

} // namespace

// The kind follows from where the pair's rank stands against the board. On king, seven, deuce a
// pair of aces is an overpair, while nines fall between king and seven and count as pocketPair.
TEST(BoardCategorizer, OnePairKindsOnAnUnpairedFlop)
{
    // The two top pair rows differ by suit: the ace and king of diamonds join the seven of
    // diamonds for three of a suit, which adds backdoorFlushDraw, while king and queen of hearts
    // find no third heart.
    checkExamples({
        {"Ks 7d 2c", "Ah Ac", {"onePair", "overpair"}, {}},
        {"Ks 7d 2c", "Kh Qh", {"onePair", "topPair"}, {}},
        {"Ks 7d 2c", "Ad Kd", {"onePair", "topPair", "backdoorFlushDraw"}, {}},
        {"Ks 7d 2c", "7h 6h", {"onePair", "middlePair"}, {}},
        {"Ks 7d 2c", "2h 3h", {"onePair", "bottomPair"}, {}},
        {"Ks 7d 2c", "9c 9d", {"onePair", "pocketPair"}, {}},
    });
}

// Kinds of two pair, with and without a pair on the board. Each kind except topTwoPair also goes
// under the otherTwoPair group key.
TEST(BoardCategorizer, TwoPairKinds)
{
    // When the board holds one pair, the rows split on its second-highest distinct rank. King,
    // nine, nine, four has ranks king, nine and four, so queens stand above the nine and give
    // topBottomPair, while fives and a paired four stand below it and give bottomTwoPair.
    checkExamples({
        {"Ks 7d 2c", "Kd 7h", {"twoPair", "topTwoPair"}, {}},
        {"Ks 7d 2c", "Kd 2h", {"twoPair", "topBottomPair"}, {"otherTwoPair"}},
        {"Ks 7d 2c", "7s 2d", {"twoPair", "bottomTwoPair"}, {"otherTwoPair"}},
        {"Ks 9d 9c 4h", "Kh Jd", {"twoPair", "topBottomPair"}, {"otherTwoPair"}},
        {"Ks 9d 9c 4h", "4s 3d", {"twoPair", "bottomTwoPair"}, {"otherTwoPair"}},
        {"Ks 9d 9c 4h", "Qs Qd", {"twoPair", "topBottomPair"}, {"otherTwoPair"}},
        {"Ks 9d 9c 4h", "5s 5d", {"twoPair", "bottomTwoPair"}, {"otherTwoPair"}},
        {"7s 7d 2c", "As Ad", {"twoPair", "topBottomPair"}, {"otherTwoPair"}},
        // A single hole pair on the second-highest distinct board rank reaches it.
        {"Ks Kd 9c 4h", "9h 8h", {"twoPair", "topBottomPair"}, {"otherTwoPair"}},
        // The pocket deuces are below both board pairs: the board's two pair plays.
        {"9s 9d 4c 4h",
         "2h 2c",
         {"twoPair", "bottomTwoPair", "boardOnlyTwoPair", "relNoShowdownNoDraw"},
         {"otherTwoPair"}},
        {"Ks Kd 7c 7h 2s",
         "Ah Qh",
         {"twoPair", "bottomTwoPair", "boardOnlyTwoPair", "relAceHigh", "relAceHighShowdown"},
         {"otherTwoPair"}},
    });
}

// When the made hand lies wholly on the board, the hole cards are also described by rel fields as
// if they were a high-card holding. The plain fields such as aceHigh stay zero, because the hand
// itself is still a pair, trips or quads.
TEST(BoardCategorizer, PairsOnTheBoardGetTheRelativePass)
{
    // The flop row has a backdoor straight draw and so gets relBackdoorOnlyDraw, where the turn
    // and river rows get relAceHighShowdown. The five-card rows carry no relOneOvercard although
    // the ace is above each board card.
    checkExamples({
        {"Ks 9d 9c 4h",
         "Ad Jd",
         {"onePair", "boardOnlyOnePair", "relOneOvercard", "relAceHigh", "relAceHighShowdown"},
         {}},
        // Only the ace is above the king; a jack and a ten would give a straight.
        {"Ks Kd 7c",
         "Ah Qh",
         {"onePair", "boardOnlyOnePair", "relOneOvercard", "relAceHigh", "relBackdoorOnlyDraw", "backdoorStraightDraw"},
         {}},
        {"9s 9d 9c 4h 2s", "Ah Kh", {"trips", "boardOnlyTrips", "relAceHigh", "relAceHighShowdown"}, {"setTrips"}},
        {"9s 9d 9c 9h 2s", "Ah Kh", {"quads", "boardOnlyQuads", "relAceHigh", "relAceHighShowdown"}, {}},
    });
}

// A pocket pair that meets one board card is a set; one hole card that meets a board pair is
// trips. Both share the setTrips group, while full houses get no group key.
TEST(BoardCategorizer, SetsTripsAndFullHouses)
{
    // In the last row the board alone is nines full of fours, so the ace and king add nothing.
    // Unlike board-only trips and quads, this full house brings no rel fields.
    checkExamples({
        {"7s 7d 2c", "7h Kh", {"trips"}, {"setTrips"}},
        {"7s 7d 2c", "2h 2d", {"fullHouse"}, {}},
        {"Ks 7d 2c", "7h 7c", {"set"}, {"setTrips"}},
        {"Ks 7d 2c", "Kh Kc", {"set"}, {"setTrips"}},
        // The pair of the full house uses a hole card.
        {"9s 9d 9c 4h 2s", "4d 3d", {"fullHouse"}, {}},
        {"9s 9d 9c 4h 4s", "Ah Kh", {"fullHouse", "boardOnlyFullHouse"}, {}},
    });
}

// A straight is the nut only if no two hole cards could make a higher one on that board. Five,
// six, seven allows a nine-high straight, so eight-nine is the nut and four-eight, which tops out
// at the eight, is not.
TEST(BoardCategorizer, StraightsAgainstTheBestStraightTheBoardAllows)
{
    // On five to nine a single ten improves the board's straight to ten-high, so boardOnlyStraight
    // is gone, but ten and jack together reach jack-high and keep it from being the nut.
    checkExamples({
        {"5s 6d 7c", "8h 9h", {"straight", "nutStraight"}, {}},
        {"5s 6d 7c", "4h 8h", {"straight", "nonNutStraight"}, {}},
        // The jack-high straight is possible, so the board's own straight is no nut.
        {"5s 6d 7c 8h 9s", "Ah 2c", {"straight", "nonNutStraight", "boardOnlyStraight"}, {}},
        {"5s 6d 7c 8h 9s", "Th 2c", {"straight", "nonNutStraight"}, {}},
        {"5s 6d 7c 8h 9s", "Th Jh", {"straight", "nutStraight"}, {}},
    });
}

// The nut flush needs the highest card of the suit that the board does not show. With the ace on
// the board that is the king; with ace and king there it is the queen.
TEST(BoardCategorizer, FlushesAgainstTheHighestUnseenCard)
{
    // With five hearts on the board a hole heart plays only if it beats the lowest of them, the
    // three. Otherwise the board's own flush stands and boardOnlyFlush is set as well.
    checkExamples({
        {"Ah 8h 2h 5c Ts", "Kh 3h", {"flush", "nutFlush"}, {}},
        {"Ah 8h 2h 5c Ts", "Qh Jh", {"flush", "nonNutFlush"}, {}},
        // The deuce is below the board's lowest heart; the four is not.
        {"Ah Kh 8h 6h 3h", "2h 7c", {"flush", "nonNutFlush", "boardOnlyFlush"}, {}},
        {"Ah Kh 8h 6h 3h", "4h 2c", {"flush", "nonNutFlush"}, {}},
        {"Ah Kh 8h 6h 3h", "Qc Jd", {"flush", "nonNutFlush", "boardOnlyFlush"}, {}},
        {"Ah Kh 8h 6h 3h", "Qh 2c", {"flush", "nutFlush"}, {}},
        {"Kh 9h 5h 2h", "Ah Qc", {"flush", "nutFlush"}, {}},
    });
}

// A straight flush must not also appear as a straight or a flush. On nine to king of hearts the
// eight only extends the run downwards, so the board still plays, while the ace makes ten to ace
// and turns it into a royalFlush.
TEST(BoardCategorizer, StraightFlushesCountOnceEach)
{
    checkExamples({
        {"Qs Js Ts", "As Ks", {"straightFlush", "royalFlush"}, {}},
        {"9h Th Jh Qh Kh", "2c 3d", {"straightFlush", "boardOnlyStraightFlush"}, {}},
        {"9h Th Jh Qh Kh", "8h 2c", {"straightFlush", "boardOnlyStraightFlush"}, {}},
        {"9h Th Jh Qh Kh", "Ah 2c", {"straightFlush", "royalFlush"}, {}},
    });
}

// Each flush draw also goes under the flushDraw group. If a straight draw comes with it, comboDraw
// and one field for the exact mix are added, and the separate flush and straight draw fields stay
// set.
TEST(BoardCategorizer, FlushDrawsAndComboDraws)
{
    // On seven, eight, jack the nine and five leave two inside gaps: a six makes five to nine and
    // a ten makes seven to jack. That is why both gutshot and doubleGutshot are expected.
    checkExamples({
        {"Kh 8h 2c",
         "Ah 5h",
         {"oneOvercard", "aceHigh", "relOneOvercard", "relAceHigh", "nutFlushDraw", "twoCardFlushDraw",
          "backdoorStraightDraw"},
         {"flushDraw"}},
        {"Ah 8h 2c",
         "Qh 5h",
         {"noBoardInteraction", "queenHigh", "relQueenHigh", "nonNutFlushDraw", "twoCardFlushDraw",
          "backdoorStraightDraw"},
         {"flushDraw"}},
        {"Ah 8h 2c",
         "Kh 5h",
         {"noBoardInteraction", "kingHigh", "relKingHigh", "nutFlushDraw", "twoCardFlushDraw", "backdoorStraightDraw"},
         {"flushDraw"}},
        {"Ah 8h 2h",
         "Kh Qs",
         {"noBoardInteraction", "kingHigh", "relKingHigh", "nutFlushDraw", "oneCardFlushDraw", "backdoorStraightDraw"},
         {"flushDraw"}},
        {"6h 5h Kc",
         "8h 7h",
         {"noBoardInteraction", "comboDraw", "comboOESDNonNutFD", "nonNutFlushDraw", "twoCardFlushDraw", "oesd",
          "twoCardOESD"},
         {"flushDraw"}},
        {"4h 3c 6h",
         "Ah 5h",
         {"oneOvercard", "aceHigh", "relOneOvercard", "relAceHigh", "comboDraw", "comboOESDNutFD", "nutFlushDraw",
          "twoCardFlushDraw", "oesd", "oneCardOESD"},
         {"flushDraw"}},
        {"7d 8h Jd",
         "9d 5d",
         {"noBoardInteraction", "comboDraw", "comboDoubleGutshotNonNutFD", "nonNutFlushDraw", "twoCardFlushDraw",
          "gutshot", "doubleGutshot"},
         {"flushDraw"}},
        {"Kh 9h 2c",
         "Qh Th",
         {"noBoardInteraction", "queenHigh", "relQueenHigh", "comboDraw", "comboGutshotNonNutFD", "nonNutFlushDraw",
          "twoCardFlushDraw", "gutshot"},
         {"flushDraw"}},
    });
}

// An out counts for the holding only if it makes a better straight than the board would have with
// the same card.
TEST(BoardCategorizer, StraightDraws)
{
    // On six to nine a ten gives the jack a jack-high straight against the board's ten-high, but a
    // five gives both nine-high. One real out remains, so the row expects gutshot and not oesd.
    checkExamples({
        {"6h 5c Kc", "9s 7d", {"noBoardInteraction", "gutshot"}, {}},
        {"7s 8h Jd", "9c 5d", {"noBoardInteraction", "gutshot", "doubleGutshot"}, {}},
        {"8s 6h 5d", "7c 7d", {"onePair", "pocketPair", "oesd", "oneCardOESD"}, {}},
        // Each out gives the board alone a straight as high as the holding's.
        {"6s 7d 8c 9h",
         "Ad 2c",
         {"oneOvercard", "aceHigh", "aceHighShowdown", "relOneOvercard", "relAceHigh", "relAceHighShowdown",
          "boardOnlyStraightDraw"},
         {}},
        {"6s 7d 8c 9h", "Jc 2d", {"oneOvercard", "noBoardInteraction", "relOneOvercard", "gutshot"}, {}},
        {"Qs 8d 3c 2h", "Jh 9h", {"noBoardInteraction", "gutshot"}, {}},
    });
}

// Four hearts on the board and none in the hand: a fifth heart would give every holding a flush.
// The draw is therefore marked boardOnlyFlushDraw, gets no flushDraw group, and leaves
// aceHighShowdown in place.
TEST(BoardCategorizer, BoardOnlyFlushDrawOnAMonotoneTurn)
{
    checkExamples({
        {"Kh 9h 5h 2h",
         "As Qc",
         {"oneOvercard", "aceHigh", "aceHighShowdown", "relOneOvercard", "relAceHigh", "relAceHighShowdown",
          "boardOnlyFlushDraw"},
         {}},
    });
}

// Holdings whose only prospect needs both the turn and the river. backdoorOnlyDraw then stands
// where noShowdownNoDraw or, with an ace, aceHighShowdown would otherwise be set.
TEST(BoardCategorizer, BackdoorDrawsOnTheFlop)
{
    checkExamples({
        {"9d 4h 2c",
         "Kd Qd",
         {"overcards", "noBoardInteraction", "kingHigh", "backdoorOnlyDraw", "relTwoOvercards", "relKingHigh",
          "relBackdoorOnlyDraw", "backdoorFlushDraw", "backdoorStraightDraw"},
         {}},
        {"9c 4h 2d",
         "Qs Jd",
         {"overcards", "noBoardInteraction", "queenHigh", "backdoorOnlyDraw", "relTwoOvercards", "relQueenHigh",
          "relBackdoorOnlyDraw", "backdoorStraightDraw"},
         {}},
        {"Qs 8d 3c",
         "Ah Kh",
         {"overcards", "aceHigh", "backdoorOnlyDraw", "relTwoOvercards", "relAceHigh", "relBackdoorOnlyDraw",
          "backdoorStraightDraw"},
         {}},
    });
}

// King-high without a draw is noShowdownNoDraw, since the showdown field in these tables goes with
// an ace. The turn row adds a deuce, so deuce, three and five lie close together, but with one
// card to come this is no backdoor draw.
TEST(BoardCategorizer, HighCardsWithoutADraw)
{
    checkExamples({
        {"Qs 8d 3c",
         "Kc 5d",
         {"oneOvercard", "noBoardInteraction", "kingHigh", "noShowdownNoDraw", "relOneOvercard", "relKingHigh",
          "relNoShowdownNoDraw"},
         {}},
        {"Qs 8d 3c 2h",
         "Kc 5d",
         {"oneOvercard", "noBoardInteraction", "kingHigh", "noShowdownNoDraw", "relOneOvercard", "relKingHigh",
          "relNoShowdownNoDraw"},
         {}},
    });
}

// With no card to come, four to a flush or an open-ended run is reported as busted, and holdings
// without a made hand may count as blockers instead. An ace that blocks the flush gets
// flushBlockers and not aceHighShowdown.
TEST(BoardCategorizer, RiverMissedDrawsAndBlockers)
{
    // The ten of hearts is both a straight-blocker rank and a card of the three-heart suit, so it
    // gets the combined field alone, not the two single ones. The ten of clubs keeps only the
    // straight part.
    checkExamples({
        {"Jh 8h 4c 2d Ks",
         "Ah 5h",
         {"aceHigh", "bustedFlushDraw", "aceHighShowdown", "relAceHigh", "relBustedFlushDraw", "relAceHighShowdown"},
         {}},
        {"9s 8d 3c 2h Ks",
         "Th 7d",
         {"noBoardInteraction", "bustedOESD", "noShowdownNoDraw", "relBustedOESD", "relNoShowdownNoDraw"},
         {}},
        // Three hearts on the board; five, six, ten and jack are straight-blocker ranks.
        {"8c 7s 4h Kh 9h", "Ah 2c", {"aceHigh", "flushBlockers", "relAceHigh", "relFlushBlockers"}, {}},
        {"8c 7s 4h Kh 9h",
         "Th 2c",
         {"noBoardInteraction", "straightAndFlushBlockers", "relStraightAndFlushBlockers"},
         {}},
        {"8c 7s 4h Kh 9h", "Tc 2d", {"noBoardInteraction", "straightBlockers", "relStraightBlockers"}, {}},
        {"8c 7s 4h Kh 9h", "Qh Jh", {"flush", "nonNutFlush"}, {}},
        // Four hearts and no suit three times: no flush-blocker suit.
        {"Kh 9h 4h 2h 7s", "As Qc", {"aceHigh", "aceHighShowdown", "relAceHigh", "relAceHighShowdown"}, {}},
        // The board's own five cards are the best hand: the hole cards do not play.
        {"As Kd Qc 9h 7s", "5d 3c", {"noBoardInteraction", "noShowdownNoDraw", "relNoShowdownNoDraw"}, {}},
    });
}

// Hole cards and board come to fewer than five cards here, so made-hand fields are not expected:
// pocket queens on king-ten count as queenHigh, not as onePair. Flush draws and gutshots are still
// found, as four cards are enough for them.
TEST(BoardCategorizer, BoardsOfOneOrTwoCardsGiveHighCardsAndDraws)
{
    checkExamples({
        {"Kh",
         "Ah Qh",
         {"oneOvercard", "aceHigh", "aceHighShowdown", "relOneOvercard", "relAceHigh", "relAceHighShowdown"},
         {}},
        {"Kh Th",
         "Ah Qh",
         {"oneOvercard", "aceHigh", "relOneOvercard", "relAceHigh", "comboDraw", "comboGutshotNutFD", "nutFlushDraw",
          "twoCardFlushDraw", "gutshot"},
         {"flushDraw"}},
        {"Kh Td",
         "Qs Qc",
         {"noBoardInteraction", "queenHigh", "relQueenHigh", "noShowdownNoDraw", "relNoShowdownNoDraw"},
         {}},
    });
}

// A combination that shares a card with the board or with a villain combination must vanish from
// the totals, the members and validCombos. King-queen of spades hits the board; queen-jack of
// diamonds and seven-six of hearts hit villain cards.
TEST(BoardCategorizer, BlockedCombinationsCountNowhere)
{
    const auto board = cards("Ks 7d 2c");
    const std::vector<WeightedCombo> combos{
        {combo("Ah Ac"), 1.0},  {combo("Ks Qs"), 1.0}, {combo("9h 9d"), 0.5},
        {combo("Qd Jd"), 0.25}, {combo("7h 6h"), 1.0}, {combo("Th 9s"), 0.0},
    };
    // Villain cards are dead whatever the villain combination's weight.
    const std::vector<WeightedCombo> villain{{combo("Qd Qh"), 0.0}, {combo("6h 5h"), 1.0}};
    const auto result = categorize(board, villain, combos, true);

    // Survivors keep their input order and weights, and a weight of zero does not remove a
    // combination.
    const std::vector<WeightedCombo> valid{{combo("Ah Ac"), 1.0}, {combo("9h 9d"), 0.5}, {combo("Th 9s"), 0.0}};
    EXPECT_EQ(result.validCombos, valid);
    // The total is 1.0 + 0.5 + 0.0. These weights are exact in a double, so plain equality holds.
    EXPECT_EQ(result.stats.totalCombos, 1.5);
    EXPECT_EQ(result.stats.onePair, 1.5);
    // Only the nines at weight 0.5 count here, as the aces are an overpair.
    EXPECT_EQ(result.stats.pocketPair, 0.5);
    // A combination of weight 0 adds nothing but is still a member.
    ASSERT_NE(result.members.find("highCard"), nullptr);
    EXPECT_TRUE(result.members.find("highCard")->contains(combo("Th 9s")));
    // Ten-nine is the one high-card holding left. Its weight of zero keeps the counter at zero
    // even though its key exists.
    EXPECT_EQ(result.stats.noBoardInteraction, 0);
    for (auto key : result.members.keys()) {
        EXPECT_FALSE(result.members.find(key)->contains(combo("Ks Qs"))) << key;
        EXPECT_FALSE(result.members.find(key)->contains(combo("7h 6h"))) << key;
    }
}

// Without a board there is nothing to compare the hole cards with, so even pocket aces get no
// category. The weights are still summed and the combinations still returned as valid.
TEST(BoardCategorizer, AnEmptyBoardGivesOnlyTheTotal)
{
    const std::vector<WeightedCombo> combos{{combo("Ah Ac"), 1.0}, {combo("Kd Qd"), 0.5}};
    const auto result = categorize({}, {}, combos, true);
    EXPECT_EQ(result.stats.totalCombos, 1.5);
    EXPECT_TRUE(nonZeroFields(result.stats).empty());
    EXPECT_TRUE(result.members.isEmpty());
    EXPECT_EQ(result.validCombos, combos);

    // The opposite case: a real board with no combinations gives a zero total and no keys at all.
    const auto none = categorize(cards("Ks 7d 2c"), {}, {}, true);
    EXPECT_EQ(none.stats.totalCombos, 0);
    EXPECT_TRUE(none.members.isEmpty());
    EXPECT_TRUE(none.validCombos.empty());
}

// The flag may change only the members map. Statistics and valid combinations must be the same
// with and without it.
TEST(BoardCategorizer, RecordingMembersIsOptional)
{
    const auto board = cards("Kh 8h 2c");
    const std::vector<WeightedCombo> combos{{combo("Ah 5h"), 1.0}, {combo("Kd Qd"), 0.5}, {combo("9s 9c"), 0.75}};
    const auto with = categorize(board, {}, combos, true);
    const auto without = categorize(board, {}, combos, false);
    EXPECT_TRUE(without.members.isEmpty());
    EXPECT_FALSE(with.members.isEmpty());
    // Compares each listed field, totalCombos included, through its pointer to member, so a field
    // added to handStatsFields is covered without touching this test.
    for (const auto& f : handStatsFields)
        EXPECT_EQ(with.stats.*f.member, without.stats.*f.member) << f.name;
    EXPECT_EQ(with.validCombos, without.validCombos);
    // No flush draw among these on another board: the key is absent, not empty.
    const auto dry = categorize(cards("Qs 8d 3c"), {}, combos, true);
    EXPECT_EQ(dry.members.find("flushDraw"), nullptr);
}

// A board that lists a card twice never reads outside the evaluator's tables: the holding is
// valued by the mask algorithm, which counts each listed card.
TEST(BoardCategorizer, BoardThatRepeatsACardIsValuedByTheMaskAlgorithm)
{
    // The expected category is a pointer to member, so one loop can read a different HandStats
    // field for each row.
    struct Case {
        const char* board;
        const char* combo;
        double HandStats::*field;
    };
    // Repeats count as separate cards: two listed aces of hearts and the ace of spades make trips,
    // and two listed kings of diamonds on top of that make a full house. Five aces in the first
    // row are still reported as quads.
    const Case cases[] = {
        {"Ah Ah Ah", "AsAc", &HandStats::quads},        {"Ah Ah Kd", "AsQc", &HandStats::trips},
        {"Ah Ah Kd Kd", "AsQc", &HandStats::fullHouse}, {"Ah Ah Kd Kd 2c", "AsQc", &HandStats::fullHouse},
        {"Ah Ah Ah Ah 2c", "KsQc", &HandStats::quads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " with " + c.combo);
        const std::vector<Card> board = cards(c.board);
        const std::vector<WeightedCombo> combos = {{combo(c.combo), 1.0}};
        const auto result = categorize(board, {}, combos, true);
        EXPECT_EQ(result.stats.*c.field, 1.0);
        EXPECT_EQ(result.stats.onePair, 0.0);
        // The same board goes through the other entry points too, so each must cope with the
        // repeated cards and agree on the category.
        EXPECT_EQ(BoardCategorizer::stats(board, combos).*c.field, 1.0);
        EXPECT_EQ(BoardAnalyzer::stats(board, combos).*c.field, 1.0);
        EXPECT_EQ(BoardAnalyzer::analysis(board, combos, {}).stats.*c.field, 1.0);
        EXPECT_EQ(BoardAnalyzer::filterContext(board, combos, {}).validCombos.size(), 1u);
    }
}
