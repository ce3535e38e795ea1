/*
 * Tests BoardCategorizer by properties: random and hand-picked boards are categorised with a range
 * of all two-card combinations, and the resulting sets and totals must obey rules that hold on any
 * board. Check categorises one board and answers questions about the result; the check functions
 * share it and compare sets with sets, weights with totals, and both with HandEvaluator and
 * DrawDetector. Literal restates the rules for one combination, and checkAgainstLiteralRules looks
 * up the class names it returns in the sets. Other tests set the categoriser's entry points
 * against each other, or one deal against its relabelled image. Boards and weights come from one
 * seeded generator per test, so an added or removed draw changes what follows it.
 */
#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/board/DrawDetector.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "tests/CorvaneCore/support/CardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace corvane;
using BoardCategorizer::Categorization;
using BoardCategorizer::WeightedCombo;

namespace {

// Weights in quarters keep every sum exact, whatever the order of addition.
std::vector<WeightedCombo> fullRange(std::mt19937_64& rng)
{
    std::vector<WeightedCombo> range;
    // The draw is 0 to 3, so weights run from 0.25 to 1 and are never zero.
    // checkMembersMatchTotals relies on this when it takes a total above zero to mean a set with
    // members.
    for (int i = 0; i < COMBO_NB; ++i)
        range.emplace_back(HandCombo::fromIndex(i), 0.25 * double(1 + rng() % 4));
    return range;
}

std::vector<Card> randomBoard(std::mt19937_64& rng, int size)
{
    // Shuffling a copy of the whole deck and taking a prefix gives distinct cards in deal order:
    // the first three are the flop, then turn and river. A size of 0 gives an empty board; more
    // than the deck holds would run past its end.
    std::vector<Card> deck(Deck::all.begin(), Deck::all.end());
    std::shuffle(deck.begin(), deck.end(), rng);
    return {deck.begin(), deck.begin() + size};
}

std::string text(const std::vector<Card>& board)
{
    std::string t;
    for (Card c : board)
        t += c.description() + " ";
    return t;
}

// Holds one categorisation, made with no villain combinations and with member sets switched on,
// plus a map from combination index to weight. The queries below rebuild totals and partitions
// from the sets, so that a total and its set can be checked independently.
class Check {
public:
    Check(const std::vector<Card>& board, const std::vector<WeightedCombo>& range)
        : mBoard(board), mResult(BoardCategorizer::categorize(board, {}, range, true))
    {
        // Built from validCombos and not from the input range, so a combination that shares a card
        // with the board has no entry here.
        for (const auto& [combo, weight] : mResult.validCombos)
            mWeight[combo.index()] = weight;
    }

    const Categorization& result() const { return mResult; }
    const HandStats& stats() const { return mResult.stats; }

    ComboSet members(std::string_view key) const
    {
        // The map leaves out empty sets, so a missing key reads as an empty set. A misspelt key
        // looks the same, and a check against it could pass without testing anything.
        const ComboSet* set = mResult.members.find(key);
        return set ? *set : ComboSet();
    }

    double weightOf(const ComboSet& set) const
    {
        double w = 0;
        // at() throws for a combination that is not valid on this board, so a set holding a
        // blocked combination fails the test instead of adding nothing.
        for (HandCombo c : set)
            w += mWeight.at(c.index());
        return w;
    }

    // The valid combinations that meet a test.
    template<typename Test>
    ComboSet where(Test test) const
    {
        ComboSet set;
        for (const auto& [combo, weight] : mResult.validCombos)
            if (test(combo))
                set.insert(combo);
        return set;
    }

    HandCategory category(HandCombo c) const
    {
        // Asks the evaluator directly, which makes the category independent of the categoriser's
        // own sets.
        const Card hole[] = {c.card1(), c.card2()};
        return HandEvaluator::evaluate(hole, mBoard).category;
    }

    // How many of the keys' sets hold the combination.
    int countIn(HandCombo c, const std::vector<std::string_view>& keys) const
    {
        // contains() adds 0 or 1 per key. A result of 1 over a list of classes shows that they
        // split the parent set with neither gap nor overlap for this combination.
        int n = 0;
        for (auto k : keys)
            n += members(k).contains(c);
        return n;
    }

    ComboSet unite(const std::vector<std::string_view>& keys) const
    {
        // A combination found under several keys goes in once, so a union says nothing about
        // overlap; countIn is the tool for that.
        ComboSet set;
        for (auto k : keys)
            for (HandCombo c : members(k))
                set.insert(c);
        return set;
    }

