/*
 * Checks how hand statistics are averaged over a board with Unknown cards. The small pieces come
 * first: the random draw, the shuffle, the unseen cards, the number of deals, the choice between
 * exact and sampled runs, and the order of enumeration. The full stats call is then compared with
 * slower references built from BoardCategorizer and forEachDeal, with and without a thread pool.
 * Floating-point sums depend on their order, so enumeration order and grouping are part of the
 * expected result, and sampled runs depend on the generator's starting state.
 */
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BlankFill.h"
#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/equity/EngineSignature.h"
#include "tests/CorvaneCore/support/CardText.h"
#include "tests/CorvaneCore/support/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using BlankFill::Plan;
using corvane::test::expectSameStats;

namespace {

using Board = std::vector<std::optional<Card>>;

// A board from texts such as "Ah Kd 7c ? ?", "?" for an Unknown card.
Board boardOf(std::string_view text)
{
    // Spaces only separate; a card takes two characters and a question mark one. The call to at(0)
    // throws if the two characters give no card, so a mistyped board can't pass as a shorter one.
    Board board;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
        } else if (text[i] == '?') {
            board.emplace_back();
            ++i;
        } else {
            board.emplace_back(cards(text.substr(i, 2)).at(0));
            i += 2;
        }
    }
    return board;
}

std::vector<BlankFill::WeightedCombo> firstCombos(int count, double weight = 1.0)
{
    // Counts down from the highest index: firstCombos(12) takes COMBO_NB - 1 to COMBO_NB - 12. The
    // count must not exceed COMBO_NB, or the index turns negative.
    std::vector<BlankFill::WeightedCombo> combos;
    for (int i = 0; i < count; ++i)
        combos.emplace_back(HandCombo::fromIndex(COMBO_NB - 1 - i), weight);
    return combos;
}

// The combinations of a range that share no card with the given cards, as many as asked.
std::vector<BlankFill::WeightedCombo> liveCombos(int count, std::string_view board)
{
    CardMask blocked = 0;
    for (Card c : cards(board))
        blocked |= c.mask();
    // The weight follows the combination's index, not its place in the result, cycling through
    // 0.5, 0.75 and 1.0. Uneven weights let a sampled mean show which boards were drawn. The list
    // comes out shorter than asked if the deck's combinations run out.
    std::vector<BlankFill::WeightedCombo> combos;
    for (int i = 0; i < COMBO_NB && int(combos.size()) < count; ++i)
        if (!(HandCombo::fromIndex(i).mask() & blocked))
            combos.emplace_back(HandCombo::fromIndex(i), 0.5 + (i % 3) * 0.25);
    return combos;
}

// Yields a fixed list of values, then fails the test.
struct ScriptedGenerator {
    std::vector<std::uint64_t> values;
    std::size_t used = 0;

    std::uint64_t next()
    {
        // EXPECT_LT records the failure without leaving the function, so a value still has to be
        // returned and the vector must not be read past its end.
        EXPECT_LT(used, values.size()) << "generator ran dry";
        return used < values.size() ? values[used++] : 0;
    }
};

