#include "CorvaneCore/BoardCategorizer.h"
#include "CorvaneCore/Deck.h"
#include "CorvaneCore/DrawDetector.h"
#include "CorvaneCore/HandEvaluator.h"
#include "CorvaneCore/WeightedRange.h"

#include "CardText.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    for (int i = 0; i < COMBO_NB; ++i)
        range.emplace_back(HandCombo::fromIndex(i), 0.25 * double(1 + rng() % 4));
    return range;
}

std::vector<Card> randomBoard(std::mt19937_64& rng, int size)
{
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

class Check {
public:
    Check(const std::vector<Card>& board, const std::vector<WeightedCombo>& range)
        : mBoard(board), mResult(BoardCategorizer::categorize(board, {}, range, true))
    {
        for (const auto& [combo, weight] : mResult.validCombos)
            mWeight[combo.index()] = weight;
    }

    const Categorization& result() const { return mResult; }
    const HandStats& stats() const { return mResult.stats; }

    ComboSet members(std::string_view key) const
    {
        const ComboSet* set = mResult.members.find(key);
        return set ? *set : ComboSet();
    }

    double weightOf(const ComboSet& set) const
    {
        double w = 0;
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
        const Card hole[] = {c.card1(), c.card2()};
        return HandEvaluator::evaluate(hole, mBoard).category;
    }

    // How many of the keys' sets hold the combination.
    int countIn(HandCombo c, const std::vector<std::string_view>& keys) const
    {
        int n = 0;
        for (auto k : keys)
            n += members(k).contains(c);
        return n;
    }

    ComboSet unite(const std::vector<std::string_view>& keys) const
    {
        ComboSet set;
        for (auto k : keys)
            for (HandCombo c : members(k))
                set.insert(c);
        return set;
    }

    bool subset(std::string_view inner, std::string_view outer) const
    {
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

void checkMembersMatchTotals(const Check& check)
{
    const auto& stats = check.stats();
    for (const auto& f : handStatsFields) {
        if (f.mapKey.empty())
            continue;
        SCOPED_TRACE(std::string(f.name));
        const ComboSet set = check.members(f.mapKey);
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
    EXPECT_TRUE(check.subset("royalFlush", "straightFlush"));

    for (HandCombo c : check.members("twoPair"))
        EXPECT_EQ(check.countIn(c, {"topTwoPair", "topBottomPair", "bottomTwoPair"}), 1) << c.description();
    for (HandCombo c : check.members("onePair"))
        EXPECT_EQ(check.countIn(c, {"overpair", "topPair", "middlePair", "bottomPair", "pocketPair",
                                    "boardOnlyOnePair"}),
                  1)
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

void checkDraws(const Check& check, const std::vector<Card>& board)
{
    const auto& s = check.stats();
    for (HandCombo c : check.members("comboDraw"))
        EXPECT_EQ(check.countIn(c, {"comboOESDNutFD", "comboOESDNonNutFD", "comboDoubleGutshotNutFD",
                                    "comboDoubleGutshotNonNutFD", "comboGutshotNutFD", "comboGutshotNonNutFD"}),
                  1)
            << c.description();
    EXPECT_EQ(s.comboDraw, s.comboOESDNutFD + s.comboOESDNonNutFD + s.comboDoubleGutshotNutFD +
                               s.comboDoubleGutshotNonNutFD + s.comboGutshotNutFD + s.comboGutshotNonNutFD);
    EXPECT_EQ(check.members("flushDraw"), check.unite({"oneCardFlushDraw", "twoCardFlushDraw"}));
    EXPECT_EQ(s.flushDraw(), s.oneCardFlushDraw + s.twoCardFlushDraw);
    EXPECT_TRUE(check.subset("doubleGutshot", "gutshot"));
    EXPECT_TRUE(check.subset("oneCardOESD", "oesd"));
    EXPECT_TRUE(check.subset("twoCardOESD", "oesd"));
    for (HandCombo c : check.members("oesd"))
        EXPECT_LE(check.countIn(c, {"oneCardOESD", "twoCardOESD", "gutshot"}), 1) << c.description();

    // The draw terms, straight from the detector, for every valid combination.
    if (board.size() > 4)
        return;
    const CardMask boardMask = DrawDetector::cardMask(board);
    const ComboSet flushDraws = check.members("flushDraw"), oesd = check.members("oesd"),
                   gutshot = check.members("gutshot"), doubleGutshot = check.members("doubleGutshot"),
                   backdoor = check.members("backdoorStraightDraw");
    for (const auto& [c, w] : check.result().validCombos) {
        const Card hole[] = {c.card1(), c.card2()};
        const auto outs = DrawDetector::straightOuts(hole, board);
        const int ends = std::popcount(unsigned(outs.heroOuts & DrawDetector::straightOutRanks(outs.ranks).ends));
        const bool belowFlush = check.category(c) <= HandCategory::straight;
        EXPECT_EQ(flushDraws.contains(c), DrawDetector::hasFlushDraw(c.mask(), c.mask() | boardMask))
            << c.description();
        EXPECT_EQ(oesd.contains(c), belowFlush && ends >= 2) << c.description();
        EXPECT_EQ(gutshot.contains(c), belowFlush && outs.heroOuts && ends < 2) << c.description();
        EXPECT_EQ(doubleGutshot.contains(c), belowFlush && std::popcount(outs.heroOuts) >= 2 && ends < 2)
            << c.description();
        EXPECT_EQ(backdoor.contains(c), board.size() == 3 && belowFlush && !outs.heroOuts &&
                                            DrawDetector::hasBackdoorStraightDraw(hole, board))
            << c.description();
    }
}

void checkNoMadeHand(const Check& check, int boardSize)
{
    const auto& s = check.stats();
    EXPECT_TRUE(check.subset("kingHigh", "highCard"));
    EXPECT_TRUE(check.subset("queenHigh", "highCard"));
    for (HandCombo c : check.members("aceHigh"))
        EXPECT_FALSE(check.members("highCard").contains(c)) << c.description();

    const ComboSet highCards = check.where([&](HandCombo c) { return check.category(c) == HandCategory::highCard; });
    const ComboSet draws = check.unite({"flushDraw", "oesd", "gutshot"});
    ComboSet bluffs;
    for (HandCombo c : highCards)
        if (boardSize == 5 || !draws.contains(c))
            bluffs.insert(c);
    const std::vector<std::string_view> classes =
        boardSize == 5 ? std::vector<std::string_view>{"straightAndFlushBlockers", "flushBlockers", "straightBlockers",
                                                       "aceHighShowdown", "noShowdownNoDraw"}
                       : std::vector<std::string_view>{"backdoorOnlyDraw", "aceHighShowdown", "noShowdownNoDraw"};
    for (HandCombo c : highCards)
        EXPECT_EQ(check.countIn(c, classes), bluffs.contains(c) ? 1 : 0) << c.description();
    EXPECT_EQ(check.unite({"straightAndFlushBlockers", "flushBlockers", "straightBlockers", "aceHighShowdown",
                           "noShowdownNoDraw", "backdoorOnlyDraw"}),
              bluffs);
    EXPECT_EQ(s.bluffCandidates(), check.weightOf(bluffs));
    for (HandCombo c : check.members("highCard"))
        EXPECT_TRUE(highCards.contains(c)) << c.description();
}

void checkStreets(const HandStats& s, int boardSize)
{
    auto zero = [&](std::initializer_list<double HandStats::*> fields) {
        for (auto f : fields)
            EXPECT_EQ(s.*f, 0) << handStatsFields[fieldIndex(f)].name;
    };
    if (boardSize == 5)
        zero({&HandStats::overcards, &HandStats::oneOvercard, &HandStats::boardOnlyStraightDraw,
              &HandStats::comboDraw, &HandStats::nutFlushDraw, &HandStats::nonNutFlushDraw, &HandStats::oesd,
              &HandStats::gutshot, &HandStats::backdoorFlushDraw, &HandStats::backdoorStraightDraw,
              &HandStats::relTwoOvercards, &HandStats::relOneOvercard});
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

void checkRelative(const Check& check, const std::vector<Card>& board)
{
    RankMask seen = 0;
    bool paired = false;
    for (Card c : board) {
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
    const char* boards[] = {"Ks Kd 7c", "9s 9d 4c 4h", "7s 7d 7c 2h", "Qs Qd Qc Qh 3s", "As Ad 8c 8h 3d",
                            "Js Jd 5c 5h 2d"};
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
        EXPECT_GT(relative, absolute);
    }
}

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
            for (int i = 0; i < 3; ++i)
                villain.emplace_back(HandCombo::fromIndex(int(rng() % COMBO_NB)), 0.0);
            const auto with = BoardCategorizer::categorize(board, villain, range, true);
            const auto without = BoardCategorizer::categorize(board, villain, range, false);
            CardMask dead = 0;
            for (const auto& [c, w] : villain)
                dead |= c.mask();
            std::unordered_map<HandCombo, double> weights(range.begin(), range.end());
            const HandStats fast = BoardCategorizer::stats(board, dead, WeightedRange(weights));
            EXPECT_TRUE(without.members.isEmpty());
            for (const auto& f : handStatsFields) {
                EXPECT_EQ(with.stats.*f.member, without.stats.*f.member) << f.name;
                EXPECT_EQ(with.stats.*f.member, fast.*f.member) << f.name;
            }
            const CardMask blocked = dead | DrawDetector::cardMask(board);
            std::vector<WeightedCombo> valid;
            std::copy_if(range.begin(), range.end(), std::back_inserter(valid),
                         [&](const WeightedCombo& e) { return !(e.first.mask() & blocked); });
            EXPECT_EQ(with.validCombos, valid);
        }
}