    bool subset(std::string_view inner, std::string_view outer) const
    {
        // An empty inner set passes, which is wanted on boards where the class cannot occur.
        const ComboSet o = members(outer);
        for (HandCombo c : members(inner))
            if (!o.contains(c))
                return false;
        return true;
    }

private:
    std::vector<Card> mBoard;
    Categorization mResult;
    std::unordered_map<int, double> mWeight;
};

// Ties the two forms of the result together: the weight of each keyed field's set must be exactly
// its total, and the set must be present just when the total is above zero. It also covers keys
// such as setTrips and flushDraw that are unions of narrower sets.
void checkMembersMatchTotals(const Check& check)
{
    const auto& stats = check.stats();
    for (const auto& f : handStatsFields) {
        // Fields without a map key have a total but no member set, so there is nothing to compare.
        if (f.mapKey.empty())
            continue;
        SCOPED_TRACE(std::string(f.name));
        const ComboSet set = check.members(f.mapKey);
        // Comparing doubles for equality works because the weights are quarters; ranges with other
        // weights would need a tolerance or a fixed order of addition.
        EXPECT_EQ(check.weightOf(set), stats.*f.member);
        EXPECT_EQ(check.result().members.find(f.mapKey) != nullptr, stats.*f.member > 0);
    }
    for (auto key : check.result().members.keys())
        EXPECT_FALSE(check.result().members.find(key)->isEmpty()) << key;
    EXPECT_EQ(check.members("setTrips"), check.unite({"set", "trips"}));
    EXPECT_EQ(check.members("otherTwoPair"), check.unite({"topBottomPair", "bottomTwoPair"}));
    EXPECT_EQ(check.members("flushDraw"), check.unite({"nutFlushDraw", "nonNutFlushDraw"}));
    EXPECT_EQ(check.weightOf(check.members("otherTwoPair")), stats.otherTwoPair());
    EXPECT_EQ(check.weightOf(check.members("flushDraw")), stats.flushDraw());
}

// Compares the made-hand sets with the evaluator's categories, then requires the finer classes to
// split their parent exactly, first by membership and then by weight.
void checkMadeHands(const Check& check)
{
    const auto& s = check.stats();
    auto ofCategory = [&](HandCategory cat) {
        return check.where([&](HandCombo c) { return check.category(c) == cat; });
    };
    EXPECT_EQ(check.members("onePair"), ofCategory(HandCategory::onePair));
    EXPECT_EQ(check.members("twoPair"), ofCategory(HandCategory::twoPair));
    EXPECT_EQ(check.members("setTrips"), ofCategory(HandCategory::threeOfAKind));
    EXPECT_EQ(check.members("straight"), ofCategory(HandCategory::straight));
    EXPECT_EQ(check.members("flush"), ofCategory(HandCategory::flush));
    EXPECT_EQ(check.members("fullHouse"), ofCategory(HandCategory::fullHouse));
    EXPECT_EQ(check.members("quads"), ofCategory(HandCategory::fourOfAKind));
    EXPECT_EQ(check.members("royalFlush"), ofCategory(HandCategory::royalFlush));
    // The evaluator gives royal flushes a category of their own, while the straightFlush set takes
    // them in as well, so a subset is asked for here and not equality with a category.
    EXPECT_TRUE(check.subset("royalFlush", "straightFlush"));

    for (HandCombo c : check.members("twoPair"))
        EXPECT_EQ(check.countIn(c, {"topTwoPair", "topBottomPair", "bottomTwoPair"}), 1) << c.description();
    // boardOnlyOnePair is among the kinds because on a paired board a holding may add no pair of
    // its own, and it must still be counted once.
    for (HandCombo c : check.members("onePair"))
        EXPECT_EQ(
            check.countIn(c, {"overpair", "topPair", "middlePair", "bottomPair", "pocketPair", "boardOnlyOnePair"}), 1)
            << c.description();
    for (HandCombo c : check.members("setTrips"))
        EXPECT_EQ(check.countIn(c, {"set", "trips"}), 1) << c.description();
    for (HandCombo c : check.members("straight"))
        EXPECT_EQ(check.countIn(c, {"nutStraight", "nonNutStraight"}), 1) << c.description();
    for (HandCombo c : check.members("flush"))
        EXPECT_EQ(check.countIn(c, {"nutFlush", "nonNutFlush"}), 1) << c.description();

    EXPECT_EQ(s.twoPair, s.topTwoPair + s.topBottomPair + s.bottomTwoPair);
    EXPECT_EQ(s.onePair, s.overpair + s.topPair + s.middlePair + s.bottomPair + s.pocketPair + s.boardOnlyOnePair);
    EXPECT_EQ(s.straight, s.nutStraight + s.nonNutStraight);
    EXPECT_EQ(s.flush, s.nutFlush + s.nonNutFlush);
    EXPECT_EQ(check.weightOf(ofCategory(HandCategory::threeOfAKind)), s.set + s.trips);
}

// The first half checks how the draw classes relate to each other and runs on any street. The
// second half derives each class anew from DrawDetector and applies while there are cards to come.
void checkDraws(const Check& check, const std::vector<Card>& board)
{
    const auto& s = check.stats();
    for (HandCombo c : check.members("comboDraw"))
        EXPECT_EQ(check.countIn(c, {"comboOESDNutFD", "comboOESDNonNutFD", "comboDoubleGutshotNutFD",
                                    "comboDoubleGutshotNonNutFD", "comboGutshotNutFD", "comboGutshotNonNutFD"}),
                  1)
            << c.description();
    // A combo draw pairs one straight-draw grade with a nut or non-nut flush draw, which gives six
    // classes whose totals must add up to comboDraw.
    EXPECT_EQ(s.comboDraw, s.comboOESDNutFD + s.comboOESDNonNutFD + s.comboDoubleGutshotNutFD +
                               s.comboDoubleGutshotNonNutFD + s.comboGutshotNutFD + s.comboGutshotNonNutFD);
    EXPECT_EQ(check.members("flushDraw"), check.unite({"oneCardFlushDraw", "twoCardFlushDraw"}));
    EXPECT_EQ(s.flushDraw(), s.oneCardFlushDraw + s.twoCardFlushDraw);
    EXPECT_TRUE(check.subset("doubleGutshot", "gutshot"));
    EXPECT_TRUE(check.subset("oneCardOESD", "oesd"));
    EXPECT_TRUE(check.subset("twoCardOESD", "oesd"));
    // At most one, not exactly one: an open-ended draw may fall in neither the one-card nor the
    // two-card class, but it may not be in both, nor be a gutshot as well.
    for (HandCombo c : check.members("oesd"))
        EXPECT_LE(check.countIn(c, {"oneCardOESD", "twoCardOESD", "gutshot"}), 1) << c.description();

    // The draw terms, straight from the detector, for every valid combination.
    if (board.size() > 4)
        return;
    const CardMask boardMask = maskOf(board);
    const ComboSet flushDraws = check.members("flushDraw"), oesd = check.members("oesd"),
                   gutshot = check.members("gutshot"), doubleGutshot = check.members("doubleGutshot"),
                   backdoor = check.members("backdoorStraightDraw");
    for (const auto& [c, w] : check.result().validCombos) {
        const Card hole[] = {c.card1(), c.card2()};
        const auto outs = DrawDetector::straightOuts(hole, board);
        // Counts the hero's outs that are also end ranks. Two or more make an open-ended draw;
        // outs with fewer than two ends make a gutshot, and a double gutshot when there are at
        // least two of them. That is why doubleGutshot lies within gutshot and neither meets oesd.
        const int ends = std::popcount(unsigned(outs.heroOuts & DrawDetector::straightOutRanks(outs.ranks).ends));
        // Straight draws stop counting once the hand is a flush or better, but a made straight may
        // still have one. The flush-draw comparison below has no such limit.
        const bool belowFlush = check.category(c) <= HandCategory::straight;
        EXPECT_EQ(flushDraws.contains(c), DrawDetector::hasFlushDraw(c.mask(), c.mask() | boardMask))
            << c.description();
        EXPECT_EQ(oesd.contains(c), belowFlush && ends >= 2) << c.description();
        EXPECT_EQ(gutshot.contains(c), belowFlush && outs.heroOuts && ends < 2) << c.description();
        EXPECT_EQ(doubleGutshot.contains(c), belowFlush && std::popcount(outs.heroOuts) >= 2 && ends < 2)
            << c.description();
        // A backdoor straight draw needs two more cards, so it exists on the flop alone, and any
        // direct straight out rules it out.
        EXPECT_EQ(backdoor.contains(c), board.size() == 3 && belowFlush && !outs.heroOuts &&
                                            DrawDetector::hasBackdoorStraightDraw(hole, board))
            << c.description();
    }
}

// Checks the classes for hands without a pair or better. Every bluff candidate must fall in
// exactly one showdown, blocker or backdoor class, and nothing else may fall in any.
void checkNoMadeHand(const Check& check, int boardSize)
{
    const auto& s = check.stats();
    EXPECT_TRUE(check.subset("kingHigh", "highCard"));
    EXPECT_TRUE(check.subset("queenHigh", "highCard"));
    // aceHigh stands beside highCard and not inside it, unlike kingHigh and queenHigh. highCard
    // therefore covers fewer combinations than the evaluator's high-card category, which is what
    // highCards below holds.
    for (HandCombo c : check.members("aceHigh"))
        EXPECT_FALSE(check.members("highCard").contains(c)) << c.description();

    const ComboSet highCards = check.where([&](HandCombo c) { return check.category(c) == HandCategory::highCard; });
    const ComboSet draws = check.unite({"flushDraw", "oesd", "gutshot"});
    ComboSet bluffs;
    // On the river no draw is left, so every high-card hand is a candidate. Before that, a flush
    // draw, open-ended draw or gutshot takes the hand out of the candidates.
    for (HandCombo c : highCards)
        if (boardSize == 5 || !draws.contains(c))
            bluffs.insert(c);
    const std::vector<std::string_view> classes =
        boardSize == 5 ? std::vector<std::string_view>{"straightAndFlushBlockers", "flushBlockers", "straightBlockers",
                                                       "aceHighShowdown", "noShowdownNoDraw"}
                       : std::vector<std::string_view>{"backdoorOnlyDraw", "aceHighShowdown", "noShowdownNoDraw"};
    for (HandCombo c : highCards)
        EXPECT_EQ(check.countIn(c, classes), bluffs.contains(c) ? 1 : 0) << c.description();
    // All six classes are united whatever the street, so a river blocker class that fills on the
    // flop, or a combination with a made hand, makes the union differ from the candidates.
    EXPECT_EQ(check.unite({"straightAndFlushBlockers", "flushBlockers", "straightBlockers", "aceHighShowdown",
                           "noShowdownNoDraw", "backdoorOnlyDraw"}),
              bluffs);
    EXPECT_EQ(s.bluffCandidates(), check.weightOf(bluffs));
    for (HandCombo c : check.members("highCard"))
        EXPECT_TRUE(highCards.contains(c)) << c.description();
}

// Requires a total of zero for classes that cannot exist on a street: live draws and overcards on
// the river, busted draws and blockers before it, backdoor draws off the flop.
void checkStreets(const HandStats& s, int boardSize)
{
    auto zero = [&](std::initializer_list<double HandStats::*> fields) {
        // fieldIndex turns the member pointer back into a table position so that a failure can
        // name the field.
        for (auto f : fields)
            EXPECT_EQ(s.*f, 0) << handStatsFields[fieldIndex(f)].name;
    };
    if (boardSize == 5)
        zero({&HandStats::overcards, &HandStats::oneOvercard, &HandStats::boardOnlyStraightDraw, &HandStats::comboDraw,
              &HandStats::nutFlushDraw, &HandStats::nonNutFlushDraw, &HandStats::oesd, &HandStats::gutshot,
              &HandStats::backdoorFlushDraw, &HandStats::backdoorStraightDraw, &HandStats::relTwoOvercards,
              &HandStats::relOneOvercard});
    else
        zero({&HandStats::bustedFlushDraw, &HandStats::bustedOESD, &HandStats::bustedBackdoorFD,
              &HandStats::bustedDoubleGutshot, &HandStats::bustedGutshot, &HandStats::straightAndFlushBlockers,
              &HandStats::flushBlockers, &HandStats::straightBlockers, &HandStats::relBustedGutshot,
              &HandStats::relFlushBlockers});
    if (boardSize != 3)
        zero({&HandStats::backdoorFlushDraw, &HandStats::backdoorStraightDraw, &HandStats::backdoorOnlyDraw,
              &HandStats::relBackdoorOnlyDraw});
    if (boardSize != 4)
        zero({&HandStats::boardOnlyFlushDraw});
}

// Pairs each absolute no-made-hand total with its relative one. The pairs are spelt out because
// the names do not all follow one pattern: overcards goes with relTwoOvercards.
constexpr std::pair<double HandStats::*, double HandStats::*> relativeFields[] = {
    {&HandStats::overcards, &HandStats::relTwoOvercards},
    {&HandStats::oneOvercard, &HandStats::relOneOvercard},
    {&HandStats::aceHigh, &HandStats::relAceHigh},
    {&HandStats::kingHigh, &HandStats::relKingHigh},
    {&HandStats::queenHigh, &HandStats::relQueenHigh},
    {&HandStats::aceHighShowdown, &HandStats::relAceHighShowdown},
    {&HandStats::noShowdownNoDraw, &HandStats::relNoShowdownNoDraw},
    {&HandStats::straightAndFlushBlockers, &HandStats::relStraightAndFlushBlockers},
    {&HandStats::flushBlockers, &HandStats::relFlushBlockers},
    {&HandStats::straightBlockers, &HandStats::relStraightBlockers},
    {&HandStats::bustedFlushDraw, &HandStats::relBustedFlushDraw},
    {&HandStats::bustedOESD, &HandStats::relBustedOESD},
    {&HandStats::bustedBackdoorFD, &HandStats::relBustedBackdoorFD},
    {&HandStats::bustedDoubleGutshot, &HandStats::relBustedDoubleGutshot},
    {&HandStats::bustedGutshot, &HandStats::relBustedGutshot},
    {&HandStats::backdoorOnlyDraw, &HandStats::relBackdoorOnlyDraw},
};

// On an unpaired board the relative classes must equal the absolute ones in both members and
// weight; on a paired board they may be larger.
void checkRelative(const Check& check, const std::vector<Card>& board)
{
    RankMask seen = 0;
    bool paired = false;
    for (Card c : board) {
        // The rank is tested before its own bit is set, or every card would count as a pair. On K
        // K 7 the second king finds the first one's bit.
        paired |= (seen & rankBit(c.rank())) != 0;
        seen |= rankBit(c.rank());
    }
    for (const auto& [absolute, relative] : relativeFields) {
        const auto& a = handStatsFields[fieldIndex(absolute)];
        const auto& r = handStatsFields[fieldIndex(relative)];
        SCOPED_TRACE(std::string(r.name));
        // A relative class widens its absolute one by the combinations that play a board pair.
        EXPECT_TRUE(check.subset(a.mapKey, r.mapKey));
        if (!paired) {
            EXPECT_EQ(check.members(a.mapKey), check.members(r.mapKey));
            EXPECT_EQ(check.stats().*absolute, check.stats().*relative);
        }
    }
}

} // namespace