TEST(BlankFillTest, SeedAndGenerator)
{
    // Pinned because the default sampled results start from this seed; another value would change
    // them.
    EXPECT_EQ(BlankFill::sampleSeed, 0x436F7276616E6532ull);
    // The published first outputs of SplitMix64 from state 0.
    SplitMix64 g(0);
    EXPECT_EQ(g.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(g.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(g.next(), 0x06C45D188009454Full);
}

TEST(BlankFillTest, UniformDrawRejectsTheBiasedZone)
{
    {
        // 0 falls below 2^64 mod 3 = 1 and is drawn again; 2^63 * 3 has high half 1.
        ScriptedGenerator g{{0, std::uint64_t{1} << 63}};
        EXPECT_EQ(BlankFill::uniformBelow(3, g), 1u);
        EXPECT_EQ(g.used, 2u);
    }
    {
        // The draw is the high half of a 128-bit product. (2^64 - 1) * 52 has high half 51 and low
        // half 2^64 - 52, far above the rejection limit 2^64 mod 52 = 16, so one value is enough.
        ScriptedGenerator g{{~std::uint64_t{0}}};
        EXPECT_EQ(BlankFill::uniformBelow(52, g), 51u);
        EXPECT_EQ(g.used, 1u);
    }
    {
        // A power of two has no biased zone: a low half of 0 is accepted.
        ScriptedGenerator g{{0}};
        EXPECT_EQ(BlankFill::uniformBelow(4, g), 0u);
        EXPECT_EQ(g.used, 1u);
    }
}

TEST(BlankFillTest, ShuffleSwapsFromTheFront)
{
    // Every draw gives m - 1, so position i swaps with the last card each time.
    ScriptedGenerator g{{~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}}};
    // Swapping with the last card in turn gives 2c 2h 2d 2s, then 2c 2s 2d 2h, then 2c 2s 2h 2d.
    // Four cards take three draws, as the last position has nothing left to choose.
    std::vector<Card> deck = cards("2s 2h 2d 2c");
    BlankFill::shuffle(deck, g);
    EXPECT_EQ(deck, cards("2c 2s 2h 2d"));
    EXPECT_EQ(g.used, 3u);

    // An empty script makes any draw fail the test, so a single card must leave the generator
    // untouched.
    ScriptedGenerator none{{}};
    std::vector<Card> one = cards("As");
    BlankFill::shuffle(one, none);
    EXPECT_EQ(none.used, 0u);
}

TEST(BlankFillTest, Unseen)
{
    // The order must be that of Deck::all, since enumeration follows the unseen order and the
    // summed bits follow the enumeration.
    const std::vector<Card> all(Deck::all.begin(), Deck::all.end());
    EXPECT_EQ(BlankFill::unseen({}, 0), all);

    const Board board = boardOf("Ah ? Kd 7c");
    const CardMask dead = cards("2s")[0].mask() | cards("Ac")[0].mask();
    // Built by plain comparison instead of masks, so it does not share the way the tested code is
    // called. Known cards and dead cards both drop out; the blank removes nothing.
    std::vector<Card> expected;
    for (Card c : Deck::all)
        if (c != cards("Ah")[0] && c != cards("Kd")[0] && c != cards("7c")[0] && c != cards("2s")[0] &&
            c != cards("Ac")[0])
            expected.push_back(c);
    EXPECT_EQ(BlankFill::unseen(board, dead), expected);
}

TEST(BlankFillTest, DealCount)
{
    struct Case {
        const char* board;
        int unseen;
        std::optional<std::int64_t> deals;
    };
    // Blanks among the first three cards count as combinations, later ones as ordered picks. Four
    // blanks from 50 cards give C(50,3) * 47 = 19600 * 47 = 921200. No blank gives one deal, too
    // few cards give 0, and a count beyond 64 bits gives no value at all.
    const std::vector<Case> cases = {
        {"Ah Kd 7c ? ?", 49, 2352},
        {"? ? ?", 52, 22100},
        {"? ? ? ?", 50, 921200},
        {"Ah Kd 7c ?", 48, 48},
        {"Ah ? 7c", 49, 49},
        {"Ah Kd 7c", 49, 1},
        {"Ah Kd 7c ? ?", 1, 0},
        {"? ? ? ? ?", 4, 0},
        {"? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ?", 1000000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(BlankFill::dealCount(boardOf(c.board), c.unseen), c.deals);
    }
}

TEST(BlankFillTest, PlanBoundaries)
{
    struct Case {
        int blanks;
        std::int64_t deals;
        std::int64_t liveCombos;
        Plan plan;
    };
    constexpr auto huge = std::numeric_limits<std::int64_t>::max();
    // With two or more blanks a run is exact while deals times live combinations stay at or below
    // 265200. 2352 * 112 = 263424 passes and 2352 * 113 = 265776 does not; 22100 * 12 and 2 *
    // 132600 land on the limit itself. One blank or none is exact at any size. In the last row the
    // product would be 2^63, which overflows a signed 64-bit integer and must still count as too
    // large.
    const std::vector<Case> cases = {
        {2, 2352, 112, Plan::exact(2352)},  {2, 2352, 113, Plan::sampled(200)},
        {3, 22100, 12, Plan::exact(22100)}, {3, 22100, 13, Plan::sampled(200)},
        {2, 2, 132600, Plan::exact(2)},     {2, 2, 132601, Plan::sampled(200)},
        {1, 52, 1326, Plan::exact(52)},     {1, huge, huge, Plan::exact(huge)},
        {0, 1, 5, Plan::exact(1)},          {2, huge / 2 + 1, 2, Plan::sampled(200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.blanks) + " " + std::to_string(c.deals) + " " + std::to_string(c.liveCombos));
        EXPECT_EQ(BlankFill::plan(c.blanks, c.deals, c.liveCombos), c.plan);
    }
}

TEST(BlankFillTest, ExactEnumerationOrder)
{
    const std::vector<Card> unseen = cards("2s 2h 2d 2c");
    // Turns each deal into one string inside the callback, so nothing refers to the span after the
    // callback returns.
    const auto dealt = [&](std::string_view board) {
        std::vector<std::string> deals;
        BlankFill::forEachDeal(boardOf(board), unseen, [&](std::span<const Card> filled) {
            std::string text;
            for (Card c : filled)
                text += c.description();
            deals.push_back(text);
        });
        return deals;
    };

    // Later blanks are permutations of the cards left, in unseen order.
    const std::vector<std::string> later = dealt("Ah Kd 7c ? ?");
    EXPECT_EQ(later, (std::vector<std::string>{"AhKd7c2s2h", "AhKd7c2s2d", "AhKd7c2s2c", "AhKd7c2h2s", "AhKd7c2h2d",
                                               "AhKd7c2h2c", "AhKd7c2d2s", "AhKd7c2d2h", "AhKd7c2d2c", "AhKd7c2c2s",
                                               "AhKd7c2c2h", "AhKd7c2c2d"}));

    // Flop blanks are combinations in increasing position, filled before the later blanks.
    const std::vector<std::string> mixed = dealt("? Kd ? ?");
    // Two flop blanks from four cards give 6 pairs, and each pair leaves 2 cards for the turn: 12
    // deals. The turn changes fastest, so 2s 2h comes with 2d and then 2c before the pair moves
    // on.
    ASSERT_EQ(mixed.size(), 12u);
    EXPECT_EQ(std::vector(mixed.begin(), mixed.begin() + 5),
              (std::vector<std::string>{"2sKd2h2d", "2sKd2h2c", "2sKd2d2h", "2sKd2d2c", "2sKd2c2h"}));
    EXPECT_EQ(mixed.back(), "2dKd2c2h");

    const auto board = boardOf("? ? ? Ah ?");
    const std::vector<std::string> five = dealt("? ? ? Ah ?");
    // Four cards give 4 flops with one card left for the river. The known Ah between the blanks
    // stays in place, and the set below proves that no deal comes twice.
    EXPECT_EQ(std::int64_t(five.size()), BlankFill::dealCount(board, 4));
    EXPECT_EQ(five.front(), "2s2h2dAh2c");
    EXPECT_EQ(five.back(), "2h2d2cAh2s");
    EXPECT_EQ(std::set(five.begin(), five.end()).size(), five.size());
}

TEST(BlankFillTest, OneBlankAveragesEveryCard)
{
    // A single blank is exact whatever the range: the mean over each unseen turn card.
    const Board board = boardOf("Qs 8d 3c ?");
    const auto combos = firstCombos(COMBO_NB);
    // The dead card only leaves the deal, making 52 - 3 - 1 = 48 turns. Combinations that hold 2s
    // still count, in the reference and in the tested call alike.
    const CardMask dead = cards("2s")[0].mask();
    HandStats sum;
    int deals = 0;
    for (Card turn : BlankFill::unseen(board, dead)) {
        const std::vector<Card> filled = {*board[0], *board[1], *board[2], turn};
        sum += BoardCategorizer::categorize(filled, {}, combos, false).stats;
        ++deals;
    }
    EXPECT_EQ(deals, 48);
    SplitMix64 g(7);
    expectSameStats(BlankFill::stats(board, combos, dead, g), sum / double(deals));
    // An exact run must not draw, so the caller's generator stays where it was.
    EXPECT_EQ(g.state(), 7u);
}

TEST(BlankFillTest, ExactRunsCountBlockedDealsAsTheyFall)
{
    // Pocket aces on a king-high flop: quads need both other aces, and a dealt red ace
    // blocks the combination itself.
    const Board board = boardOf("Kc 7s 2d ? ?");
    const std::vector<BlankFill::WeightedCombo> aces = {{combo("AhAd"), 1.0}};
    const HandStats stats = BlankFill::stats(board, aces, 0);
    // The two aces can fall in either order on turn and river, so 2 of 49 * 48 = 2352 deals make
    // quads. The divisor stays 2352 even for deals that block the holding, which is why its total
    // weight falls below 1: only 47 * 46 deals avoid both of its aces.
    EXPECT_DOUBLE_EQ(stats.quads, 2.0 / 2352);
    EXPECT_DOUBLE_EQ(stats.totalCombos, 47.0 * 46 / 2352);
}

TEST(BlankFillTest, PlanDecidesWhetherTheGeneratorIsUsed)
{
    const Board board = boardOf("Kc 7s 2d ? ?");
    struct Case {
        int combos;
        bool sampled;
    };
    // 112 and 113 are the two sides of the limit for 2352 deals. The combinations avoid the flop,
    // so none drops out and shifts the count that the plan sees.
    for (const Case& c : {Case{112, false}, Case{113, true}}) {
        SCOPED_TRACE(c.combos);
        const auto combos = liveCombos(c.combos, "Kc 7s 2d");
        SplitMix64 seeded(BlankFill::sampleSeed);
        SplitMix64 other(12345);
        const HandStats fromSeed = BlankFill::stats(board, combos, 0, seeded);
        const HandStats fromOther = BlankFill::stats(board, combos, 0, other);
        // A moved state shows that cards were drawn. The call without a generator must match one
        // seeded with sampleSeed, and a different seed may change the result only when the run is
        // sampled.
        EXPECT_EQ(seeded.state() != BlankFill::sampleSeed, c.sampled);
        expectSameStats(BlankFill::stats(board, combos, 0), fromSeed);
        EXPECT_EQ(fromSeed.onePair != fromOther.onePair, c.sampled);
    }
}

TEST(BlankFillTest, SampledRunsRepeat)
{
    const Board board = boardOf("? ? ? ? ?");
    const auto combos = firstCombos(COMBO_NB, 0.75);
    const HandStats first = BlankFill::stats(board, combos, 0);
    expectSameStats(BlankFill::stats(board, combos, 0), first);
    // Five known cards leave 47, so 47 * 46 / 2 = 1081 combinations stay live on whatever board is
    // drawn. The total is therefore fixed even though the boards are random.
    EXPECT_DOUBLE_EQ(first.totalCombos, 0.75 * 1081);
    EXPECT_GT(first.onePair, 0);
    EXPECT_GT(first.flush, 0);
}

TEST(BlankFillTest, BoardsWithoutDealsCategoriseTheKnownCards)
{
    const auto combos = firstCombos(200);
    // With 2s as the one card not dead, two blanks can't be filled and there are no deals. The
    // result must then be that of the three known cards, not a division by zero.
    CardMask allButOne = FULL_DECK;
    allButOne &= ~cards("2s")[0].mask();
    struct Case {
        const char* board;
        CardMask dead;
    };
    for (const Case& c : {Case{"Ah Kd 7c", 0}, Case{"Ah Kd 7c 2h", 0}, Case{"Ah Kd 7c ? ?", allButOne}}) {
        SCOPED_TRACE(c.board);
        const Board board = boardOf(c.board);
        std::vector<Card> known;
        for (const auto& e : board)
            if (e)
                known.push_back(*e);
        expectSameStats(BlankFill::stats(board, combos, c.dead),
                        BoardCategorizer::categorize(known, {}, combos, false).stats);
    }
}

TEST(BlankFillTest, NoLiveCombinationsGiveZero)
{
    // Both combinations hold the Ah that lies on the board, so no deal can leave either of them
    // live.
    const std::vector<BlankFill::WeightedCombo> blocked = {{combo("AhKd"), 1.0}, {combo("AhQs"), 1.0}};
    const HandStats stats = BlankFill::stats(boardOf("Ah ? ? ? ?"), blocked, 0);
    expectSameStats(stats, HandStats());
}

// The exact mean as the plain enumeration takes it: every deal categorised with all the
// combinations, the deals summed per card of the first blank, those sums added in turn.
HandStats plainExactMean(const Board& board, const std::vector<BlankFill::WeightedCombo>& combos, CardMask dead)
{
    // Needs a board with at least one blank and at least one possible deal: the index is used on
    // the filled board, and the sum is divided by the number of deals.
    const std::size_t firstBlank = std::size_t(std::find(board.begin(), board.end(), std::nullopt) - board.begin());
    std::vector<HandStats> blocks;
    std::optional<Card> blockCard;
    int deals = 0;
    BlankFill::forEachDeal(board, BlankFill::unseen(board, dead), [&](std::span<const Card> filled) {
        // Deals with the same card in the first blank come one after another, so a change of card
        // starts a new block. The empty optional differs from any card, which makes the first deal
        // open the first block.
        if (filled[firstBlank] != blockCard) {
            blocks.emplace_back();
            blockCard = filled[firstBlank];
        }
        blocks.back() += BoardCategorizer::categorize(filled, {}, combos, false).stats;
        ++deals;
    });
    // Adding the blocks last is not the same as one running sum, because each floating-point
    // addition rounds. The tested code has to reproduce this grouping to give the same bits.
    HandStats sum;
    for (const HandStats& block : blocks)
        sum += block;
    return sum / double(deals);
}

// The combinations of some hand classes, each class at its own weight.
std::vector<BlankFill::WeightedCombo> classes(std::initializer_list<std::pair<const char*, double>> weighted)
{
    std::vector<BlankFill::WeightedCombo> combos;
    for (const auto& [name, weight] : weighted) {
        // Each name must start with two valid rank letters, as the results are dereferenced
        // unchecked. For a pair such as "AA" the third character is the terminating zero, so it
        // counts as not suited.
        const Rank high = *rankFromLetter(std::string_view(name, 1)),
                   low = *rankFromLetter(std::string_view(name + 1, 1));
        for (HandCombo c : HandCombo::all(high, low, name[2] == 's'))
            combos.emplace_back(c, weight);
    }
    return combos;
}

// One combination of each list in turn, the lists being as long.
std::vector<BlankFill::WeightedCombo> interleaved(const std::vector<std::vector<BlankFill::WeightedCombo>>& lists)
{
    std::vector<BlankFill::WeightedCombo> combos;
    // The first list sets the length, so a shorter one after it would be read past its end. AA, QQ
    // and JJ have 6 combinations each and give 18, with the weight changing at every step.
    for (std::size_t i = 0; i < lists[0].size(); ++i)
        for (const auto& list : lists)
            combos.push_back(list[i]);
    return combos;
}

// Twelve combinations that no suit permutation maps onto each other, as a player's range has,
// at weights whose sums round or not.
std::vector<BlankFill::WeightedCombo> blankFillUnrelatedCombos(bool unevenWeights)
{
    std::vector<BlankFill::WeightedCombo> combos;
    // Takes indices 0, 100 and so on up to 1100. Uneven weights run from 0.1 to about 0.7 and
    // start again at the eighth; tenths have no exact binary form, so their sums show any change
    // in the order of addition.
    for (int i = 0; i < 12; ++i)
        combos.emplace_back(HandCombo::fromIndex(i * 100), unevenWeights ? 0.1 * (1 + i % 7) : 1.0);
    return combos;
}

TEST(BlankFillTest, ExactRunsGiveThePlainEnumerationsTotalsBitForBit)
{
    struct Case {
        const char* name;
        const char* board;
        std::vector<BlankFill::WeightedCombo> combos;
        CardMask dead = 0;
    };
    // Twelve combinations on an Unknown flop give 22100 * 12 = 265200, the most that still runs
    // exactly. The rows vary what a shortcut through suit symmetry could get wrong: weights that
    // differ by suit, repeated combinations, dead cards and known cards. Weights in quarters add
    // without rounding, those such as 0.3 do not. Near 1e16 neighbouring doubles lie 2 apart, so
    // adding 1.0 to 1e16 is lost, and the order of the terms decides the total.
    const std::vector<Case> cases = {
        {"aces and kings, one weight", "? ? ?", classes({{"AA", 1.0}, {"KK", 1.0}})},
        {"one weight whose sums round", "? ? ?", classes({{"AA", 0.3}, {"KK", 0.3}})},
        {"weights in quarters", "? ? ?", classes({{"AA", 0.25}, {"KK", 0.75}})},
        {"weights whose sums round", "? ? ?", classes({{"AA", 0.3}, {"KK", 0.7}})},
        {"weights that tell suits apart",
         "? ? ?",
         {{combo("AsAh"), 1.0}, {combo("AdAc"), 0.25}, {combo("AsAd"), 0.25}, {combo("AhAc"), 0.25}}},
        {"interleaved weights whose sums round", "Kh 9h 5c ? ?",
         interleaved({classes({{"AA", 0.1}}), classes({{"QQ", 0.2}}), classes({{"JJ", 0.3}})})},
        // Six river cards. The ace dealt decides which large terms are left and so whether a
        // unit term is swallowed: a deal and its image under swapping spades and diamonds
        // have different totals.
        {"terms that swallow others",
         "Kh 9h 5c 2c ?",
         {{combo("QsJs"), 1.0},
          {combo("AsQs"), 1e16},
          {combo("QdJd"), 1.0},
          {combo("AsJs"), -1e16},
          {combo("AdQd"), 1e16},
          {combo("AdJd"), -1e16}},
         FULL_DECK & ~maskOf(cards("Kh 9h 5c 2c As Ad Qs Qd Js Jd"))},
        {"one suit's combinations", "? ? ?", firstCombos(12, 0.3)},
        {"pairs of suits", "? ? ?", {{combo("AsAh"), 0.3}, {combo("AdAc"), 0.3}, {combo("KsKh"), 0.3}}},
        {"a repeated combination", "? ? ?", {{combo("AsAh"), 0.3}, {combo("AsAh"), 0.3}, {combo("AdAc"), 0.3}}},
        {"turn and river", "Kh 9h 5c ? ?", classes({{"AA", 0.3}, {"AKs", 0.3}, {"QJo", 0.3}, {"98s", 0.3}})},
        {"turn and river, dead cards", "Kh 9h 5c ? ?", classes({{"AA", 1.0}, {"T8s", 1.0}}), combo("2s3d").mask()},
        {"mixed blanks, suits matched in pairs",
         "? Kd ? ?",
         {{combo("AsAh"), 0.3}, {combo("AdAc"), 0.3}, {combo("AsAd"), 0.3}, {combo("AhAc"), 0.3}}},
        {"river", "Qs 8d 3c 2h ?", classes({{"AA", 0.3}, {"KQo", 0.3}, {"76s", 0.3}, {"JTs", 0.3}})},
        {"a repeated board card", "Ah Ah Ah ?", {{combo("AsAc"), 1.0}}, combo("AsAc").mask()},
        {"unrelated combinations, weights whose sums round", "? Kh ?", blankFillUnrelatedCombos(true)},
        {"unrelated combinations, one weight, dead cards", "? ? ?", blankFillUnrelatedCombos(false),
         combo("7c2d").mask()},
        {"unrelated combinations, one weight, a known card", "7c ? ?", blankFillUnrelatedCombos(false)},
        {"unrelated combinations, weights in quarters",
         "? ? Qs",
         {{combo("AhKd"), 0.25}, {combo("Tc9c"), 0.75}, {combo("8s8d"), 0.5}, {combo("5h4d"), 1.0}}},
    };
    ThreadPool pool(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board = boardOf(c.board);
        const HandStats plain = plainExactMean(board, c.combos, c.dead);
        expectSameStats(BlankFill::stats(board, c.combos, c.dead), plain);
        // The same reference serves the pooled run, so splitting the work over threads must not
        // change how the terms are grouped.
        expectSameStats(BlankFill::stats(board, c.combos, c.dead, &pool), plain);
    }
}

} // namespace

TEST(BlankFill, PoolGivesTheSameTotalsAsOneThread)
{
    ThreadPool pool(4);
    std::vector<BlankFill::WeightedCombo> full;
    for (int i = 0; i < COMBO_NB; ++i)
        full.emplace_back(HandCombo::fromIndex(i), i % 3 ? 1.0 : 0.5);
    struct Case {
        const char* board;
        std::vector<BlankFill::WeightedCombo> combos;
    };
    // For the fourth row 2352 * 112 = 263424 stays within the exact limit. The full range on the
    // same flop goes far beyond it and is sampled, while a single blank keeps even the full range
    // exact.
    const Case cases[] = {
        {"? ? ?", firstCombos(12, 0.3)}, // exact: every flop
        {"? ? ?", blankFillUnrelatedCombos(false)},
        {"? ? ?", blankFillUnrelatedCombos(true)},
        {"Kh 9h 5c ? ?", firstCombos(112)}, // exact: the turn and the river
        {"Kh 9h 5c 2d ?", full},            // exact: one blank
        {"Kh 9h 5c ? ?", full},             // sampled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        expectSameStats(BlankFill::stats(boardOf(c.board), c.combos, 0, &pool),
                        BlankFill::stats(boardOf(c.board), c.combos, 0));
    }
}