TEST(BoardCategorizerProperties, HoldOnRandomBoardsOverTheFullRange)
{
    std::mt19937_64 rng(20261216);
    for (int boardSize : {3, 4, 5})
        for (int round = 0; round < 25; ++round) {
            const auto board = randomBoard(rng, boardSize);
            const auto range = fullRange(rng);
            SCOPED_TRACE(text(board));
            const Check check(board, range);
            // The number of ways to choose two cards from those off the board: 49 * 48 / 2 = 1176
            // on the flop, 1128 on the turn and 1081 on the river.
            EXPECT_EQ(check.result().validCombos.size(), std::size_t((52 - boardSize) * (51 - boardSize) / 2));
            checkMembersMatchTotals(check);
            checkMadeHands(check);
            checkDraws(check, board);
            checkNoMadeHand(check, boardSize);
            checkStreets(check.stats(), boardSize);
            checkRelative(check, board);
        }
}

TEST(BoardCategorizerProperties, PairedBoardsWidenTheRelativeClasses)
{
    // Boards with pairs, trips and quads, where holdings can play the board.
    const char* boards[] = {"Ks Kd 7c",       "9s 9d 4c 4h",    "7s 7d 7c 2h",
                            "Qs Qd Qc Qh 3s", "As Ad 8c 8h 3d", "Js Jd 5c 5h 2d"};
    std::mt19937_64 rng(7);
    for (const char* text : boards) {
        SCOPED_TRACE(text);
        const auto board = test::cards(text);
        const Check check(board, fullRange(rng));
        checkMembersMatchTotals(check);
        checkMadeHands(check);
        checkNoMadeHand(check, int(board.size()));
        checkRelative(check, board);
        double relative = 0, absolute = 0;
        for (const auto& [a, r] : relativeFields) {
            absolute += check.stats().*a;
            relative += check.stats().*r;
        }
        // checkRelative has already shown that no class shrinks, so a larger sum means at least
        // one really widened. For example, Ah Qd on Ks Kd 7c is one pair by the evaluator, yet
        // plays the board's kings and counts as relative ace high.
        EXPECT_GT(relative, absolute);
    }
}

// Three routes to the same totals must agree: categorising with member sets, categorising without
// them, and the stats form that takes a dead-card mask and a WeightedRange. Boards of one and two
// cards are included.
TEST(BoardCategorizerProperties, MembersAndTheStatsFormChangeNoTotal)
{
    std::mt19937_64 rng(99);
    for (int boardSize : {1, 2, 3, 4, 5})
        for (int round = 0; round < 6; ++round) {
            const auto board = randomBoard(rng, boardSize);
            const auto range = fullRange(rng);
            SCOPED_TRACE(text(board));
            // A few villain combinations make their cards dead.
            std::vector<WeightedCombo> villain;
            // The weight of 0.0 is deliberate input: a villain combination must block its cards
            // even at zero weight. Draws may repeat or overlap the board, which the masks absorb.
            for (int i = 0; i < 3; ++i)
                villain.emplace_back(HandCombo::fromIndex(int(rng() % COMBO_NB)), 0.0);
            const auto with = BoardCategorizer::categorize(board, villain, range, true);
            const auto without = BoardCategorizer::categorize(board, villain, range, false);
            CardMask dead = 0;
            for (const auto& [c, w] : villain)
                dead |= c.mask();
            // An unordered map loses the order of the range, and the totals still have to match
            // exactly; quarter weights make that a fair demand.
            std::unordered_map<HandCombo, double> weights(range.begin(), range.end());
            const HandStats fast = BoardCategorizer::stats(board, dead, WeightedRange(weights));
            EXPECT_TRUE(without.members.isEmpty());
            for (const auto& f : handStatsFields) {
                EXPECT_EQ(with.stats.*f.member, without.stats.*f.member) << f.name;
                EXPECT_EQ(with.stats.*f.member, fast.*f.member) << f.name;
            }
            const CardMask blocked = dead | maskOf(board);
            std::vector<WeightedCombo> valid;
            // copy_if keeps the input order, so validCombos must hold the unblocked entries with
            // their weights and in the order they were given.
            std::copy_if(range.begin(), range.end(), std::back_inserter(valid),
                         [&](const WeightedCombo& e) { return !(e.first.mask() & blocked); });
            EXPECT_EQ(with.validCombos, valid);
        }
}