// Every field's bits of the Unknown flop's exact mean, held as they were first computed, one
// deal at a time.
TEST(BlankFill, UnknownFlopMeansOfUnrelatedCombinationsHoldTheirBits)
{
    const std::pair<bool, std::uint64_t> cases[] = {{false, 0xF1C5E6D37C4B9197ull}, {true, 0x3C91128E9BC9D691ull}};
    for (const auto& [uneven, expected] : cases) {
        SCOPED_TRACE(uneven ? "uneven weights" : "weight 1");
        const HandStats stats = BlankFill::stats(boardOf("? ? ?"), blankFillUnrelatedCombos(uneven), 0);
        signature::Checksum sum;
        // The fields are added in table order, so a new, removed or moved field changes the
        // checksum even if no statistic does.
        for (const auto& f : handStatsFields)
            sum.add(stats.*f.member);
        EXPECT_EQ(sum.value(), expected) << std::hex << sum.value();
        // Shows that the checksum was taken over a filled result, not over one left at zero.
        EXPECT_GT(stats.topPair, 0.0);
    }
}

TEST(BlankFill, StoppedRunCountsNothing)
{
    std::stop_source stop;
    // The stop is requested before the runs begin, so no deal may count. The 12 combinations would
    // run exactly and the 400 would be sampled, which covers both ways, each with and without a
    // pool. A stopped run gives zeros, never a partial mean.
    stop.request_stop();
    ThreadPool pool(2);
    for (ThreadPool* p : {static_cast<ThreadPool*>(nullptr), &pool}) {
        expectSameStats(BlankFill::stats(boardOf("? ? ?"), firstCombos(12), 0, p, stop.get_token()), HandStats());
        expectSameStats(BlankFill::stats(boardOf("Kh 9h 5c ? ?"), firstCombos(400), 0, p, stop.get_token()),
                        HandStats());
    }
}

TEST(BlankFill, BoardThatRepeatsACardIsValuedByTheMaskAlgorithm)
{
    // Ah three times with AsAc is four of a kind on every deal; the dead cards keep the
    // holding live on all of them.
    const auto combos = std::vector<BlankFill::WeightedCombo>{{combo("AsAc"), 1.0}};
    // The repeated Ah is one card of the deck and the dead cards are two more, leaving 49 turns.
    // Each adds exactly 1 to quads, so 49 / 49 can be compared without tolerance.
    const HandStats stats = BlankFill::stats(boardOf("Ah Ah Ah ?"), combos, combo("AsAc").mask());
    EXPECT_EQ(stats.quads, 1.0);
    EXPECT_EQ(stats.totalCombos, 1.0);
    EXPECT_EQ(stats.noBoardInteraction, 0.0);
}