// The per-combination rules once more, written step by step on rank values and card lists the
// way they read, with the detector's card forms: the categoriser must agree with them on
// every combination of random boards, paired ones included.
namespace {

// One combination on one board, with the rules written over plain card lists and rank values from
// 2 to 14. The hand results are worked out once in the constructor, and the kind functions return
// class names for checkAgainstLiteralRules to look up.
struct Literal {
    std::vector<Card> hole;
    std::vector<Card> board;
    std::vector<Card> cards;
    HandResult result;
    HandResult boardResult;

    Literal(HandCombo c, const std::vector<Card>& b) : hole{c.card1(), c.card2()}, board(b)
    {
        cards = hole;
        cards.insert(cards.end(), board.begin(), board.end());
        result = HandEvaluator::evaluate(hole, board);
        // The board is a hand of its own only with five cards. On shorter boards boardResult stays
        // at its default, and plays() returns before reading it.
        if (board.size() == 5)
            boardResult = HandEvaluator::evaluate5(board);
    }

    // The rules take the first hole card as the higher one; the ace test in noMadeHand looks at
    // high() alone. They depend on card1 not ranking below card2.
    int high() const { return rawValue(hole[0].rank()); }
    int low() const { return rawValue(hole[1].rank()); }
    // A tie with the board does not count as playing. On Q Q Q Q 3 an ace beats the 3 as kicker
    // and plays, while on Q Q Q Q A it merely equals the board.
    bool plays() const { return board.size() < 5 || result > boardResult; }

    std::vector<int> boardValues() const
    {
        std::vector<int> v;
        for (Card c : board)
            v.push_back(rawValue(c.rank()));
        // Sorting through reverse iterators gives descending order, so front() is the top board
        // rank and back() the bottom. Duplicates stay in.
        std::sort(v.rbegin(), v.rend());
        return v;
    }
    int boardCount(int value) const
    {
        int n = 0;
        for (Card c : board)
            n += rawValue(c.rank()) == value;
        return n;
    }
    int allCount(int value) const { return boardCount(value) + (high() == value) + (low() == value); }
    bool onBoard(int value) const { return boardCount(value) > 0; }

    // Grades the straight draw: 0 for none or for a hand better than a straight, 2 for two or more
    // outs at the ends, 1 for any other outs.
    int grade() const
    {
        const auto outs = DrawDetector::straightOuts(hole, board);
        if (result.category > HandCategory::straight || !outs.heroOuts)
            return 0;
        const auto ends = DrawDetector::straightOutRanks(outs.ranks).ends;
        return std::popcount(unsigned(outs.heroOuts & ends)) >= 2 ? 2 : 1;
    }
    bool flushDraw() const { return DrawDetector::hasFlushDraw(hole, cards); }

    // Names the pair the hole cards make, and needs a non-empty board. On K 9 4, pocket aces are
    // an overpair, pocket tens a pocketPair, and a single 9 a middlePair. On a one-card board the
    // top test comes first, so a match is topPair.
    std::string onePairKind() const
    {
        const auto v = boardValues();
        if (high() == low())
            return high() > v.front() ? "overpair" : "pocketPair";
        for (int h : {high(), low()})
            if (onBoard(h))
                return h == v.front() ? "topPair" : h == v.back() ? "bottomPair" : "middlePair";
        // The pair lies wholly on the board. The empty name equals none of the kinds, so the
        // combination is expected in none of their sets.
        return "";
    }

    std::string twoPairKind() const
    {
        std::vector<int> u = boardValues();
        // unique drops adjacent repeats only, which is enough because the values are sorted. On K
        // K 7 5 2 this leaves 13, 7, 5, 2, so second is the 7 and not the other king.
        u.erase(std::unique(u.begin(), u.end()), u.end());
        if (u.empty())
            return "bottomTwoPair";
        const int top = u[0], second = u.size() > 1 ? u[1] : u[0];
        std::vector<int> holePairs;
        if (high() != low()) {
            for (int h : {high(), low()})
                if (onBoard(h))
                    holePairs.push_back(h);
        } else {
            holePairs.push_back(high());
        }
        // Finds the two pairs that are actually played: hole pairs and board pairs together,
        // sorted, with the best two kept. Holding 7 5 on K K 7 5 2 gives 13, 7, 5 and keeps 13 and
        // 7, so the fives drop out.
        std::vector<int> p = holePairs;
        for (int r = 14; r >= 2; --r)
            if (boardCount(r) >= 2)
                p.push_back(r);
        std::sort(p.rbegin(), p.rend());
        p.erase(std::unique(p.begin(), p.end()), p.end());
        p.resize(std::min<std::size_t>(p.size(), 2));
        auto isHolePair = [&](int r) { return std::find(holePairs.begin(), holePairs.end(), r) != holePairs.end(); };
        // Both hole cards pair different board ranks and both pairs count. On K 9 4, K9 is
        // topTwoPair, K4 topBottomPair and 94 bottomTwoPair.
        if (high() != low() && p.size() == 2 && isHolePair(p[0]) && isHolePair(p[1])) {
            if (p[0] == u[0] && p[1] == u[1])
                return "topTwoPair";
            return p[0] == top ? "topBottomPair" : "bottomTwoPair";
        }
        // One played pair at most comes from the hole, and its rank is compared with the second
        // board rank. Pocket eights on K K 5 give 8 >= 5 and topBottomPair, on K K 9
        // bottomTwoPair. Zero means that the board supplies both pairs.
        int mine = 0;
        for (int r : p)
            if (isHolePair(r))
                mine = std::max(mine, r);
        if (!mine)
            return "bottomTwoPair";
        return mine >= second ? "topBottomPair" : "bottomTwoPair";
    }

    std::vector<int> straightOf(int top) const
    {
        // The ace is stored as 14, so the five-high straight has to name it as such; the general
        // formula would ask for a rank of 1.
        if (top == 5)
            return {14, 2, 3, 4, 5};
        return {top - 4, top - 3, top - 2, top - 1, top};
    }

    // Tells whether the board alone supplies the part of the hand that names its category. Kickers
    // are ignored, which makes this different from plays(): an ace on K K 7 plays the board's pair
    // all the same.
    bool playsTheBoard() const
    {
        const int top = int(result.tiebreaker);
        // Lists the ranks held often enough over hole and board, highest first, so index 0 is the
        // best. The cases below index the list unchecked and rely on the category to guarantee the
        // entries.
        auto ranksWith = [&](int atLeast, bool exactly) {
            std::vector<int> v;
            for (int r = 14; r >= 2; --r)
                if (exactly ? allCount(r) == atLeast : allCount(r) >= atLeast)
                    v.push_back(r);
            return v;
        };
        switch (result.category) {
        case HandCategory::highCard: return false;
        case HandCategory::onePair: return boardCount(ranksWith(2, false)[0]) >= 2;
        case HandCategory::twoPair: {
            // Three pairs are possible, and the first two are the ones that count. Pocket threes
            // on K K 5 5 2 give 13, 5, 3, and both counted pairs are on the board.
            const auto pairs = ranksWith(2, false);
            return boardCount(pairs[0]) >= 2 && boardCount(pairs[1]) >= 2;
        }
        case HandCategory::threeOfAKind: return boardCount(ranksWith(3, true)[0]) >= 3;
        case HandCategory::straight:
            for (int r : straightOf(top))
                if (!onBoard(r))
                    return false;
            return true;
        case HandCategory::flush:
            for (Suit s : allSuits) {
                std::vector<int> suited;
                for (Card c : board)
                    if (c.suit() == s)
                        suited.push_back(rawValue(c.rank()));
                if (suited.size() < 5)
                    continue;
                // With five suited cards on the board, a hole card matters only if it beats the
                // lowest of them. On Ah Kh 8h 6h 3h, the 4h improves the flush and the 2h does
                // not.
                const int lowest = *std::min_element(suited.begin(), suited.end());
                for (Card c : hole)
                    if (c.suit() == s && rawValue(c.rank()) > lowest)
                        return false;
                return true;
            }
            return false;
        case HandCategory::fullHouse: {
            // Takes the highest trips and then the highest other rank held at least twice. On 9 9
            // 9 4 4 pocket fives make the pair 5, which is not on the board, so the answer is
            // false; a single 4 leaves the pair at 4 and the answer true.
            const int t = ranksWith(3, false)[0];
            int p = 0;
            for (int r : ranksWith(2, false))
                if (r != t && !p)
                    p = r;
            return boardCount(t) >= 3 && boardCount(p) >= 2;
        }
        case HandCategory::fourOfAKind: return boardCount(ranksWith(4, false)[0]) == 4;
        case HandCategory::straightFlush:
        case HandCategory::royalFlush:
            for (Suit s : allSuits) {
                bool all = true;
                // Each card is looked for by rank and suit together, since the ranks alone could
                // be on the board in mixed suits.
                for (int r : straightOf(top))
                    all = all && std::find(board.begin(), board.end(), Card(*rankFromRaw(r), s)) != board.end();
                if (all)
                    return true;
            }
            return false;
        }
        return false;
    }

    // The no-made-hand classes by absolute field name.
    std::vector<std::string> noMadeHand(bool relative) const
    {
        // The relative flag controls noBoardInteraction alone, because that class is checked
        // against highCard and has no relative counterpart. All other classes follow the same
        // rules in both passes.
        std::vector<std::string> out;
        const std::size_t b = board.size();
        const bool ace = high() == 14;
        const int highRank = std::max(high(), low());
        const bool draw = flushDraw() || grade() != 0;
        // A pocket pair can get here in the relative pass: threes on 9 9 4 4 play both board
        // pairs. It is kept out of the overcard classes.
        if (b <= 4 && high() != low()) {
            const int over = (high() > boardValues().front()) + (low() > boardValues().front());
            if (over == 2)
                out.push_back("overcards");
            if (over == 1)
                out.push_back("oneOvercard");
        }
        if (ace) {
            if (plays())
                out.push_back("aceHigh");
        } else {
            if (!relative)
                out.push_back("noBoardInteraction");
            if (plays() && highRank == 13)
                out.push_back("kingHigh");
            if (plays() && highRank == 12)
                out.push_back("queenHigh");
        }
        if (b <= 4) {
            // A live draw ends the list early, since such a hand is no bluff candidate. This
            // matches the candidate set built in checkNoMadeHand.
            if (draw)
                return out;
            if (b == 3 &&
                (DrawDetector::backdoorFlushSuit(hole, cards) || DrawDetector::hasBackdoorStraightDraw(hole, board)))
                out.push_back("backdoorOnlyDraw");
            else
                out.push_back(ace ? "aceHighShowdown" : "noShowdownNoDraw");
            return out;
        }
        // The river rules look back at earlier streets, so the order of the board matters: the
        // first three cards are the flop and the fourth is the turn.
        const std::vector<Card> flop(board.begin(), board.begin() + 3), turn(board.begin(), board.begin() + 4);
        auto with = [&](const std::vector<Card>& street) {
            auto v = hole;
            v.insert(v.end(), street.begin(), street.end());
            return v;
        };
        auto straightDraw = [&](const std::vector<Card>& street) {
            const auto outs = DrawDetector::straightOuts(hole, street);
            const int ends = std::popcount(unsigned(outs.heroOuts & DrawDetector::straightOutRanks(outs.ranks).ends));
            return std::pair{std::popcount(unsigned(outs.heroOuts)), ends};
        };
        const auto [flopOuts, flopEnds] = straightDraw(flop);
        const auto [turnOuts, turnEnds] = straightDraw(turn);
        const auto backdoorSuit = DrawDetector::backdoorFlushSuit(hole, with(flop));
        // Counts the flop's backdoor suit over all seven cards. Four means that one card was
        // missing for the flush; without a backdoor suit the count stays 0.
        int backdoorCards = 0;
        for (Card c : cards)
            backdoorCards += backdoorSuit && c.suit() == *backdoorSuit;
        // The chain gives at most one busted class, and the first match wins: flush draw,
        // open-ended, backdoor flush, double gutshot, gutshot. A draw seen on either the flop or
        // the turn is enough.
        if (DrawDetector::hasFlushDraw(hole, with(flop)) || DrawDetector::hasFlushDraw(hole, with(turn)))
            out.push_back("bustedFlushDraw");
        else if (flopEnds >= 2 || turnEnds >= 2)
            out.push_back("bustedOESD");
        else if (backdoorSuit && backdoorCards == 4)
            out.push_back("bustedBackdoorFD");
        else if ((flopOuts >= 2 && flopEnds < 2) || (turnOuts >= 2 && turnEnds < 2))
            out.push_back("bustedDoubleGutshot");
        else if ((flopOuts > 0 && flopEnds < 2) || (turnOuts > 0 && turnEnds < 2))
            out.push_back("bustedGutshot");
        const auto suit = DrawDetector::flushBlockerSuit(board);
        // Exactly one hole card of the suit is asked for, not two. The suit is tested first, so an
        // empty result is never dereferenced.
        const bool one = suit && (hole[0].suit() == *suit) + (hole[1].suit() == *suit) == 1;
        const RankMask blockers = DrawDetector::requiredStraightHoleRanks(board);
        const bool blocker = (blockers & DrawDetector::rankMask(hole)) != 0;
        // Exactly one class is added on the river: both blockers come before either alone, and any
        // blocker comes before ace high. An ace must also play to count for showdown.
        out.push_back(blocker && one   ? "straightAndFlushBlockers"
                      : blocker        ? "straightBlockers"
                      : one            ? "flushBlockers"
                      : ace && plays() ? "aceHighShowdown"
                                       : "noShowdownNoDraw");
        return out;
    }
};

// All names noMadeHand can return. Going through the full list lets the check also catch a
// combination that sits in a class it should not be in.
const std::vector<std::string> noMadeHandFields = {
    "noBoardInteraction", "kingHigh",         "queenHigh",           "aceHigh",          "overcards",
    "oneOvercard",        "backdoorOnlyDraw", "aceHighShowdown",     "noShowdownNoDraw", "bustedFlushDraw",
    "bustedOESD",         "bustedBackdoorFD", "bustedDoubleGutshot", "bustedGutshot",    "straightAndFlushBlockers",
    "flushBlockers",      "straightBlockers"};

std::string relativeName(const std::string& absolute)
{
    if (absolute == "overcards")
        return "relTwoOvercards";
    // Raises the first letter and puts rel in front, so kingHigh becomes relKingHigh. The
    // arithmetic needs a lower-case first letter.
    return "rel" + std::string(1, char(absolute[0] - 'a' + 'A')) + absolute.substr(1);
}

// Works out the expected classes of every valid combination with Literal and compares each with
// the categoriser's sets, both for presence and for absence.
void checkAgainstLiteralRules(const Check& check, const std::vector<Card>& board)
{
    static const std::vector<std::string> pairKinds = {"overpair", "topPair", "middlePair", "bottomPair", "pocketPair"};
    static const std::vector<std::string> twoPairKinds = {"topTwoPair", "topBottomPair", "bottomTwoPair"};
    // Indexed by the raw value of the category. The last two entries are the same because straight
    // flush and royal flush share one set, and the empty ones are not looked up, as high card is
    // skipped below.
    static const char* boardOnly[] = {"",
                                      "",
                                      "boardOnlyOnePair",
                                      "boardOnlyTwoPair",
                                      "boardOnlyTrips",
                                      "boardOnlyStraight",
                                      "boardOnlyFlush",
                                      "boardOnlyFullHouse",
                                      "boardOnlyQuads",
                                      "boardOnlyStraightFlush",
                                      "boardOnlyStraightFlush"};
    for (const auto& [combo, w] : check.result().validCombos) {
        const Literal l(combo, board);
        SCOPED_TRACE(combo.description());
        const auto category = l.result.category;
        if (category == HandCategory::onePair) {
            for (const auto& kind : pairKinds)
                EXPECT_EQ(check.members(kind).contains(combo), kind == l.onePairKind()) << kind;
        }
        if (category == HandCategory::twoPair) {
            for (const auto& kind : twoPairKinds)
                EXPECT_EQ(check.members(kind).contains(combo), kind == l.twoPairKind()) << kind;
        }
        const bool plays = l.playsTheBoard();
        if (category != HandCategory::highCard) {
            EXPECT_EQ(check.members(boardOnly[rawValue(category)]).contains(combo), plays);
        }

        std::vector<std::string> absolute, relative;
        if (category == HandCategory::highCard)
            absolute = l.noMadeHand(false);
        // The relative classes take in high cards, and also pairs, two pairs, trips and quads that
        // the board makes by itself. Straights, flushes and full houses stay out even when they
        // lie entirely on the board.
        const bool relativePass =
            category == HandCategory::highCard ||
            (plays && (category == HandCategory::onePair || category == HandCategory::twoPair ||
                       category == HandCategory::threeOfAKind || category == HandCategory::fourOfAKind));
        if (relativePass)
            relative = l.noMadeHand(true);
        for (const auto& f : noMadeHandFields) {
            const bool inAbsolute = std::find(absolute.begin(), absolute.end(), f) != absolute.end();
            const bool inRelative = std::find(relative.begin(), relative.end(), f) != relative.end();
            // noBoardInteraction is the rule's name for what the member map stores as highCard.
            EXPECT_EQ(check.members(f == "noBoardInteraction" ? "highCard" : f).contains(combo), inAbsolute) << f;
            if (f != "noBoardInteraction") {
                EXPECT_EQ(check.members(relativeName(f)).contains(combo), inRelative) << relativeName(f);
            }
        }
    }
}

} // namespace

TEST(BoardCategorizerProperties, AgreeWithTheRulesAsWritten)
{
    std::mt19937_64 rng(424242);
    const auto range = fullRange(rng);
    for (int boardSize : {1, 2, 3, 4, 5})
        for (int round = 0; round < 8; ++round) {
            const auto board = randomBoard(rng, boardSize);
            SCOPED_TRACE(text(board));
            checkAgainstLiteralRules(Check(board, range), board);
        }
    // Random boards rarely hold a complete hand, so these supply them: a flush, a straight flush,
    // a straight and a full house on the board, besides pairs, trips and quads.
    for (const char* paired :
         {"Ks Kd 7c", "9s 9d 4c 4h", "7s 7d 7c 2h", "Qs Qd Qc Qh 3s", "As Ad 8c 8h 3d", "Js Jd 5c 5h 2d",
          "Ah Kh 8h 6h 3h", "9h Th Jh Qh Kh", "5s 6d 7c 8h 9s", "8c 7s 4h Kh 9h", "Kh 9h 5h 2h", "9s 9d 9c 4h 4s"}) {
        SCOPED_TRACE(paired);
        const auto board = test::cards(paired);
        checkAgainstLiteralRules(Check(board, range), board);
    }
}

// Relabelling the suits of the board and of every combination alike, and reordering the flop
// cards, changes no total: what the totals of one deal say holds for all its images.
TEST(BoardCategorizerProperties, SuitRelabellingAndFlopOrderChangeNoTotal)
{
    std::mt19937_64 rng(1913);
    for (int boardSize : {3, 4, 5})
        for (int round = 0; round < 8; ++round) {
            const auto board = randomBoard(rng, boardSize);
            const auto range = fullRange(rng);
            std::array<int, SUIT_NB> suits = {0, 1, 2, 3};
            std::shuffle(suits.begin(), suits.end(), rng);
            const auto relabel = [&](Card c) {
                // Dividing and multiplying by SUIT_NB keeps the rank's block of indices, and the
                // remainder is mapped through the permutation. Index 13 is 12 + 1, so with
                // suits[1] = 3 it becomes 15.
                return Card::fromIndex(c.index() / SUIT_NB * SUIT_NB + suits[c.index() % SUIT_NB]);
            };
            std::vector<Card> image;
            for (Card c : board)
                image.push_back(relabel(c));
            // Only the flop is reordered. The turn and river must keep their places, because the
            // busted-draw classes depend on which street a card arrived on.
            std::shuffle(image.begin(), image.begin() + 3, rng);
            std::vector<WeightedCombo> imageRange;
            for (const auto& [combo, weight] : range)
                imageRange.emplace_back(HandCombo(relabel(combo.card1()), relabel(combo.card2())), weight);
            SCOPED_TRACE(text(board) + "-> " + text(image));
            const HandStats original = BoardCategorizer::stats(board, range);
            const HandStats relabelled = BoardCategorizer::stats(image, imageRange);
            for (const auto& f : handStatsFields)
                EXPECT_EQ(original.*f.member, relabelled.*f.member) << f.name;
        }
}

// Each combination's fields, its weight added to them in input order, are the totals.
TEST(BoardCategorizerProperties, FieldsHitAddUpToTheTotals)
{
    std::mt19937_64 rng(1917);
    for (int boardSize : {0, 3, 4, 5})
        for (int round = 0; round < 4; ++round) {
            const auto board = randomBoard(rng, boardSize);
            std::vector<WeightedCombo> range;
            // Tenths, unlike quarters, are not exact in binary, so the totals depend on the order
            // of addition. The equality at the end holds only if stats adds the weights in input
            // order too.
            for (int i = 0; i < COMBO_NB; ++i)
                range.emplace_back(HandCombo::fromIndex(i), 0.1 * double(1 + rng() % 9));
            SCOPED_TRACE(text(board));
            // fieldsHit writes into this buffer, one mask per range entry and at the same index.
            // Combinations blocked by the board keep their places, so their masks have to agree
            // with what stats counts for them.
            std::vector<BoardCategorizer::FieldMask> fields(range.size());
            BoardCategorizer::fieldsHit(board, range, fields);
            std::array<double, HAND_STATS_FIELD_NB> sums{};
            for (std::size_t i = 0; i < range.size(); ++i)
                for (int f = 0; f < HAND_STATS_FIELD_NB; ++f)
                    if ((fields[i][std::size_t(f / 64)] >> (f % 64)) & 1)
                        sums[std::size_t(f)] += range[i].second;
            const HandStats stats = BoardCategorizer::stats(board, range);
            for (int f = 0; f < HAND_STATS_FIELD_NB; ++f)
                EXPECT_EQ(sums[std::size_t(f)], stats.*handStatsFields[std::size_t(f)].member)
                    << handStatsFields[std::size_t(f)].name;
        }
}
